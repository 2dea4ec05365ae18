#include "platform/display.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "platform/displayfeed.h"
#include "platform/letterbox.h"
#include "platform/sdlvideo.h"

namespace plat {

namespace {

constexpr int DefaultWidth = 640;
constexpr int DefaultHeight = 480;
constexpr int MaxSide = 4096;
// Share of the desktop's usable area that a new window may take, leaving room
// for the frame the window manager draws around it.
constexpr int WindowAreaPercent = 90;
// Refreshes a second of a screen that does not say its own.
constexpr int DefaultRefreshRate = 60;

struct DisplayState {
  int width = DefaultWidth;
  int height = DefaultHeight;
  bool modeSet = false;
  std::vector<std::uint8_t> front;
  std::vector<std::uint8_t> back;
  std::array<std::uint8_t, 768> palette{};
  std::array<std::uint32_t, 256> colours{};  // the palette as 0x00RRGGBB
  bool frontLocked = false;
  bool changed = false;
  bool fullScreen = false;
  std::vector<std::uint32_t> frame;
  std::uint32_t showCount = 0;
  std::string error;
  // SDL's objects; destroyed by RestoreDisplay, forgotten when the display
  // is gone, never touched by this destructor, which runs at exit.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // A screen's refresh, between two shows; zero where nothing is seen (a
  // headless driver), and shows go at once.
  std::chrono::steady_clock::duration refresh{};
  std::chrono::steady_clock::time_point lastShown{};
  // How long shows were held back for the refresh, all told.
  std::chrono::steady_clock::duration heldBack{};
  // Whether the window has shown a picture since it was made.
  bool pictureShown = false;

  DisplayState() {
    // A grey ramp until the program sets its palette.
    for (int i = 0; i < 256; ++i) {
      auto v = static_cast<std::uint8_t>(i);
      palette[static_cast<std::size_t>(i) * 3] = palette[static_cast<std::size_t>(i) * 3 + 1] =
          palette[static_cast<std::size_t>(i) * 3 + 2] = v;
    }
    UpdateColours();
  }

