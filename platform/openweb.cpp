/*
 * Checks an address for an http or https scheme, a host and no blanks, then starts xdg-open from
 * the path with it as one argument, without waiting.
 */
#include "platform/openweb.h"

#include <chrono>

#include "platform/spawn.h"

namespace plat {

namespace {

// Only the text is lowered, so the prefix must be given in lower case; text shorter than the
// prefix fails.
bool StartsWithNoCase(const std::string& text, const char* prefix) {
  size_t i = 0;
  for (; prefix[i]; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

bool IsWebAddress(const std::string& address) {
  size_t rest;
  if (StartsWithNoCase(address, "http://"))
    rest = 7;
  else if (StartsWithNoCase(address, "https://"))
    rest = 8;
  else
    return false;
  if (address.size() > 2048) return false;
  for (char c : address) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  // The host is what stands before the first "/", "?" or "#" after the scheme.
  const size_t hostEnd = address.find_first_of("/?#", rest);
  return (hostEnd == std::string::npos ? address.size() : hostEnd) > rest;
}

bool OpenWebAddress(const std::string& address) {
  if (!IsWebAddress(address)) return false;
  const std::string opener = FindProgramOnPath("xdg-open");
  if (opener.empty()) return false;
  return LaunchDetached({opener, address}, std::chrono::milliseconds(0)) != LaunchOutcome::Failed;
}

}  // namespace plat
