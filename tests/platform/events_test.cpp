// What the system reports (SDL events on the display's window) becomes key
// and mouse state, key callbacks, messages to the focus window and quit
// requests, as the player's own keyboard and mouse would make them.

#include "platform/events.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/display.h"
#include "platform/displayfeed.h"
#include "platform/keyboard.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/recorded_input.h"
#include "platform/scancodes.h"

namespace {

// A modal wait inside a dispatched message, as a dialog runs it.
bool modalWaitSawQuit = false;
// Dispatching MsgUser starts a nested wait for messages; DispatchWaitingMessages returning false
// there is recorded as that wait having met the quit request.
std::intptr_t ModalWaitProc(plat::WindowHandle, std::uint32_t message, std::uintptr_t, std::intptr_t) {
  if (message == plat::MsgUser) modalWaitSawQuit = !plat::DispatchWaitingMessages();
  return 0;
}

class EventsTest : public ::testing::Test {
 protected:
  // Every test starts with a 640x480 mode, cleared input, a focus window of class EventsFocus and
  // the key callback writing into keyCalls.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    plat::ResetInput();
    ASSERT_TRUE(plat::SetDisplayMode(640, 480, 8)) << plat::DisplayError();
    plat::PumpEvents();  // whatever the new window reported by itself
    // Resetting again after that pump drops any key or button state those reports set, so each
    // test starts with nothing held.
    plat::ResetInput();
    keyCalls.clear();
    focusMessages.clear();
    modalWaitSawQuit = false;
    ASSERT_TRUE(plat::RegisterWindowClass("EventsFocus", FocusProc));
    plat::SetFocusWindow(plat::CreateWindow("EventsFocus", ""));
    plat::InstallKeyCallback(RecordKey, &keyCalls);
  }
  // Windows of both classes are destroyed one by one until none is found, and only then is each
  // class unregistered.
  void TearDown() override {
    plat::SetFocusWindow(nullptr);
    for (const char* name : {"EventsFocus", "EventsNested"}) {
      while (plat::WindowHandle w = plat::FindWindowByClass(name)) plat::DestroyWindow(w);
      plat::UnregisterWindowClass(name);
    }
    plat::ResetInput();
    plat::RestoreDisplay();
  }

  // SDL_PushEvent returns 1 when the event was queued; any other result fails the test with SDL's
  // error text.
  static void Push(SDL_Event& event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

  // Builds a key event addressed to the display's window, so the pump takes it as the player's; a
  // nonzero repeat marks the system's auto-repeat.
  static void Key(Uint32 type, SDL_Scancode code, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.windowID = plat::displayfeed::WindowId();
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    Push(event);
  }
  static void Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = plat::displayfeed::WindowId();
    // The event is zero-filled and at most its size minus one bytes are copied, so the text always
    // ends with a terminator.
    std::strncpy(event.text.text, utf8, sizeof event.text.text - 1);
    Push(event);
  }
  static void WindowEvent(Uint8 what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = plat::displayfeed::WindowId();
    event.window.event = what;
    Push(event);
  }
  static void Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.windowID = plat::displayfeed::WindowId();
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    Push(event);
  }

  // Dispatches what is queued, then hands back the message ids gathered in focusMessages and
  // clears it, so each call sees only the messages that came since the last one.
  std::vector<std::uint32_t> TakeFocusMessages() {
    std::vector<std::uint32_t> result;
    plat::DispatchWaitingMessages();
    for (const plat::Message& m : focusMessages) result.push_back(m.message);
    focusMessages.clear();
    return result;
  }
};

TEST_F(EventsTest, KeysArriveAsScanCodesWithTheCharacterTheyType) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
  Text("\xc3\xa9");                                        // the player's layout types an e acute on that key
  Key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a, KMOD_NONE, 1);  // the system's auto-repeat
  Text("\xc3\xa9");
  Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, SDLK_RIGHT);  // no text follows
  Key(SDL_KEYDOWN, SDL_SCANCODE_2, SDLK_2, KMOD_LSHIFT);
  Key(SDL_KEYDOWN, SDL_SCANCODE_F13, SDLK_F13);  // no PC scan code
  Key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
  plat::PumpEvents();

  // The auto-repeated A and the F13 key give no call; the release of A comes out as 0x1E with the
  // 0x80 bit set and still carries the character its press typed; shift with 2 gives '@' and
  // Return gives 13.
  const std::vector<KeyCall> expected = {
      {0x1E, 0xE9}, {0x4D, 0}, {0x03, '@'}, {0x9E, 0xE9}, {0x1C, 13},
  };
  EXPECT_EQ(keyCalls, expected);
  // A is up after its release, while the three keys that were never released stay down.
  EXPECT_FALSE(plat::IsKeyDown(0x1E));
  EXPECT_TRUE(plat::IsKeyDown(0x4D));
  EXPECT_TRUE(plat::IsKeyDown(0x03));
  EXPECT_TRUE(plat::IsKeyDown(0x1C));
  // There are five messages, one for each key call, in the same order.
  EXPECT_EQ(TakeFocusMessages(),
            (std::vector<std::uint32_t>{plat::MsgKeyDown, plat::MsgKeyDown, plat::MsgKeyDown, plat::MsgKeyUp,
                                        plat::MsgKeyDown}));
}

