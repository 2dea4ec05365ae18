// A second module of the process, like the driver plug-in: it finds the
// helper window that the program registered, by class name only, and talks
// to it through the shared window list.

#include <cstdint>

#include "platform/windowlist.h"

namespace {

constexpr std::uint32_t MsgGetPalette = 1341;
constexpr std::uint32_t MsgRemapMode = 1342;

}  // namespace

extern "C" const unsigned char* ProbeFindPalette(const char* className) {
  plat::WindowHandle window = plat::FindWindowByClass(className);
  if (!window) return nullptr;
  return reinterpret_cast<const unsigned char*>(plat::SendMessage(window, MsgGetPalette, 0, 0));
}

extern "C" int ProbeRemapMode(const char* className, int value, int store) {
  plat::WindowHandle window = plat::FindWindowByClass(className);
  if (!window) return -1;
  return static_cast<int>(
      plat::SendMessage(window, MsgRemapMode, static_cast<std::uintptr_t>(value), store ? 1 : 0));
}