  void UpdateColours() {
    for (std::size_t i = 0; i < 256; ++i)
      colours[i] = std::uint32_t{palette[i * 3]} << 16 | std::uint32_t{palette[i * 3 + 1]} << 8 |
                   std::uint32_t{palette[i * 3 + 2]};
  }
};

DisplayState& State() {
  static DisplayState state;
  return state;
}

const char* ProgramName() {
  return program_invocation_short_name && *program_invocation_short_name ? program_invocation_short_name
                                                                         : "Display";
}

void DestroyWindowObjects(DisplayState& s) {
  if (s.texture) SDL_DestroyTexture(s.texture);
  if (s.renderer) SDL_DestroyRenderer(s.renderer);
  if (s.window) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
}

bool CreateWindowObjects(DisplayState& s) {
  std::string why;
  if (!sdl::EnsureVideo(&why)) {
    s.error = "No video device: " + why;
    return false;
  }
  int scale = 1;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
    scale = WholeScaleToFit(usable.w * WindowAreaPercent / 100, usable.h * WindowAreaPercent / 100, s.width,
                            s.height);
  Uint32 flags = SDL_WINDOW_RESIZABLE | (s.fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  s.window = SDL_CreateWindow(ProgramName(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width * scale,
                              s.height * scale, flags);
  if (s.window) {
    // Drawn by SDL itself into the window's own pixels, never through a GL
    // library: scaling one 8-bit screen needs no more, it starts at once
    // where GL took a second, and on an X desktop every call it makes goes
    // through Xlib, which tells the program when the server has gone
    // (platform/displayloss.h), where a GL library talks to the server on
    // its own and crashed when it went. It does not wait for the screen's
    // refresh: WaitForRefresh does.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (s.renderer)
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, s.width,
                                  s.height);
  if (!s.texture) {
    s.error = std::string("Cannot open the display window: ") + SDL_GetError();
    DestroyWindowObjects(s);
    return false;
  }
  SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeNearest);
  s.pictureShown = false;
  s.refresh = {};
  if (!sdl::IsHeadlessDriver(SDL_GetCurrentVideoDriver())) {
    SDL_DisplayMode mode;
    const bool known =
        SDL_GetCurrentDisplayMode(std::max(SDL_GetWindowDisplayIndex(s.window), 0), &mode) == 0 &&
        mode.refresh_rate > 0;
    s.refresh = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(1.0 / (known ? mode.refresh_rate : DefaultRefreshRate)));
  }
  // The game draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  return true;
}

// Draws the shown frame into the renderer's target, without presenting it.
void Render(DisplayState& s) {
  SDL_UpdateTexture(s.texture, nullptr, s.frame.data(), s.width * 4);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(s.renderer, &outW, &outH);
  ScreenRect box = LetterboxRect(outW, outH, s.width, s.height);
  SDL_Rect dst{box.x, box.y, box.width, box.height};
  SDL_SetRenderDrawColor(s.renderer, 0, 0, 0, 255);
  SDL_RenderClear(s.renderer);
  SDL_RenderCopy(s.renderer, s.texture, nullptr, &dst);
}

void ConvertFront(DisplayState& s) {
  s.frame.resize(s.front.size());
  for (std::size_t i = 0; i < s.front.size(); ++i) s.frame[i] = s.colours[s.front[i]];
}

// The software renderer shows a frame at once, where a screen changes once
// a refresh: as a flip waits for the vertical blank, a show comes no sooner
// than a refresh after the last, so that a main loop drawing without end
// draws no frames nobody sees.
void WaitForRefresh(DisplayState& s) {
  if (s.refresh == std::chrono::steady_clock::duration::zero()) return;
  const auto now = std::chrono::steady_clock::now();
  const auto due = s.lastShown + s.refresh;
  if (now < due) {
    s.heldBack += due - now;
    std::this_thread::sleep_until(due);
  }
  s.lastShown = std::max(now, due);
}

void Show(DisplayState& s) {
  ConvertFront(s);
  if (s.renderer) {
    Render(s);
    WaitForRefresh(s);
    SDL_RenderPresent(s.renderer);
    // The window opens with its first picture: it is mapped before the
    // driver has built its tables, which takes a while on a first run, and
    // a window manager may have left it behind the launcher it was started
    // from, or stacked that launcher over it meanwhile.
    if (!s.pictureShown) SDL_RaiseWindow(s.window);
    s.pictureShown = true;
  }
  s.changed = false;
  ++s.showCount;
}

}  // namespace

bool SetDisplayMode(int width, int height, int bitsPerPixel) {
  auto& s = State();
  if (bitsPerPixel != 8 || width < 1 || height < 1 || width > MaxSide || height > MaxSide) {
    s.error = "Display mode " + std::to_string(width) + "x" + std::to_string(height) + "x" +
              std::to_string(bitsPerPixel) + " is not offered";
    return false;
  }
  if (s.window && (width != s.width || height != s.height)) DestroyWindowObjects(s);
  s.width = width;
  s.height = height;
  auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  s.front.assign(size, 0);
  s.back.assign(size, 0);
  s.frame.clear();
  s.frontLocked = false;
  s.modeSet = true;
  s.changed = true;
  s.error.clear();
  if (s.window) return true;
  return CreateWindowObjects(s);
}

void RestoreDisplay() {
  auto& s = State();
  DestroyWindowObjects(s);
  s.modeSet = false;
  s.frontLocked = false;
  s.changed = false;
  s.front.clear();
  s.front.shrink_to_fit();
  s.back.clear();
  s.back.shrink_to_fit();
}

bool IsDisplayModeSet() { return State().modeSet; }

void GetDisplaySize(int& width, int& height) {
  auto& s = State();
  width = s.modeSet ? s.width : DefaultWidth;
  height = s.modeSet ? s.height : DefaultHeight;
}

bool DisplayHasWindow() { return State().window != nullptr; }

const char* DisplayError() { return State().error.c_str(); }

void SetDisplayPalette(const std::uint8_t* rgb768) {
  if (!rgb768) return;
  auto& s = State();
  std::memcpy(s.palette.data(), rgb768, s.palette.size());
  s.UpdateColours();
  if (s.modeSet) s.changed = true;
}

void GetDisplayPalette(std::uint8_t* rgb768) {
  if (rgb768) std::memcpy(rgb768, State().palette.data(), State().palette.size());
}

bool PresentImage(const std::uint8_t* pixels, int width, int height, int pitch) {
  auto& s = State();
  if (!s.modeSet || !pixels || width != s.width || height != s.height || pitch < width) return false;
  for (int y = 0; y < height; ++y)
    std::memcpy(&s.front[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)],
                pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(pitch),
                static_cast<std::size_t>(width));
  s.changed = true;
  return true;
}

