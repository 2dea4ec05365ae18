#pragma once
// The game keeps its state in globals, and a test program runs its cases one
// after another in one process, in any order (CTest shuffles them). So every
// fixture of the game's tests begins its SetUp with one of these, before it
// sets anything of its own; a fixture derived from one that does (the
// screen, workshop, job and sound fixtures) needs nothing more:
//
//   ResetGameGlobals();          the real clock
//   ResetGameGlobalsAt(10000);   the virtual clock, standing at 10000 ms
//
// Afterwards the globals are as a started game has them before its first
// screen: no input, no scripted input, the dispatcher and its pointer as
// built, the random sequence where a new process starts it, the frame clock
// started on the chosen clock, the screens' timers at zero and the start
// options at their defaults.

#include <cstdint>
#include <memory>

#include "Src/Auction/bidpanel.h"
#include "Src/CarLot/carlot.h"
#include "Src/Job/jobdialog.h"
#include "Src/WorkShop/enginerun.h"
#include "Src/WorkShop/workshop.h"
#include "Src/cmdline.h"
#include "Src/eventdispatcher.h"
#include "Src/frameclock.h"
#include "Src/walkabout.h"
#include "engine/scene.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/random.h"

// The dispatcher as it is built: no targets, no keys, the pointer at its
// start with neither pictures nor save-unders (those it owns are freed).
inline void ResetEventDispatcher() {
  std::destroy_at(&EventDispatcher);
  std::construct_at(&EventDispatcher);
}

namespace game_globals_detail {

inline void ResetOnTheClockInUse() {
  plat::ResetInput();
  ResetEventDispatcher();
  plat::SeedRandom(1);

  FrameClock = TFrameClock{};
  FrameTime = 0.1f;
  FrameCount = 0;
  GameClock = GameClockBefore = 1;
  FrameRate = 30;
  StartFrameClock();

  WorkShopHost.lastSecondTick = 0;
  LastEngineStep = 0;
  BidTiming = TBidTiming{};
  LotAmbience = TLotAmbience{};
  HeadBob = THeadBob{};
  CurrentFrame = TFrameState{};
  JobDialogResult = -1;

  StartCarID = StartJobID = -1;
  StartSkill = 0;
  SoundQuality = 3;
  VideoMode = 2;
  ShowFPS = AllowScreenshots = PrintableSnaps = false;
}

}  // namespace game_globals_detail

inline void ResetGameGlobals() {
  plat::UseRealClock();
  game_globals_detail::ResetOnTheClockInUse();
}

inline void ResetGameGlobalsAt(std::uint32_t virtualClockMs) {
  plat::UseRealClock();  // also stops a clock step left set
  plat::UseVirtualClock(virtualClockMs);
  game_globals_detail::ResetOnTheClockInUse();
}
