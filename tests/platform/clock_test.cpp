/*
 * Tests the platform clock in both of its modes: a virtual millisecond counter that moves only
 * through AdvanceClock, SleepMs or a step added after each read, and the real clock, which ignores
 * AdvanceClock and makes SleepMs truly wait. The fixture switches back to the real clock after
 * every test, so no virtual setting carries into the next one.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace {

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { plat::UseRealClock(); }
};

TEST_F(ClockTest, VirtualClockMovesOnlyWhenTold) {
  plat::UseVirtualClock(1000);
  EXPECT_TRUE(plat::IsClockVirtual());
  EXPECT_EQ(plat::NowMs(), 1000u);
  EXPECT_EQ(plat::NowMs(), 1000u);
  plat::AdvanceClock(17);
  EXPECT_EQ(plat::NowMs(), 1017u);
}

TEST_F(ClockTest, SleepAdvancesTheVirtualClockAtOnce) {
  plat::UseVirtualClock(0);
  plat::SleepMs(40);
  plat::SleepMs(20);
  EXPECT_EQ(plat::NowMs(), 60u);
}

TEST_F(ClockTest, SteppingVirtualClockMovesOnAfterEachRead) {
  plat::UseVirtualClock(100);
  plat::SetVirtualClockStep(3);
  EXPECT_EQ(plat::NowMs(), 100u);
  // Each read returns the current value and then adds the step: 100 is read and leaves 103, 103 is
  // read and leaves 106, adding 10 gives 116, and reading that leaves 119.
  EXPECT_EQ(plat::NowMs(), 103u);
  plat::AdvanceClock(10);
  EXPECT_EQ(plat::NowMs(), 116u);
  plat::SetVirtualClockStep(0);
  EXPECT_EQ(plat::NowMs(), 119u);
  EXPECT_EQ(plat::NowMs(), 119u);
  // The real clock forgets the step: a later virtual clock stands still.
  plat::SetVirtualClockStep(3);
  plat::UseRealClock();
  plat::UseVirtualClock(0);
  EXPECT_EQ(plat::NowMs(), 0u);
  EXPECT_EQ(plat::NowMs(), 0u);
}

TEST_F(ClockTest, VirtualClockWrapsLikeTheTickCount) {
  // 0xFFFFFFF0 plus 0x20 overflows 32 bits and leaves 0x10, because unsigned arithmetic wraps.
  plat::UseVirtualClock(0xFFFFFFF0u);
  plat::AdvanceClock(0x20);
  EXPECT_EQ(plat::NowMs(), 0x10u);
}

TEST_F(ClockTest, RealClockNeverGoesBackAndSleepWaits) {
  plat::UseVirtualClock(5);
  plat::UseRealClock();
  EXPECT_FALSE(plat::IsClockVirtual());
  std::uint32_t before = plat::NowMs();
  plat::AdvanceClock(100000);  // no effect on the real clock
  plat::SleepMs(5);
  std::uint32_t after = plat::NowMs();
  // The difference is taken unsigned and then read as signed, so it stays small and positive even
  // if the counter wrapped between the reads.
  EXPECT_GE(static_cast<std::int32_t>(after - before), 5);
  EXPECT_LT(static_cast<std::int32_t>(after - before), 100000);
}

}  // namespace
