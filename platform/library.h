#pragma once
// Loading a plug-in library (the video driver) by file name at run time.
//
// The path goes through the file layer's translation (platform/files.h:
// '\' separators, names matched ignoring case). A path without a folder is
// taken from the working directory, never searched for along the system's
// library path. Symbols are bound at once (a library with an unresolved
// symbol does not load) and stay local to the library.

#include <string>

namespace plat {

struct Library;
using LibraryHandle = Library*;

// Null when the library cannot be loaded; LibraryError says why.
LibraryHandle LoadLibrary(const char* path);
// The address of an exported symbol; null when it is missing or the handle is null.
void* FindSymbol(LibraryHandle library, const char* name);
// Unloads the library (its static objects are destroyed when no other handle
// holds it). False for a null handle or when the system refuses.
bool FreeLibrary(LibraryHandle library);
// The reason of the last failure of this facility.
std::string LibraryError();

}  // namespace plat