PixelBuffer LockFrontBuffer() {
  auto& s = State();
  if (!s.modeSet || s.frontLocked) return {};
  s.frontLocked = true;
  return PixelBuffer{s.front.data(), s.width, s.height, s.width};
}

bool UnlockFrontBuffer() {
  auto& s = State();
  if (!s.frontLocked) return false;
  s.frontLocked = false;
  s.changed = true;
  return true;
}

PixelBuffer BackBuffer() {
  auto& s = State();
  if (!s.modeSet) return {};
  return PixelBuffer{s.back.data(), s.width, s.height, s.width};
}

bool FlipBackBuffer() {
  auto& s = State();
  if (!s.modeSet) return false;
  return PresentImage(s.back.data(), s.width, s.height, s.width);
}

void SetDisplayFullScreen(bool fullScreen) {
  auto& s = State();
  s.fullScreen = fullScreen;
  if (!s.window) return;
  SDL_SetWindowFullscreen(s.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  s.changed = true;
}

bool IsDisplayFullScreen() { return State().fullScreen; }

const std::vector<std::uint32_t>& ShownFrame() { return State().frame; }

std::uint32_t DisplayShowCount() { return State().showCount; }

std::chrono::steady_clock::duration DisplayHeldBack() { return State().heldBack; }

bool ReadWindowPixels(std::vector<std::uint32_t>& pixels, int& width, int& height) {
  auto& s = State();
  if (!s.renderer) return false;
  ConvertFront(s);
  Render(s);
  SDL_GetRendererOutputSize(s.renderer, &width, &height);
  pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  if (SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0)
    return false;
  for (auto& p : pixels) p &= 0x00FFFFFFu;
  // The target now holds a drawing that was not presented; draw it properly
  // at the next pump.
  s.changed = true;
  return true;
}

namespace displayfeed {

void ShowIfChanged() {
  auto& s = State();
  if (s.modeSet && s.changed && !s.frontLocked) Show(s);
}

void MarkChanged() {
  if (State().modeSet) State().changed = true;
}

std::uint32_t WindowId() { return State().window ? SDL_GetWindowID(State().window) : 0; }

bool WindowToLogical(int windowX, int windowY, int& logicalX, int& logicalY) {
  auto& s = State();
  if (!s.window) return false;
  int w = 0, h = 0;
  SDL_GetWindowSize(s.window, &w, &h);
  OutputToLogical(LetterboxRect(w, h, s.width, s.height), s.width, s.height, windowX, windowY, logicalX,
                  logicalY);
  return true;
}

void WarpCursor(int logicalX, int logicalY) {
  auto& s = State();
  if (!s.window || !s.fullScreen || SDL_GetKeyboardFocus() != s.window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(s.window, &w, &h);
  int x = 0, y = 0;
  LogicalToOutput(LetterboxRect(w, h, s.width, s.height), s.width, s.height, logicalX, logicalY, x, y);
  SDL_WarpMouseInWindow(s.window, x, y);
}

void ForgetWindow() {
  auto& s = State();
  s.texture = nullptr;
  s.renderer = nullptr;
  s.window = nullptr;
}

}  // namespace displayfeed

}  // namespace plat
