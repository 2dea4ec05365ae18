#pragma once
// The process-wide mouse state: button mask and pointer position.
//
// The position is in the display's logical pixels (640 x 480 in the game's
// mode) whatever the size of the window; while the pointer is over the black
// bars around the picture it is held at the nearest edge.

namespace plat {

inline constexpr int MouseLeft = 1;   // bit 0
inline constexpr int MouseRight = 2;  // bit 1

// Buttons down now.
int MouseButtons();

// The buttons as a frame sees them. A press or release is held until a frame
// reads it, so that a click that falls between two frames is seen as a press
// in one frame and a release in the next; otherwise the buttons down now.
// Each call is a frame's read: call it once a frame.
int ReadFrameButtons();

// Where the pointer was when the change of the buttons that the last
// ReadFrameButtons reported was made (the latest, when both buttons changed),
// so that a click acts where it was made even when the pointer moved just
// before it. False when that read reported no change.
bool LastReadChangeAt(int& x, int& y);

// Ends a wait in which the game handled no click: the presses and releases
// no frame has read are dropped, and a button pressed during the wait counts
// as up until it is released, so that nothing clicked then acts afterwards.
void DropButtonChanges();

void GetCursorPosition(int& x, int& y);

// Moves the pointer, held inside the logical screen. The state changes at
// once. The system cursor is moved too, but only while the display is full
// screen and has the input focus: in a window, moving it would trap the
// player's pointer inside the game.
void SetCursorPosition(int x, int y);

}  // namespace plat
