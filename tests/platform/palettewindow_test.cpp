// The program registers a helper window and keeps the palette; a second
// module of the process (a plug-in loaded at run time, as the video driver
// is) finds the window by its class name alone and reads and sets through
// messages 1341 and 1342.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

#include "platform/library.h"
#include "platform/windowlist.h"

namespace {

std::array<unsigned char, 768> palette{};
int remapMode = 0;

std::intptr_t HelperProc(plat::WindowHandle window, std::uint32_t message, std::uintptr_t wParam,
                         std::intptr_t lParam) {
  if (message == 1341) return reinterpret_cast<std::intptr_t>(palette.data());
  if (message == 1342) {
    if (lParam != 0) remapMode = static_cast<int>(wParam);
    return remapMode;
  }
  return plat::DefaultWindowProc(window, message, wParam, lParam);
}

using FindPalette = const unsigned char* (*)(const char*);
using RemapMode = int (*)(const char*, int, int);

TEST(PaletteWindowTest, SecondModuleFindsTheWindowAndSharesThePaletteBuffer) {
  std::string className = "PaletteHelperTestA" + std::to_string(getpid());
  ASSERT_TRUE(plat::RegisterWindowClass(className.c_str(), HelperProc));
  plat::WindowHandle helper = plat::CreateWindow(className.c_str(), "");
  ASSERT_NE(helper, nullptr);
  for (std::size_t i = 0; i < palette.size(); ++i) palette[i] = static_cast<unsigned char>(i * 5);

  plat::LibraryHandle probe = plat::LoadLibrary(PLATFORM_TEST_PROBE_PLUGIN);
  ASSERT_NE(probe, nullptr) << plat::LibraryError();
  auto findPalette = reinterpret_cast<FindPalette>(plat::FindSymbol(probe, "ProbeFindPalette"));
  auto remap = reinterpret_cast<RemapMode>(plat::FindSymbol(probe, "ProbeRemapMode"));
  ASSERT_NE(findPalette, nullptr);
  ASSERT_NE(remap, nullptr);

  // 1341: the address of this program's own buffer, so both see one palette.
  const unsigned char* shared = findPalette(className.c_str());
  ASSERT_EQ(shared, palette.data());
  EXPECT_EQ(shared[3 * 17 + 1], static_cast<unsigned char>((3 * 17 + 1) * 5));
  palette[600] = 42;
  EXPECT_EQ(shared[600], 42);

  // 1342: lParam 0 only reads; otherwise wParam is stored, 0 included.
  EXPECT_EQ(remap(className.c_str(), 9, 0), 0);
  EXPECT_EQ(remap(className.c_str(), 3, 1), 3);
  EXPECT_EQ(remapMode, 3);
  EXPECT_EQ(remap(className.c_str(), 7, 0), 3);
  EXPECT_EQ(remap(className.c_str(), 0, 1), 0);
  EXPECT_EQ(remapMode, 0);

  // A class name of another process finds nothing.
  EXPECT_EQ(findPalette(("PaletteHelperTestA" + std::to_string(getpid() + 1)).c_str()), nullptr);
  EXPECT_EQ(remap("NoSuchHelper", 1, 1), -1);

  EXPECT_TRUE(plat::FreeLibrary(probe));
  plat::DestroyWindow(helper);
  plat::UnregisterWindowClass(className.c_str());
}

}  // namespace
