/*
 * Supplies the values the packs are keyed and scrambled with: the built-in defaults, overlaid by a
 * "name = value" file whose path comes from the environment variable PackSettingsVariable. The
 * file is read on the first call to PackSettings or PackSettingsError, through a function-local
 * static, so later changes to it are not seen. An unreadable or bad file keeps every built-in
 * value, and its error is kept as text for PackSettingsError.
 */
#include "base/packsettings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// The built-in pack values. The key text is 138 letters and digits.
constexpr const char* BuiltInKeyText =
    "S6Mg4KCSRCeCPvjLgpo3wWEG1BU52RDC62hIg4XwjbrpTUsS11TATo2DYddepDj8j8ATGLJisL35S7U1"
    "tUarEEAVNb1elt4iVtkHS6qYTQAVnGoILoddSKyEtfUku8PJGWjb6FmNfi";
constexpr int BuiltInRounds = 3;
constexpr std::uint8_t BuiltInAddend = 0x3D;
constexpr std::uint32_t BuiltInDistance = 397;
constexpr std::array<std::uint8_t, 8> BuiltInIceSeed = {0x77, 0xe9, 0xc2, 0x2d, 0x0d, 0x9d, 0x5f, 0x3a};
constexpr std::array<std::uint8_t, 40> BuiltInIceStored = {
    0x1c, 0xa5, 0x93, 0xa3, 0x13, 0x1d, 0x28, 0x0f, 0xce, 0x70, 0xb0, 0x43, 0x1a, 0x3b,
    0x5e, 0xe9, 0x4d, 0x68, 0x2b, 0x87, 0x61, 0x3b, 0x50, 0x14, 0xb4, 0xa1, 0x85, 0x14,
    0xe3, 0x1a, 0x36, 0x42, 0xb6, 0xb2, 0x02, 0xf5, 0xef, 0xbe, 0x72, 0xb7};
constexpr std::array<std::uint8_t, 8> BuiltInSignatureMask = {0xf4, 0x10, 0xe1, 0x08, 0x96, 0xd5, 0x32, 0x99};
constexpr const char* BuiltInBanner = "Pellmoor data pack\r\n\x1a";
constexpr std::uint32_t BuiltInMaskSeed = 0x5EED1234;

// The table is 1024 bytes; the number of rounds only costs time at pack open,
// so it is kept small.
constexpr int MaxRounds = 64;
// ParsePackSettings checks both limits: key text of 1 to 1024 letters and digits, and a banner of
// at most 255 characters.
constexpr std::size_t MaxKeyText = 1024;
constexpr std::size_t MaxBanner = 255;

std::string Trimmed(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  // Only leading and trailing whitespace is removed; a line of nothing but spaces becomes empty,
  // and the parser skips it.
  return s.substr(b, e - b);
}

template <std::size_t N>
bool ParseBytes(const std::string& hex, std::array<std::uint8_t, N>& out) {
  // Each byte takes exactly two hex digits, high nibble first: for N = 2, "1a2B" gives 0x1a, 0x2b.
  // The array is written only when every digit is good, so a bad value leaves it unchanged.
  if (hex.size() != 2 * N) return false;
  std::array<std::uint8_t, N> bytes{};
  for (std::size_t i = 0; i < 2 * N; ++i) {
    int c = std::tolower(static_cast<unsigned char>(hex[i]));
    int v;
    if (c >= '0' && c <= '9') {
      v = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      v = c - 'a' + 10;
    } else {
      return false;
    }
    bytes[i / 2] = std::uint8_t(bytes[i / 2] << 4 | v);
  }
  out = bytes;
  return true;
}

// Decimal digits, or hex digits after "0x"; a leading zero is no octal.
bool ParseNumber(const std::string& text, std::uint32_t maxValue, std::uint32_t& out) {
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  const std::string digits = hex ? text.substr(2) : text;
  if (digits.empty()) return false;
  // Every character is checked before strtoull, which would otherwise accept a sign or leading
  // spaces. "010" reads as ten and "0x3D" as 61, while "0x" alone fails because its "x" is no
  // decimal digit.
  for (char c : digits)
    if (!(hex ? std::isxdigit(static_cast<unsigned char>(c)) : std::isdigit(static_cast<unsigned char>(c))))
      return false;
  errno = 0;
  const unsigned long long v = std::strtoull(digits.c_str(), nullptr, hex ? 16 : 10);
  // strtoull sets errno to ERANGE when the digits overflow 64 bits; the cap then holds each
  // setting to its range, such as 255 for the addend.
  if (errno != 0 || v > maxValue) return false;
  out = static_cast<std::uint32_t>(v);
  return true;
}

