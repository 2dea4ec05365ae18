#pragma once
// The process-wide window list: window classes registered by name, windows
// made of a class, found again by their class name from any module of the
// process (the game and the driver plug-in it loads), and messages sent to a
// window's procedure. Windows here are records, not screen areas: what the
// player sees is the display (platform/display.h).
//
// Everything runs on the game's one thread; sending a message is a direct
// call into the window's procedure.

#include <cstdint>

namespace plat {

struct Window;
using WindowHandle = Window*;

// A window's procedure: (window, message, wParam, lParam) -> result.
using WindowProc = std::intptr_t (*)(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                     std::intptr_t lParam);

// Registers a class. False when the name is empty, the procedure is null or a
// class of that name exists already.
bool RegisterWindowClass(const char* className, WindowProc proc);
// Removes a class; false while windows of it still exist or when it is unknown.
bool UnregisterWindowClass(const char* className);

// Creates a window of a registered class (null when the class is unknown).
WindowHandle CreateWindow(const char* className, const char* title);
// Destroys a window. Messages still queued for it are dropped. False when the
// handle is not a live window.
bool DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

// The oldest live window of the class, or null.
WindowHandle FindWindowByClass(const char* className);

// Calls the window's procedure at once; 0 when the handle is not a live window.
std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam);

// The procedure's fall-back for messages it does not handle: answers 0.
std::intptr_t DefaultWindowProc(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                                std::intptr_t lParam);

// The window that receives the input and activation messages (null: they are
// posted to no window and only change the input state).
void SetFocusWindow(WindowHandle window);
WindowHandle FocusWindow();

}  // namespace plat
