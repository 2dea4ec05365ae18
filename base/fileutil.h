#pragma once
// The file functions of the game. Paths are written the game's way, with
// '\' separators, and go through the platform's file layer.

#include "base/tstring.h"

// True for '\' and '/'.
bool IsPathSeparator(char c);

// True when at least one entry matches the path; '*' and '?' in its last
// component work as wildcards, and folders count.
bool FileExists(TString path);

// Creates the folder the path names and every missing folder above it.
// False when one of them cannot be made; a folder that is already there is
// not an error.
bool MakePath(TString path);