bool IsKeyText(const std::string& text) {
  if (text.empty() || text.size() > MaxKeyText) return false;
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

TPackSettings DefaultPackSettings() {
  TPackSettings s;
  s.keyText = BuiltInKeyText;
  s.tableRounds = BuiltInRounds;
  s.tableAddend = BuiltInAddend;
  s.tableDistance = BuiltInDistance;
  s.iceSeed = BuiltInIceSeed;
  s.iceStored = BuiltInIceStored;
  s.signatureMask = BuiltInSignatureMask;
  s.banner = BuiltInBanner;
  s.entryMaskSeed = BuiltInMaskSeed;
  return s;
}

bool ParsePackSettings(const std::string& text, TPackSettings& settings, std::string& error) {
  // The parse works on a copy and commits it only after the last line, so a bad line, which ends
  // the parse, leaves the settings as they were.
  TPackSettings s = settings;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    std::string t = Trimmed(line);
    if (t.empty() || t[0] == '#') continue;
    // The split is at the first '=', so a value may itself hold '='. Names are matched exactly,
    // including case.
    std::size_t eq = t.find('=');
    std::string where = "line " + std::to_string(lineNo) + ": ";
    if (eq == std::string::npos) {
      error = where + "expected name = value";
      return false;
    }
    std::string name = Trimmed(t.substr(0, eq));
    std::string value = Trimmed(t.substr(eq + 1));
    std::uint32_t n = 0;
    bool ok;
    if (name == "keytext") {
      ok = IsKeyText(value);
      if (ok) s.keyText = value;
    } else if (name == "rounds") {
      // Zero rounds and a zero distance are refused, so "rounds = 0" reports a bad value.
      ok = ParseNumber(value, MaxRounds, n) && n > 0;
      if (ok) s.tableRounds = int(n);
    } else if (name == "addend") {
      ok = ParseNumber(value, 255, n);
      if (ok) s.tableAddend = std::uint8_t(n);
    } else if (name == "distance") {
      ok = ParseNumber(value, 1023, n) && n > 0;
      if (ok) s.tableDistance = n;
    } else if (name == "iceseed") {
      ok = ParseBytes(value, s.iceSeed);
    } else if (name == "icestored") {
      ok = ParseBytes(value, s.iceStored);
    } else if (name == "signaturemask") {
      ok = ParseBytes(value, s.signatureMask);
    } else if (name == "banner") {
      // The banner stands in front of the header's zero byte; a text line
      // holds no zero byte, and an empty banner is allowed.
      ok = value.size() <= MaxBanner;
      if (ok) s.banner = value;
    } else if (name == "maskseed") {
      ok = ParseNumber(value, 0xFFFFFFFFu, n);
      if (ok) s.entryMaskSeed = n;
    } else {
      error = where + "unknown setting \"" + name + "\"";
      return false;
    }
    if (!ok) {
      error = where + "bad value for \"" + name + "\"";
      return false;
    }
  }
  // When a name appears on two lines, the later value is the one kept.
  settings = s;
  return true;
}

namespace {

struct TLoadedSettings {
  TPackSettings settings = DefaultPackSettings();
  std::string error;

  TLoadedSettings() {
    const char* path = std::getenv(PackSettingsVariable);
    // An unset or empty variable means no file, which leaves the built-in values and an empty
    // error.
    if (!path || !*path) return;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      error = std::string("cannot read ") + path;
      return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!ParsePackSettings(text, settings, error)) error = std::string(path) + ": " + error;
  }
};

const TLoadedSettings& Loaded() {
  // The object is built on the first call only; C++ guarantees that this happens once, even across
  // threads.
  static const TLoadedSettings loaded;
  return loaded;
}

}  // namespace

const TPackSettings& PackSettings() { return Loaded().settings; }

const std::string& PackSettingsError() { return Loaded().error; }
