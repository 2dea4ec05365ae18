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
// The opener's exit code decides, however long it took: true when it ended
// with code 0 within `wait`, or was still running when the wait was over
// (without a desktop session xdg-open runs the viewer itself until it is
// closed; a failing opener gives up within seconds, so `wait` is meant to be
// generous). False for an empty path, a file that does not exist, no opener,
// or an opener that reported a failure.
bool ShellOpenFile(const std::string& path, std::chrono::milliseconds wait);

}  // namespace plat
