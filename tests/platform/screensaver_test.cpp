#include "platform/screensaver.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Run last at exit (registered first): SDL's video must still be up and the
// suppression still in place, as nothing at exit may call into SDL, whose
// display may be gone by then; the desktop ends the suppression with the
// process.
void CheckUntouchedAtExit() { _exit(SDL_WasInit(SDL_INIT_VIDEO) && !SDL_IsScreenSaverEnabled() ? 0 : 3); }

void StartVideoForTheCheck() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) _exit(5);
  std::atexit(CheckUntouchedAtExit);
}

TEST(ScreenSaverTest, SuppressAndRestore) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  EXPECT_FALSE(plat::SuppressScreenSaver(true));
  EXPECT_TRUE(plat::IsScreenSaverSuppressed());
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  EXPECT_TRUE(plat::SuppressScreenSaver(true));  // the previous state comes back
  EXPECT_TRUE(plat::SuppressScreenSaver(false));
  EXPECT_FALSE(plat::IsScreenSaverSuppressed());
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  EXPECT_FALSE(plat::SuppressScreenSaver(false));
}

TEST(ScreenSaverTest, NothingAtExitCallsIntoSdl) {
  // A fresh process: the check depends on the order of the exit handlers,
  // which earlier tests in this process would change.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (int code : {0, 4}) {
    EXPECT_EXIT(
        {
          StartVideoForTheCheck();
          plat::SuppressScreenSaver(true);
          if (SDL_IsScreenSaverEnabled()) _exit(6);
          std::exit(code);
        },
        ::testing::ExitedWithCode(0), "")
        << "exit code " << code;
  }
}

}  // namespace
