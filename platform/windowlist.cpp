/*
 * Keeps the window registry in one static list built on first use. Classes are found by name; each
 * window is created with copies of its class's name and procedure and is owned by a unique_ptr
 * whose address serves as the handle. Every function that takes a handle checks it with IsWindow,
 * a linear search of live windows, so a destroyed window's handle is refused. Destroying clears
 * the focus and drops queued messages before the record is freed.
 */
#include "platform/windowlist.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/messagequeue.h"

namespace plat {

struct Window {
  std::string className;
  std::string title;
  // Copied from the class at creation, so SendMessage calls it without looking the class up.
  WindowProc proc;
};

namespace {

struct WindowClass {
  std::string name;
  WindowProc proc;
};

struct WindowList {
  std::vector<WindowClass> classes;
  // Each window sits behind its own pointer, so its handle keeps its address when the vector
  // reallocates.
  std::vector<std::unique_ptr<Window>> windows;  // oldest first
  WindowHandle focus = nullptr;
};

WindowList& List() {
  static WindowList list;
  return list;
}

WindowClass* FindClass(const char* name) {
  if (!name) return nullptr;
  auto& classes = List().classes;
  auto it =
      std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.name == name; });
  return it == classes.end() ? nullptr : &*it;
}

}  // namespace

bool RegisterWindowClass(const char* className, WindowProc proc) {
  // Duplicate names are refused, so each name has at most one class.
  if (!className || !*className || !proc || FindClass(className)) return false;
  List().classes.push_back({className, proc});
  return true;
}

bool UnregisterWindowClass(const char* className) {
  if (!FindClass(className)) return false;
  auto& list = List();
  bool inUse = std::any_of(list.windows.begin(), list.windows.end(),
                           [&](const std::unique_ptr<Window>& w) { return w->className == className; });
  // A class with live windows stays registered.
  if (inUse) return false;
  std::erase_if(list.classes, [&](const WindowClass& c) { return c.name == className; });
  return true;
}

WindowHandle CreateWindow(const char* className, const char* title) {
  WindowClass* windowClass = FindClass(className);
  if (!windowClass) return nullptr;
  // A null title becomes empty.
  auto window = std::make_unique<Window>(Window{windowClass->name, title ? title : "", windowClass->proc});
  WindowHandle handle = window.get();
  List().windows.push_back(std::move(window));
  return handle;
}

bool IsWindow(WindowHandle window) {
  if (!window) return false;
  auto& windows = List().windows;
  return std::any_of(windows.begin(), windows.end(),
                     [&](const std::unique_ptr<Window>& w) { return w.get() == window; });
}

bool DestroyWindow(WindowHandle window) {
  if (!IsWindow(window)) return false;
  auto& list = List();
  // Cleared before the record is freed, so FocusWindow does not return the destroyed handle.
  if (list.focus == window) list.focus = nullptr;
  DropMessagesFor(window);
  std::erase_if(list.windows, [&](const std::unique_ptr<Window>& w) { return w.get() == window; });
  return true;
}

WindowHandle FindWindowByClass(const char* className) {
  if (!className) return nullptr;
  // Windows are kept in creation order, so the first match is the oldest.
  for (auto& window : List().windows)
    if (window->className == className) return window.get();
  return nullptr;
}

std::intptr_t SendMessage(WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
  // Unknown or destroyed handles are refused before the procedure is called.
  if (!IsWindow(window)) return 0;
  return window->proc(window, message, wParam, lParam);
}

std::intptr_t DefaultWindowProc(WindowHandle, std::uint32_t, std::uintptr_t, std::intptr_t) { return 0; }

// An unknown handle clears the focus rather than keeping the previous window.
void SetFocusWindow(WindowHandle window) { List().focus = IsWindow(window) ? window : nullptr; }

WindowHandle FocusWindow() { return List().focus; }

}  // namespace plat
