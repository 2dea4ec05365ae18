#pragma once
// The palette helper window: one hidden window per process through which the
// game and the video driver plug-in share the 8-bit palette, the kit's remap
// mode and the full-screen window. This code is compiled into both modules;
// each finds the window by its class name (a fixed prefix and the process
// id), so the window and the palette buffer in use are those of the module
// that created the window first, which is the game.

#include <cstdint>

#include "platform/windowlist.h"

// Private messages of the helper window.
inline constexpr std::uint32_t MsgGetSharedPalette = 1341;  // result: the palette buffer's address
inline constexpr std::uint32_t MsgRemapMode = 1342;         // lParam != 0: store wParam; result: the mode

// The window's class name: the prefix, "A" and the process id in decimal,
// built on the first call and kept.
const char* MakeHelperClassName();

// The helper window: found by class name, or registered and created by this
// module when no module has made it yet.
plat::WindowHandle GetHelperWindow();

// The creator's 768-byte palette buffer (256 entries of red, green, blue).
std::uint8_t* GetSharedPalette();
// Copies 768 bytes into the shared palette; returns its address, or null when
// the source is null or there is no palette.
std::uint8_t* SetSharedPalette(const std::uint8_t* source);

// The remap mode the kit reads when it converts pictures to the palette.
int GetRemapMode();
void SetRemapMode(int value);

// 0 parks the window, 1 makes it the full-screen window (it takes the input
// focus), any other value shows it without resizing.
void SetFullScreenWindow(int state);
int FullScreenWindowState();

// The window's procedure.
std::intptr_t HelperWindowProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam);
