#pragma once
// The last word of a program that cannot go on: a modal error box on the
// desktop, titled with the program's name. It needs no window of the
// program's own.

#include <string>

namespace plat {

// Closes the program's display window (which may fill the screen), shows the
// text and waits until the player closes the box. It returns at once where
// nobody could see the box: under SDL's headless video drivers or without a
// desktop.
void ShowFatalMessage(const char* text);
// Whether ShowFatalMessage shows a box, by the video driver SDL uses or is
// told to use.
bool CanShowFatalMessage();
// The box's title: "<program> cannot go on".
std::string FatalMessageTitle();

}  // namespace plat
