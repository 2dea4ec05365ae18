/*
 * Tests the keyboard mapping in both directions. ScanCodeFromSdl turns an SDL scancode into a PC
 * set-1 code, or 0 when there is none. UsCharacterForKey turns a set-1 code and a shift state into
 * the character a US layout types, or 0 when the key types nothing. The range test ties every
 * returned code to KeyTableSize, so any result can index a table of that size.
 */
#include "platform/scancodes.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(ScanCodeTest, SdlKeysMapToTheirSetOneCodes) {
  struct Case {
    SDL_Scancode sdl;
    int set1;
  };
  // Extended keys share codes with keypad keys because the prefix is dropped: for example, Home
  // and keypad 7 both give 0x47, and Delete and keypad period both give 0x53.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, 0x01},
      {SDL_SCANCODE_1, 0x02},
      {SDL_SCANCODE_0, 0x0B},
      {SDL_SCANCODE_BACKSPACE, 0x0E},
      {SDL_SCANCODE_Q, 0x10},
      {SDL_SCANCODE_P, 0x19},
      {SDL_SCANCODE_RETURN, 0x1C},
      {SDL_SCANCODE_A, 0x1E},
      {SDL_SCANCODE_Z, 0x2C},
      {SDL_SCANCODE_M, 0x32},
      {SDL_SCANCODE_SLASH, 0x35},
      {SDL_SCANCODE_LSHIFT, 0x2A},
      {SDL_SCANCODE_RSHIFT, 0x36},
      {SDL_SCANCODE_LALT, 0x38},
      {SDL_SCANCODE_SPACE, 0x39},
      {SDL_SCANCODE_F1, 0x3B},
      {SDL_SCANCODE_F4, 0x3E},
      {SDL_SCANCODE_F10, 0x44},
      {SDL_SCANCODE_F11, 0x57},
      {SDL_SCANCODE_F12, 0x58},
      {SDL_SCANCODE_KP_7, 0x47},
      {SDL_SCANCODE_KP_0, 0x52},
      {SDL_SCANCODE_KP_PERIOD, 0x53},
      // Extended keys report the code after their prefix.
      {SDL_SCANCODE_PAGEUP, 0x49},
      {SDL_SCANCODE_PAGEDOWN, 0x51},
      {SDL_SCANCODE_INSERT, 0x52},
      {SDL_SCANCODE_DELETE, 0x53},
      {SDL_SCANCODE_HOME, 0x47},
      {SDL_SCANCODE_END, 0x4F},
      {SDL_SCANCODE_UP, 0x48},
      {SDL_SCANCODE_DOWN, 0x50},
      {SDL_SCANCODE_LEFT, 0x4B},
      {SDL_SCANCODE_RIGHT, 0x4D},
      {SDL_SCANCODE_RALT, 0x38},
      {SDL_SCANCODE_RCTRL, 0x1D},
      {SDL_SCANCODE_KP_ENTER, 0x1C},
      {SDL_SCANCODE_KP_DIVIDE, 0x35},
      // Keys a PC keyboard has no set-1 code for are not reported.
      {SDL_SCANCODE_PAUSE, 0},
      {SDL_SCANCODE_F13, 0},
      {SDL_SCANCODE_UNKNOWN, 0},
  };
  // The SDL key name goes into the failure message, so a mismatch names the key rather than a bare
  // number.
  for (const Case& c : cases) EXPECT_EQ(plat::ScanCodeFromSdl(c.sdl), c.set1) << SDL_GetScancodeName(c.sdl);
}

TEST(ScanCodeTest, EveryCodeFitsTheKeyTable) {
  // The loop runs from -1 up to and including SDL_NUM_SCANCODES, one step past each end of SDL's
  // range, so input outside that range must also land in [0, KeyTableSize).
  for (int sdl = -1; sdl <= SDL_NUM_SCANCODES; ++sdl) {
    int code = plat::ScanCodeFromSdl(sdl);
    EXPECT_GE(code, 0);
    EXPECT_LT(code, plat::KeyTableSize);
  }
}

TEST(ScanCodeTest, UsLayoutCharacters) {
  struct Case {
    int scanCode;
    bool shift;
    int character;
  };
  // Escape, Backspace and Return give the ASCII values 27, 8 and 13. Up, F1 and left Shift give 0,
  // and so do codes outside the table such as 0, 128 and -3.
  const Case cases[] = {
      {0x1E, false, 'a'}, {0x1E, true, 'A'},   {0x02, false, '1'}, {0x02, true, '!'},  {0x0C, true, '_'},
      {0x28, true, '"'},  {0x2B, false, '\\'}, {0x35, true, '?'},  {0x39, false, ' '}, {0x01, false, 27},
      {0x0E, false, 8},   {0x0F, true, 9},     {0x1C, false, 13},  {0x48, false, 0},   {0x3B, false, 0},
      {0x2A, true, 0},    {0, false, 0},       {128, false, 0},    {-3, false, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(plat::UsCharacterForKey(c.scanCode, c.shift), c.character) << c.scanCode << " " << c.shift;
}

}  // namespace
