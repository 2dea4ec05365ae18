#pragma once
// The values that the pack reader and the pack-writing tool must share: the
// scramble table's key text and constants, the ICE key material, and what the
// writer puts into a pack's header and entry masks. One place for all of
// them, so that the game and the tool cannot drift apart.
//
// The built-in values are the defaults. A maintainer who builds packs with
// other values names a settings file in PELLMOOR_PACK_SETTINGS; the game and
// the tool then both read it.

#include <array>
#include <cstdint>
#include <string>

struct TPackSettings {
  // Scramble table: key text (letters and digits), rounds, addend, distance.
  std::string keyText;
  int tableRounds = 0;
  std::uint8_t tableAddend = 0;
  std::uint32_t tableDistance = 0;
  // ICE key: the seed is XORed in a cycle of 8 with the stored bytes.
  std::array<std::uint8_t, 8> iceSeed{};
  std::array<std::uint8_t, 40> iceStored{};
  // Written by the tool only: the mask of the header signature, the text in
  // front of the header's zero byte, and the seed of the entry masks.
  std::array<std::uint8_t, 8> signatureMask{};
  std::string banner;
  std::uint32_t entryMaskSeed = 0;

  bool operator==(const TPackSettings&) const = default;
};

// The built-in values.
TPackSettings DefaultPackSettings();

// Applies a settings text to the settings: lines "name = value" with the names
// keytext, rounds, addend, distance, iceseed, icestored, signaturemask, banner
// and maskseed; byte blocks are written as hex digits, numbers in decimal or
// with a 0x prefix; blank lines and lines starting with '#' are skipped.
// Returns false, with the reason in error, on any line it cannot take; the
// settings are then left unchanged.
bool ParsePackSettings(const std::string& text, TPackSettings& settings, std::string& error);

// Name of the environment variable that names a settings file.
inline constexpr const char* PackSettingsVariable = "PELLMOOR_PACK_SETTINGS";

// The settings in force: the defaults, or the file named by the environment
// variable. Read once. A file that cannot be read or parsed leaves the
// defaults in force and its reason in PackSettingsError().
const TPackSettings& PackSettings();
const std::string& PackSettingsError();
