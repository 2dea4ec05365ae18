#include "Src/palettewindow.h"

#include <cstdio>
#include <cstring>

#include "platform/kitpalette.h"
#include "platform/messagequeue.h"
#include "platform/system.h"

namespace {

constexpr const char* HelperClassPrefix = "aFtjGjwiq81qAbzpi18rfAjfi24Abz";
constexpr int ClassNameSize = 128;

struct DefaultPalette {
  std::uint8_t rgb[768];

  DefaultPalette() : rgb{} {
    auto set = [this](int index, int r, int g, int b) {
      rgb[index * 3] = static_cast<std::uint8_t>(r);
      rgb[index * 3 + 1] = static_cast<std::uint8_t>(g);
      rgb[index * 3 + 2] = static_cast<std::uint8_t>(b);
    };
    for (int i = 0; i < 256; ++i) set(i, 255, 255, 255);
    for (int i = 0; i < 16; ++i) set(i, 16 * i, 16 * i, 16 * i);
    const int greys[4] = {24, 40, 88, 104};
    for (int i = 0; i < 4; ++i) set(16 + i, greys[i], greys[i], greys[i]);
    // The six-level colour cube from entry 20; entries up to 248 not taken
    // by it stay white.
    int index = 20;
    for (int r = 0; r < 6; ++r)
      for (int g = 0; g < 6; ++g)
        for (int b = 0; b < 6; ++b) set(index++, r * 51, g * 51, b * 51);
    set(249, 255, 0, 0);
    set(250, 0, 255, 0);
    set(251, 255, 255, 0);
    set(252, 0, 0, 255);
    set(253, 255, 0, 255);
    set(254, 0, 255, 255);
  }
};

// This module's share of the helper window's state.
struct HelperState {
  char className[ClassNameSize] = {};
  bool classNameBuilt = false;
  plat::WindowHandle window = nullptr;
  bool createdHere = false;
  DefaultPalette palette;
  int remapMode = 0;
  int fullScreen = 0;

  // A module that goes away (the driver plug-in is unloaded) must not leave
  // its window procedure or the kit's palette hook pointing into it.
  ~HelperState() {
    if (!createdHere) return;
    plat::SetKitPaletteSource({});
    if (plat::IsWindow(window)) plat::DestroyWindow(window);
    plat::UnregisterWindowClass(className);
  }
};

HelperState& State() {
  // The platform's window list and message queue are made first, so that at
  // program exit they are still there when this state is destroyed.
  static const bool platformReady = (plat::FocusWindow(), plat::QuitRequested(), true);
  static HelperState state;
  (void)platformReady;
  return state;
}

const std::uint8_t* KitPalette() { return GetSharedPalette(); }
int KitRemap() { return GetRemapMode(); }

}  // namespace

const char* MakeHelperClassName() {
  HelperState& state = State();
  if (!state.classNameBuilt) {
    std::snprintf(state.className, sizeof state.className, "%sA%d", HelperClassPrefix,
                  plat::CurrentProcessId());
    state.classNameBuilt = true;
  }
  return state.className;
}

plat::WindowHandle GetHelperWindow() {
  HelperState& state = State();
  if (state.window && plat::IsWindow(state.window)) return state.window;
  const char* name = MakeHelperClassName();
  state.window = plat::FindWindowByClass(name);
  if (state.window) return state.window;
  plat::RegisterWindowClass(name, HelperWindowProc);
  state.window = plat::CreateWindow(name, "");
  if (state.window) {
    state.createdHere = true;
    plat::SetKitPaletteSource({KitPalette, KitRemap});
  }
  return state.window;
}

std::uint8_t* GetSharedPalette() {
  return reinterpret_cast<std::uint8_t*>(plat::SendMessage(GetHelperWindow(), MsgGetSharedPalette, 0, 0));
}

std::uint8_t* SetSharedPalette(const std::uint8_t* source) {
  if (!source) return nullptr;
  std::uint8_t* palette = GetSharedPalette();
  if (palette) std::memcpy(palette, source, 768);
  return palette;
}

int GetRemapMode() { return static_cast<int>(plat::SendMessage(GetHelperWindow(), MsgRemapMode, 0, 0)); }

void SetRemapMode(int value) {
  State().remapMode = value;
  plat::SendMessage(GetHelperWindow(), MsgRemapMode, static_cast<std::uintptr_t>(value), 1);
}

void SetFullScreenWindow(int state) {
  State().fullScreen = state;
  // Parked, the window is out of the way; shown, it is the window the
  // player's input goes to.
  if (state != 0) plat::SetFocusWindow(GetHelperWindow());
}

int FullScreenWindowState() { return State().fullScreen; }

std::intptr_t HelperWindowProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                               std::intptr_t lParam) {
  HelperState& state = State();
  switch (message) {
    case MsgGetSharedPalette:
      return reinterpret_cast<std::intptr_t>(state.palette.rgb);
    case MsgRemapMode:
      if (lParam != 0) state.remapMode = static_cast<int>(wParam);
      return state.remapMode;
    case plat::MsgActivateApp:
      // The full-screen window takes the input back whenever the program
      // becomes active again.
      if (state.fullScreen != 0) plat::SetFocusWindow(window);
      return 0;
    default:
      return plat::DefaultWindowProc(window, message, wParam, lParam);
  }
}
