#pragma once
// Opening a file with the desktop's program for its kind, as a double-click
// in a file manager does.

#include <chrono>
#include <string>

namespace plat {

// Opens the file through `xdg-open` (found on $PATH), with an argument
// vector and never through a shell. A relative path is taken from the
// current folder and passed on absolute, so that no file name can be read as
// an option of the opener.
//
// What decides is the opener's exit code if it ends within `wait`: true for
// code 0. An opener still running when the wait is over counts as having
// opened the file, since without a desktop session xdg-open runs the viewer
// itself until it is closed: then a viewer that fails later is not seen.
// False at once for an empty path, a file that does not exist, or no opener.
bool ShellOpenFile(const std::string& path, std::chrono::milliseconds wait);

}  // namespace plat
