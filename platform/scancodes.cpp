/*
 * Two lookup tables are built at compile time: one from SDL key positions to set-1 codes, filled
 * from a list of pairs, and one from set-1 codes to the characters of a US keyboard. The lookups
 * check their index range and give 0 for anything outside it or unlisted.
 */
#include "platform/scancodes.h"

#include <SDL.h>

#include <array>

namespace plat {

namespace {

struct SdlToSet1 {
  SDL_Scancode sdl;
  int set1;
};

// Positions not listed stay 0 in the built table and so are not reported; Backslash and the non-US
// hash key both give 0x2B, and several extended keys share a code with keys listed above them.
constexpr SdlToSet1 Table[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_LSHIFT, 0x2A},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_NONUSHASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_LALT, 0x38},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A},
    {SDL_SCANCODE_F1, 0x3B},
    {SDL_SCANCODE_F2, 0x3C},
    {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E},
    {SDL_SCANCODE_F5, 0x3F},
    {SDL_SCANCODE_F6, 0x40},
    {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42},
    {SDL_SCANCODE_F9, 0x43},
    {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45},
    {SDL_SCANCODE_SCROLLLOCK, 0x46},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
    {SDL_SCANCODE_F11, 0x57},
    {SDL_SCANCODE_F12, 0x58},
    // Extended keys: the code after the 0xE0 prefix.
    {SDL_SCANCODE_KP_ENTER, 0x1C},
    {SDL_SCANCODE_RCTRL, 0x1D},
    {SDL_SCANCODE_KP_DIVIDE, 0x35},
    {SDL_SCANCODE_PRINTSCREEN, 0x37},
    {SDL_SCANCODE_RALT, 0x38},
    {SDL_SCANCODE_HOME, 0x47},
    {SDL_SCANCODE_UP, 0x48},
    {SDL_SCANCODE_PAGEUP, 0x49},
    {SDL_SCANCODE_LEFT, 0x4B},
    {SDL_SCANCODE_RIGHT, 0x4D},
    {SDL_SCANCODE_END, 0x4F},
    {SDL_SCANCODE_DOWN, 0x50},
    {SDL_SCANCODE_PAGEDOWN, 0x51},
    {SDL_SCANCODE_INSERT, 0x52},
    {SDL_SCANCODE_DELETE, 0x53},
    {SDL_SCANCODE_LGUI, 0x5B},
    {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},
};

// Each entry's set-1 code is stored at its SDL position; a position listed twice keeps the later
// code.
constexpr std::array<int, SDL_NUM_SCANCODES> MakeSdlTable() {
  std::array<int, SDL_NUM_SCANCODES> table{};
  for (const auto& entry : Table) table[entry.sdl] = entry.set1;
  return table;
}

// Built once at compile time, so each lookup is one array read.
constexpr auto SdlTable = MakeSdlTable();

// US layout, indexed by set-1 code: unshifted and shifted characters.
struct KeyCharacters {
  char plain;
  char shifted;
};

// Each row string is laid out from the set-1 code of its first key, one code per character; codes
// left unset give character 0 both ways.
constexpr std::array<KeyCharacters, KeyTableSize> MakeUsTable() {
  std::array<KeyCharacters, KeyTableSize> t{};
  const char* row1 = "1234567890-=";
  const char* row1s = "!@#$%^&*()_+";
  for (int i = 0; i < 12; ++i) t[0x02 + i] = {row1[i], row1s[i]};
  const char* row2 = "qwertyuiop[]";
  const char* row2s = "QWERTYUIOP{}";
  // For example, code 0x10 takes row2[0] 'q', or row2s[0] 'Q' with Shift.
  for (int i = 0; i < 12; ++i) t[0x10 + i] = {row2[i], row2s[i]};
  const char* row3 = "asdfghjkl;'`";
  const char* row3s = "ASDFGHJKL:\"~";
  for (int i = 0; i < 12; ++i) t[0x1E + i] = {row3[i], row3s[i]};
  t[0x2B] = {'\\', '|'};
  const char* row4 = "zxcvbnm,./";
  const char* row4s = "ZXCVBNM<>?";
  // Row four has only ten keys, since 0x36 after it is Right Shift.
  for (int i = 0; i < 10; ++i) t[0x2C + i] = {row4[i], row4s[i]};
  // Keys that give the same character with or without Shift: the control codes of Escape,
  // Backspace, Tab and Enter, then keypad signs and space.
  t[0x01] = {27, 27};
  t[0x0E] = {8, 8};
  t[0x0F] = {9, 9};
  t[0x1C] = {13, 13};
  t[0x37] = {'*', '*'};
  t[0x39] = {' ', ' '};
  t[0x4A] = {'-', '-'};
  t[0x4E] = {'+', '+'};
  return t;
}

constexpr auto UsTable = MakeUsTable();

}  // namespace

int ScanCodeFromSdl(int sdlScancode) {
  // Negative or too large values give 0, as do positions without an entry.
  if (sdlScancode < 0 || sdlScancode >= SDL_NUM_SCANCODES) return 0;
  return SdlTable[static_cast<std::size_t>(sdlScancode)];
}

int UsCharacterForKey(int scanCode, bool shift) {
  // Code 0 and anything from KeyTableSize up give 0.
  if (scanCode <= 0 || scanCode >= KeyTableSize) return 0;
  const auto& key = UsTable[static_cast<std::size_t>(scanCode)];
  // The cast to unsigned char keeps the result in 0..255.
  return static_cast<unsigned char>(shift ? key.shifted : key.plain);
}

}  // namespace plat