TEST_F(EventsTest, ButtonsAreTakenAtTheirPlaceInTheWindow) {
  int w = 0, h = 0;
  SDL_GetWindowSize(SDL_GetWindowFromID(plat::displayfeed::WindowId()), &w, &h);
  ASSERT_GT(w, 0);
  // The bottom-right corner of the window must land on the last screen pixel, (639,479), whatever
  // the window's size.
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, w - 1, h - 1);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 0, 0);  // not a button the game knows
  plat::PumpEvents();
  EXPECT_EQ(plat::MouseButtons(), plat::MouseRight);
  int x = 0, y = 0;
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 479);
  // The move to the new place comes before the button, and the ignored middle button adds neither
  // a message nor a cursor move.
  EXPECT_EQ(TakeFocusMessages(), (std::vector<std::uint32_t>{plat::MsgMouseMove, plat::MsgRButtonDown}));
}

TEST_F(EventsTest, LosingTheFocusLetsGoOfEverythingHeld) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT);
  Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 0);
  plat::PumpEvents();
  ASSERT_TRUE(plat::IsKeyDown(plat::ScanAlt));
  ASSERT_EQ(plat::MouseButtons(), plat::MouseLeft);
  TakeFocusMessages();
  keyCalls.clear();

  // Losing focus releases everything still held: the key goes up through the callback with the
  // release bit, the button goes up, and MsgActivateApp comes last.
  WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  plat::PumpEvents();
  EXPECT_FALSE(plat::IsKeyDown(plat::ScanAlt));
  EXPECT_EQ(plat::MouseButtons(), 0);
  EXPECT_EQ(keyCalls, (std::vector<KeyCall>{{plat::ScanAlt | 0x80, 0}}));
  EXPECT_EQ(TakeFocusMessages(),
            (std::vector<std::uint32_t>{plat::MsgKeyUp, plat::MsgLButtonUp, plat::MsgActivateApp}));
}

TEST_F(EventsTest, ClosingTheWindowIsAQuitRequestNoPumpCanSwallow) {
  // The whole-program quit and a close of the display window must behave the same.
  for (bool wholeProgram : {false, true}) {
    SCOPED_TRACE(wholeProgram ? "SDL_QUIT" : "window close");
    // The queue is emptied so that the quit left by the previous pass does not end this one at
    // once.
    plat::ResetMessageQueue();
    modalWaitSawQuit = false;
    ASSERT_TRUE(plat::RegisterWindowClass("EventsNested", ModalWaitProc));
    plat::WindowHandle nested = plat::CreateWindow("EventsNested", "");
    ASSERT_TRUE(plat::PostMessage(nested, plat::MsgUser, 0, 0));
    if (wholeProgram) {
      SDL_Event event{};
      event.type = SDL_QUIT;
      Push(event);
    } else {
      WindowEvent(SDL_WINDOWEVENT_CLOSE);
    }

    // The main loop takes the waiting message; the modal wait it starts meets
    // the request and stops; the main loop still gets it afterwards.
    plat::Message m;
    ASSERT_TRUE(plat::GetMessage(m));
    // Taking the posted message pumped the quit event, so the request is already known even though
    // MsgUser came first.
    EXPECT_TRUE(plat::QuitRequested());
    plat::DispatchMessage(m);
    EXPECT_TRUE(modalWaitSawQuit);
    // The request outlives the nested wait that saw it: the main loop now gets MsgQuit, and
    // GetMessage returns false.
    EXPECT_FALSE(plat::GetMessage(m));
    EXPECT_EQ(m.message, plat::MsgQuit);
    // A further call also returns false, so the ending stays in place.
    EXPECT_FALSE(plat::GetMessage(m));
    plat::DestroyWindow(nested);
    plat::UnregisterWindowClass("EventsNested");
  }
}

}  // namespace
