/*
 * Drains one pump's worth of input in a fixed order: a pending terminate request, the pump hook,
 * scripted input that is due, then SDL events. It then shows the display if it changed. All input,
 * scripted or from SDL, passes through feed::Apply, which updates the key and mouse state and
 * posts a message to the focus window only when that state changed. An SDL key press is held until
 * the next event, so that a following text event can supply its character. Mouse positions are
 * mapped from window to logical coordinates before they count.
 */
#include "platform/events.h"

#include <SDL.h>

#include "platform/clock.h"
#include "platform/displayfeed.h"
#include "platform/inputfeed.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"
#include "platform/sdlvideo.h"
#include "platform/terminaterequests.h"

namespace plat {

namespace feed {

namespace {

// Posts one message per button whose bit differs between before and after, at the current cursor
// position; wParam carries the whole new button mask. Example: left held before and right held
// after posts left-up, then right-down, because left is checked first.
void PostButtons(int before, int after) {
  int x = 0, y = 0;
  GetCursorPosition(x, y);
  auto post = [&](int button, std::uint32_t downMessage, std::uint32_t upMessage) {
    if ((before & button) == (after & button)) return;
    PostMessage(FocusWindow(), (after & button) ? downMessage : upMessage, static_cast<std::uintptr_t>(after),
                PackPoint(x, y));
  };
  post(MouseLeft, MsgLButtonDown, MsgLButtonUp);
  post(MouseRight, MsgRButtonDown, MsgRButtonUp);
}

}  // namespace

void Apply(const InputEvent& event) {
  switch (event.kind) {
    case InputKind::KeyDown:
      // Key's result decides whether a message goes out; the character from the event goes along
      // as lParam.
      if (Key(event.scanCode, true, event.character))
        PostMessage(FocusWindow(), MsgKeyDown, static_cast<std::uintptr_t>(event.scanCode), event.character);
      break;
    case InputKind::KeyUp: {
      // Taken before Key records the release, so the release message carries the character of the
      // press.
      int character = PressedCharacter(event.scanCode);
      if (Key(event.scanCode, false, 0))
        PostMessage(FocusWindow(), MsgKeyUp, static_cast<std::uintptr_t>(event.scanCode), character);
      break;
    }
    case InputKind::MouseMove: {
      Position(event.x, event.y);
      int x = 0, y = 0;
      GetCursorPosition(x, y);
      PostMessage(FocusWindow(), MsgMouseMove, static_cast<std::uintptr_t>(MouseButtons()), PackPoint(x, y));
      break;
    }
    case InputKind::ButtonDown:
    case InputKind::ButtonUp: {
      int before = MouseButtons();
      // Down adds the event's buttons to the mask and up clears them; PostButtons then posts only
      // bits that really changed, so pressing a button already held posts nothing.
      Buttons(event.kind == InputKind::ButtonDown ? before | event.buttons : before & ~event.buttons);
      PostButtons(before, MouseButtons());
      break;
    }
  }
}

void ReleaseEverything() {
  // Code 0 is skipped. Each held key gets a full KeyUp through Apply, so its release message is
  // posted as for a real release.
  for (int code = 1; code < KeyTableSize; ++code)
    if (IsKeyDown(code)) Apply(InputEvent{InputKind::KeyUp, code, 0, 0, 0, 0});
  // Both buttons go up in one event; PostButtons posts up messages only for those that were down.
  Apply(InputEvent{InputKind::ButtonUp, 0, 0, 0, 0, MouseLeft | MouseRight});
}

}  // namespace feed

namespace {

// The character of a key press when the system sends no text for it (control
// keys, or a text event that does not follow): the key's symbol, shifted as a
// US keyboard would.
int FallbackCharacter(const SDL_Keysym& key) {
  // Backspace, tab, return and escape keep their SDL keycode, which equals their ASCII value;
  // keypad enter becomes return.
  SDL_Keycode sym = key.sym;
  if (sym == SDLK_BACKSPACE || sym == SDLK_TAB || sym == SDLK_RETURN || sym == SDLK_ESCAPE) return sym;
  if (sym == SDLK_KP_ENTER) return SDLK_RETURN;
  // Anything outside printable ASCII types nothing.
  if (sym < 32 || sym > 126) return 0;
  bool shift = (key.mod & KMOD_SHIFT) != 0;
  // Shift and caps lock cancel each other for letters: 'a' with both gives 'a', with only one of
  // them 'A'.
  if (sym >= 'a' && sym <= 'z') return (shift != ((key.mod & KMOD_CAPS) != 0)) ? sym - 'a' + 'A' : sym;
  if (!shift) return sym;
  static constexpr char plain[] = "`1234567890-=[]\\;',./";
  static constexpr char shifted[] = "~!@#$%^&*()_+{}|:\"<>?";
  // The two strings are parallel: index i maps a plain symbol to its shifted one, e.g. '2' to '@'.
  for (int i = 0; plain[i]; ++i)
    if (plain[i] == sym) return static_cast<unsigned char>(shifted[i]);
  return sym;
}

// The first character of a text event when it is a single Latin-1 character,
// else 0.
int TextCharacter(const char* utf8) {
  // Accepts one ASCII byte alone, or a two-byte UTF-8 sequence with lead byte 0xC2 or 0xC3, which
  // covers U+0080 to U+00FF. Example: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
  auto b0 = static_cast<unsigned char>(utf8[0]);
  if (b0 == 0) return 0;
  if (b0 < 0x80) return utf8[1] == 0 ? b0 : 0;
  auto b1 = static_cast<unsigned char>(utf8[1]);
  if ((b0 == 0xC2 || b0 == 0xC3) && (b1 & 0xC0) == 0x80 && utf8[2] == 0)
    return ((b0 & 0x1F) << 6) | (b1 & 0x3F);
  return 0;
}

// A key press waiting for the next event; fallback is the character used when that event is not
// its text.
struct PendingKey {
  bool held = false;
  int scanCode = 0;
  int fallback = 0;
};

void ApplyKeyDown(const PendingKey& key, int character) {
  feed::Apply(InputEvent{InputKind::KeyDown, key.scanCode, character, 0, 0, 0});
}

// Without a window nothing happens; a point that maps to the cursor's current logical position
// posts no move.
void MoveTo(int windowX, int windowY) {
  int x = 0, y = 0;
  if (!displayfeed::WindowToLogical(windowX, windowY, x, y)) return;
  int oldX = 0, oldY = 0;
  GetCursorPosition(oldX, oldY);
  if (x != oldX || y != oldY) feed::Apply(InputEvent{InputKind::MouseMove, 0, 0, x, y, 0});
}

int ButtonOf(Uint8 sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) return MouseLeft;
  if (sdlButton == SDL_BUTTON_RIGHT) return MouseRight;
  return 0;
}

void HandleWindowEvent(const SDL_WindowEvent& event) {
  // Events for any other window are ignored.
  if (event.windowID != displayfeed::WindowId()) return;
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      RequestQuit(0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      PostMessage(FocusWindow(), MsgActivateApp, 1, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Releases that happen while another program has the keyboard would
      // never reach us: let go of everything now.
      feed::ReleaseEverything();
      PostMessage(FocusWindow(), MsgActivateApp, 0, 0);
      break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      displayfeed::MarkChanged();
      break;
    default:
      break;
  }
}

void PumpSdl() {
  // A key press is held back until the next event, which says what character
  // it typed when it is the text event that belongs to it.
  PendingKey pending;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    // Whatever comes next settles the held press. Its own text event supplies the character and is
    // consumed; any other event flushes the press with the fallback and is then handled itself.
    if (pending.held) {
      pending.held = false;
      if (event.type == SDL_TEXTINPUT) {
        int character = TextCharacter(event.text.text);
        ApplyKeyDown(pending, character ? character : pending.fallback);
        continue;
      }
      ApplyKeyDown(pending, pending.fallback);
    }
    switch (event.type) {
      case SDL_QUIT:
        RequestQuit(0);
        break;
      case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window);
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so each physical press gives one KeyDown; keys with no scan code
        // mapping are ignored.
        if (event.key.repeat) break;
        int scanCode = ScanCodeFromSdl(event.key.keysym.scancode);
        if (scanCode == 0) break;
        // pending was already flushed at the top of this iteration, so overwriting it loses no
        // press.
        if (event.type == SDL_KEYDOWN)
          pending = PendingKey{true, scanCode, FallbackCharacter(event.key.keysym)};
        else
          feed::Apply(InputEvent{InputKind::KeyUp, scanCode, 0, 0, 0, 0});
        break;
      }
      case SDL_MOUSEMOTION:
        if (event.motion.windowID == displayfeed::WindowId()) MoveTo(event.motion.x, event.motion.y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int button = ButtonOf(event.button.button);
        if (button == 0 || event.button.windowID != displayfeed::WindowId()) break;
        // The button's own position is applied first, so the button message carries the point
        // where it was pressed.
        MoveTo(event.button.x, event.button.y);
        feed::Apply(
            InputEvent{event.type == SDL_MOUSEBUTTONDOWN ? InputKind::ButtonDown : InputKind::ButtonUp, 0, 0,
                       0, 0, button});
        break;
      }
      default:
        break;
    }
  }
  // A press still held when the queue runs dry goes out with its fallback. No press waits across
  // pumps; a text event that arrives in a later pump falls to the default case.
  if (pending.held) ApplyKeyDown(pending, pending.fallback);
}

}  // namespace

void PumpEvents() {
  if (TakeTerminateRequest()) RequestQuit(0);
  RunPumpHook();
  InputEvent event;
  while (TakeDueScriptedInput(NowMs(), event)) feed::Apply(event);
  if (sdl::VideoActive()) PumpSdl();
  displayfeed::ShowIfChanged();
}

void WaitForEvents(std::uint32_t timeoutMs) {
  // A null event waits without removing anything from SDL's queue, so the next PumpEvents still
  // sees the event.
  if (sdl::VideoActive())
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs));
  else
    SleepMs(timeoutMs);
}

void ResetInput() {
  // Keys, buttons and cursor go back to their starting state, then scripted input, the hook and
  // the message queue are emptied.
  feed::ForgetKeys();
  feed::ForgetButtons();
  feed::Position(0, 0);
  ClearScriptedInput();
  SetPumpHook(nullptr);
  ResetMessageQueue();
}

}  // namespace plat
