// The mechanic's sounds on the virtual output: the cash register plays and
// the action goes on; a repair waits for its sound to end.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/sound_fixture.h"
#include "Src/vsound.h"

namespace {

using MechanicSoundTest = SoundTest;

TVSound* FlatSound(std::size_t frames) {
  auto* sound = new TVSound;
  EXPECT_EQ(sound->LoadFromMemory(FlatWave(frames, 1000)), SoundOk);
  return sound;
}

TEST_F(MechanicSoundTest, TheCashRegisterRingsOnlyWhenAsked) {
  TMechanic mechanic("Ann", 1, 100.0f, 0);
  mechanic.cashRegisterSound = FlatSound(4000);
  ASSERT_TRUE(mechanic.Spend(5, false));
  EXPECT_EQ(PlayingCount(), 0u);
  ASSERT_TRUE(mechanic.Spend(5, true));
  EXPECT_TRUE(mechanic.cashRegisterSound->IsPlaying());
  EXPECT_FLOAT_EQ(mechanic.cash, 90.0f);
}

TEST_F(MechanicSoundTest, ARepairWaitsForItsSoundToEnd) {
  TMechanic mechanic("Ann", 1, 100.0f, 0);
  constexpr std::size_t kFrames = 6000;
  mechanic.repairSound = FlatSound(kFrames);
  plat::VirtualAudioOutput& output = Output();
  std::atomic<bool> done{false};
  std::atomic<std::size_t> pulled{0};
  std::thread listener([&] {
    while (!done) {
      output.Pull(256);
      pulled += 256;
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
  EXPECT_FALSE(mechanic.repairSound->IsPlaying());
  EXPECT_GE(heard, kFrames);
}

}  // namespace
