#pragma once
// The last word of a program that cannot go on: a modal error box on the
// desktop, titled "<program> cannot go on". It needs no window of the
// program's own.

namespace plat {

// Closes the program's display window (which may fill the screen), shows the
// text and waits until the player closes the box. It returns at once where
// nobody could see the box: under SDL's headless video drivers (the one SDL
// uses or is told to use) or without a desktop.
void ShowFatalMessage(const char* text);

}  // namespace plat
