/*
 * Wraps dlopen, dlsym and dlclose behind a heap-allocated Library that owns the handle. Each
 * failure's text goes into one static string, which LibraryError returns. Every call clears
 * dlerror first, so the text read after a failure belongs to that call.
 */
#include "platform/library.h"

#include <dlfcn.h>

#include "platform/files.h"

namespace plat {

struct Library {
  void* handle;
};

namespace {

std::string& LastError() {
  static std::string error;
  return error;
}

void TakeDlError(const std::string& what) {
  const char* why = dlerror();
  LastError() = why ? what + ": " + why : what;
}

}  // namespace

LibraryHandle LoadLibrary(const char* path) {
  if (!path || !*path) {
    LastError() = "No library path given";
    return nullptr;
  }
  std::string diskPath = ResolvePath(path);
  // dlopen searches the library path for a name without '/'.
  if (diskPath.find('/') == std::string::npos) diskPath = "./" + diskPath;
  dlerror();
  void* handle = dlopen(diskPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    TakeDlError("Cannot load " + diskPath);
    return nullptr;
  }
  return new Library{handle};
}

void* FindSymbol(LibraryHandle library, const char* name) {
  if (!library || !name) return nullptr;
  dlerror();
  void* address = dlsym(library->handle, name);
  // A null address counts as missing even when dlerror has no reason to add, and then the message
  // is just the symbol name.
  if (!address) TakeDlError(std::string("No symbol ") + name);
  return address;
}

bool FreeLibrary(LibraryHandle library) {
  if (!library) return false;
  dlerror();
  bool ok = dlclose(library->handle) == 0;
  if (!ok) TakeDlError("Cannot unload library");
  // The Library is deleted whether or not dlclose succeeds, so the handle must not be used after
  // this call either way.
  delete library;
  return ok;
}

std::string LibraryError() { return LastError(); }

}  // namespace plat
