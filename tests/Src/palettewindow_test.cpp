// The palette helper window of the game: its class name, its procedure's
// messages 1341 and 1342, the remap mode and the shared palette.

#include "Src/palettewindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "platform/messagequeue.h"
#include "platform/system.h"
#include "platform/windowlist.h"

namespace {

// The process shares one helper window and palette with the other tests, so
// each test puts back what it changed.
class PaletteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = GetHelperWindow();
    ASSERT_NE(window, nullptr);
    const std::uint8_t* shared = GetSharedPalette();
    ASSERT_NE(shared, nullptr);
    std::copy(shared, shared + 768, savedPalette.begin());
    savedRemap = GetRemapMode();
  }
  void TearDown() override {
    SetSharedPalette(savedPalette.data());
    SetRemapMode(savedRemap);
  }

  plat::WindowHandle window = nullptr;
  std::array<std::uint8_t, 768> savedPalette{};
  int savedRemap = 0;
};

TEST_F(PaletteWindowTest, ClassNameIsThePrefixAndTheProcessId) {
  const std::string expected = "aFtjGjwiq81qAbzpi18rfAjfi24AbzA" + std::to_string(plat::CurrentProcessId());
  const char* name = MakeHelperClassName();
  EXPECT_EQ(name, expected);
  // Built once and kept.
  EXPECT_EQ(MakeHelperClassName(), name);
  // Any module of the process finds the one window by that name.
  EXPECT_EQ(plat::FindWindowByClass(expected.c_str()), window);
  EXPECT_EQ(GetHelperWindow(), window);
}

TEST_F(PaletteWindowTest, Message1341GivesTheOnePaletteBuffer) {
  const std::intptr_t address = HelperWindowProc(window, 1341, 0, 0);
  ASSERT_NE(address, 0);
  EXPECT_EQ(plat::SendMessage(window, 1341, 7, 1), address);  // the arguments do not matter
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(GetSharedPalette()), address);

  std::array<std::uint8_t, 768> rising{};
  for (int i = 0; i < 768; ++i) rising[i] = static_cast<std::uint8_t>(i * 7);
  EXPECT_EQ(reinterpret_cast<std::intptr_t>(SetSharedPalette(rising.data())), address);
  const auto* buffer = reinterpret_cast<const std::uint8_t*>(address);
  EXPECT_TRUE(std::equal(rising.begin(), rising.end(), buffer));
}

TEST_F(PaletteWindowTest, ANullPaletteCopiesNothing) {
  std::array<std::uint8_t, 768> before{};
  std::copy(GetSharedPalette(), GetSharedPalette() + 768, before.begin());
  EXPECT_EQ(SetSharedPalette(nullptr), nullptr);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), GetSharedPalette()));
}

TEST_F(PaletteWindowTest, Message1342ReadsOrStoresTheRemapMode) {
  struct Step {
    std::uintptr_t wParam;
    std::intptr_t lParam;
    std::intptr_t result;
  };
  // lParam 0 only reads; any other lParam stores wParam, 0 included.
  const Step steps[] = {{3, 1, 3}, {9, 0, 3}, {0, 1, 0}, {5, 0, 0}, {6, -1, 6}, {2, 0, 6}};
  for (const Step& s : steps) {
    EXPECT_EQ(HelperWindowProc(window, 1342, s.wParam, s.lParam), s.result) << s.wParam << " " << s.lParam;
    EXPECT_EQ(GetRemapMode(), s.result);
  }
  SetRemapMode(4);
  EXPECT_EQ(GetRemapMode(), 4);
  EXPECT_EQ(plat::SendMessage(window, 1342, 0, 0), 4);
}

TEST_F(PaletteWindowTest, TheFullScreenWindowTakesTheInputBackOnActivation) {
  const plat::WindowHandle focus = plat::FocusWindow();
  const int state = FullScreenWindowState();
  SetFullScreenWindow(1);
  EXPECT_EQ(FullScreenWindowState(), 1);
  EXPECT_EQ(plat::FocusWindow(), window);
  plat::SetFocusWindow(nullptr);
  EXPECT_EQ(HelperWindowProc(window, plat::MsgActivateApp, 1, 0), 0);
  EXPECT_EQ(plat::FocusWindow(), window);
  // Parked, activation leaves the input where it is.
  SetFullScreenWindow(0);
  plat::SetFocusWindow(nullptr);
  HelperWindowProc(window, plat::MsgActivateApp, 1, 0);
  EXPECT_EQ(plat::FocusWindow(), nullptr);
  SetFullScreenWindow(state);
  plat::SetFocusWindow(focus);
}

TEST_F(PaletteWindowTest, OtherMessagesGoToTheDefaultProcedure) {
  EXPECT_EQ(HelperWindowProc(window, 1343, 1, 1), plat::DefaultWindowProc(window, 1343, 1, 1));
  EXPECT_EQ(HelperWindowProc(window, 1340, 1, 1), plat::DefaultWindowProc(window, 1340, 1, 1));
}

}  // namespace
