// The mechanic's sounds on the virtual output: the cash register plays and
// the action goes on; a repair waits for its sound to end.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/sound_fixture.h"
#include "Src/vsound.h"

namespace {

using MechanicSoundTest = SoundTest;

// The mechanic gives its sounds back to the resource manager; these belong
// to the test, so they are taken back before the mechanic goes.
std::unique_ptr<TVSound> FlatSound(std::size_t frames) {
  auto sound = std::make_unique<TVSound>();
  EXPECT_EQ(sound->LoadFromMemory(FlatWave(frames, 1000)), SoundOk);
  return sound;
}

TEST_F(MechanicSoundTest, TheCashRegisterRingsOnlyWhenAsked) {
  TMechanic mechanic("Ann", 1, 100.0f, 0);
  const std::unique_ptr<TVSound> till = FlatSound(4000);
  mechanic.cashRegisterSound = till.get();
  ASSERT_TRUE(mechanic.Spend(5, false));
  EXPECT_EQ(PlayingCount(), 0u);
  ASSERT_TRUE(mechanic.Spend(5, true));
  EXPECT_TRUE(mechanic.cashRegisterSound->IsPlaying());
  EXPECT_FLOAT_EQ(mechanic.cash, 90.0f);
  mechanic.cashRegisterSound = nullptr;
}

TEST_F(MechanicSoundTest, ARepairWaitsForItsSoundToEnd) {
  TMechanic mechanic("Ann", 1, 100.0f, 0);
  constexpr std::size_t kFrames = 6000;
  const std::unique_ptr<TVSound> repair = FlatSound(kFrames);
  mechanic.repairSound = repair.get();
  plat::VirtualAudioOutput& output = Output();
  std::atomic<bool> done{false};
  std::atomic<std::size_t> pulled{0};
  std::thread listener([&] {
    while (!done) {
      // Counted before the pull: the sound may end within it, and the
      // repair may look at the count before this thread runs again.
      pulled += 256;
      output.Pull(256);
      std::this_thread::yield();
    }
  });
  TPart part;
  part.condition = 2;
  const bool repaired = mechanic.RepairPart(&part);
  const std::size_t heard = pulled;
  done = true;
  listener.join();
  EXPECT_TRUE(repaired);
  EXPECT_EQ(part.condition, 3);
  EXPECT_FALSE(repair->IsPlaying());
  EXPECT_GE(heard, kFrames);
  mechanic.repairSound = nullptr;
}

}  // namespace
