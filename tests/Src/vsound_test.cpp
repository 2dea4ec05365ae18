/*
 * Tests TVSound against the output the SoundTest fixture provides. They cover opening the device
 * on the first sound and running without sound. They cover loading from loose files, packs, tagged
 * chunks and memory, and how Play, Stop and looping use the copies that loading makes. Output
 * checks pull mixed frames, so an expected sample is the sum of the copies sounding at that frame.
 * A sound that fails to load keeps no copies and plays nothing.
 */
#include "Src/vsound.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "Src/sound_fixture.h"
#include "base/lstream.h"
#include "base/packwriter.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "common/temp_folder.h"

namespace {

using namespace wavetest;
using Lines = std::vector<std::string>;

// A function-local static that the capture-free debug callback can reach; it outlives each test,
// so the test clears it before use.
Lines& FatalLines() {
  static Lines lines;
  return lines;
}

// Two sounds give one log line, so only the first one opens the device. A fresh sound counts one
// copy but holds no buffers until something is loaded.
TEST_F(SoundTest, TheFirstSoundOpensTheDeviceOnce) {
  TVSound first;
  TVSound second;
  EXPECT_EQ(LogLines(), Lines{"DirectSound interface successfully initialized."});
  EXPECT_NE(SoundDevice.output, nullptr);
  EXPECT_EQ(SoundQuality, 2);
  EXPECT_EQ(first.copyCount, 1);
  EXPECT_TRUE(first.buffers.empty());
}

// With SoundQuality 0 the device stays closed and every call still reports 1.
TEST_F(SoundTest, WithoutSoundNothingIsOpenedLoadedOrPlayed) {
  SoundQuality = 0;
  TVSound sound;
  EXPECT_EQ(LogLines(), Lines{"Running without sound."});
  EXPECT_EQ(SoundDevice.output, nullptr);
  EXPECT_EQ(sound.copyCount, 0);
  // The path is not even looked at: no fatal line for a missing file.
  EXPECT_EQ(sound.Load("Data\\Sound8\\nowhere.wav"), 1);
  EXPECT_EQ(sound.Play(), 1);
  EXPECT_EQ(sound.Stop(), 1);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_TRUE(sound.buffers.empty());
}

// The virtual output is turned off so that the driver lookup really happens and fails. The old
// variable is copied before setenv, because setenv may overwrite the string that getenv returned,
// and it is restored before the checks.
TEST_F(SoundTest, WhenNoDeviceOpensTheRunIsWithoutSound) {
  plat::UseVirtualAudioOutput(false);
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  const std::string kept = previous ? previous : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    TVSound sound;
    EXPECT_EQ(sound.copyCount, 0);
  }
  if (previous)
    setenv("SDL_AUDIODRIVER", kept.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(LogLines(), (Lines{"Couldn't detect valid DirectSound interface.", "Running without sound."}));
  EXPECT_EQ(SoundQuality, 0);
  EXPECT_EQ(SoundDevice.output, nullptr);
}

// Load makes two copies. Trace: copy A plays 4 of its 10 frames, then copy B starts and the third
// Play finds no idle copy. The next 8 frames are 6 of A plus B (2000), then 2 of B alone (1000),
// and the final 4-frame pull ends B.
TEST_F(SoundTest, TwoPlaysStartBothCopiesAndAThirdDoesNothing) {
  WorkingFolder folder;
  WriteWholeFile(folder / "beep.wav", AsString(FlatWave(10, 1000)));
  TVSound sound;
  EXPECT_EQ(sound.Load("beep.wav"), 1);
  ASSERT_EQ(sound.copyCount, 2);
  ASSERT_EQ(sound.buffers.size(), 2u);

  EXPECT_EQ(sound.Play(), 1);
  EXPECT_EQ(PullLeft(4), Samples(4, 1000));
  sound.Play();
  EXPECT_EQ(PlayingCount(), 2u);
  sound.Play();
  EXPECT_EQ(PlayingCount(), 2u) << "every copy is busy";
  EXPECT_EQ(PullLeft(8), (Samples{2000, 2000, 2000, 2000, 2000, 2000, 1000, 1000}));
  EXPECT_TRUE(sound.IsPlaying());
  PullLeft(4);
  EXPECT_FALSE(sound.IsPlaying());
  sound.Play();
  EXPECT_EQ(PullLeft(2), Samples(2, 1000)) << "a finished copy starts again from the beginning";
}

// After Stop the output is silent at once and the position is back at the start.
TEST_F(SoundTest, StopRewindsSoTheNextPlayStartsFromTheBeginning) {
  const std::vector<std::int16_t> ramp{10, 20, 30, 40, 50, 60};
  TVSound sound;
  ASSERT_EQ(sound.LoadFromMemory(Wave({}, Samples16(ramp)).data(), Wave({}, Samples16(ramp)).size()),
            SoundOk);
  sound.Play();
  EXPECT_EQ(PullLeft(3), (Samples{10, 20, 30}));
  EXPECT_EQ(sound.Stop(), 1);
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(PullLeft(1), Samples{0});
  sound.Play();
  EXPECT_EQ(PullLeft(3), (Samples{10, 20, 30}));
}

// The 3-frame mono ramp wraps after frame 3, and each frame appears in both stereo channels even
// with the pan fully left.
TEST_F(SoundTest, ALoopingSoundPlaysOnUntilStopped) {
  TVSound sound;
  ASSERT_EQ(sound.LoadFromMemory(Wave({}, Samples16({1, 2, 3}))), SoundOk);
  sound.SetLooping(true);
  sound.SetPan(-1.0f);
  sound.Play();
  const Samples stereo = Output().Pull(7);
  EXPECT_EQ(stereo, (Samples{1, 1, 2, 2, 3, 3, 1, 1, 2, 2, 3, 3, 1, 1})) << "the pan is ignored";
  EXPECT_TRUE(sound.IsPlaying());
  sound.Stop();
  EXPECT_FALSE(sound.IsPlaying());
}

// Both looping copies stop when the object is destroyed, so the very next frames are zero.
TEST_F(SoundTest, DeletingASoundSilencesIt) {
  auto sound = std::make_unique<TVSound>();
  ASSERT_EQ(sound->LoadFromMemory(FlatWave(4, 500)), SoundOk);
  sound->SetLooping(true);
  sound->Play();
  sound->Play();
  sound.reset();
  EXPECT_EQ(PullLeft(3), Samples(3, 0));
}

// The loose file's 333 wins over the packed 111 for the same path, while the compressed-only entry
// is still read from the pack. ClosePack keeps the pack from reaching later tests.
TEST_F(SoundTest, ALooseFileIsPreferredToAPackEntryOfTheSamePath) {
  WorkingFolder folder;
  TPackWriter writer;
  ASSERT_TRUE(writer.Add("misc\\click.wav", FlatWave(2, 111), 0));
  ASSERT_TRUE(writer.Add("misc\\packed.wav", FlatWave(2, 222), PackCompressed));
  ASSERT_TRUE(writer.Write("Sound8.dat"));
  std::filesystem::create_directories(folder / "Sound8/misc");
  WriteWholeFile(folder / "Sound8/misc/click.wav", AsString(FlatWave(2, 333)));

  TVSound click;
  click.Load("Sound8\\misc\\click.wav");
  click.Play();
  EXPECT_EQ(PullLeft(2), Samples(2, 333));

  TVSound packed;
  packed.Load("Sound8\\misc\\packed.wav");
  ASSERT_EQ(packed.copyCount, 2);
  packed.Play();
  EXPECT_EQ(PullLeft(2), Samples(2, 222));
  ClosePack();
}

// Load still returns 1, and the fatal line names the path exactly as it was given.
TEST_F(SoundTest, ASoundFoundNowhereIsFatal) {
  WorkingFolder folder;
  DebugOutputCallback = [](int level, TDebugger* line) {
    if (level == 1) FatalLines().push_back(line->line);
  };
  FatalLines().clear();
  TVSound sound;
  EXPECT_EQ(sound.Load("Data\\Sound8\\nowhere.wav"), 1);
  EXPECT_EQ(FatalLines(), Lines{"(Src\\vsound:60) Couldn't load sound: Data\\Sound8\\nowhere.wav"});
  EXPECT_TRUE(sound.buffers.empty());
  sound.Play();
  EXPECT_FALSE(sound.IsPlaying());
}

// The parsed wave is kept with its error so callers can see why no copies were made.
TEST_F(SoundTest, AFileThatIsNotAWaveGivesASilentSound) {
  WorkingFolder folder;
  WriteWholeFile(folder / "noise.wav", "RIFX\x10\0\0\0WAVEjunkjunkjunk");
  TVSound sound;
  EXPECT_EQ(sound.Load("noise.wav"), 1);
  ASSERT_NE(sound.wave, nullptr);
  EXPECT_EQ(sound.wave->error, WaveErrNotWave);
  EXPECT_EQ(sound.copyCount, 0);
  EXPECT_TRUE(sound.buffers.empty());
  sound.Play();
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_EQ(PlayingCount(), 0u);
}

// LoadFromChunk reads from the reader's current chunk, so the reader is stepped to it first.
TEST_F(SoundTest, LoadsTheWaveChunkOfATaggedFile) {
  WorkingFolder folder;
  const Bytes wave = FlatWave(3, 777);
  TTagWriter writer;
  writer.Open("engine.car", CARFILE.GetId());
  writer.WriteRaw(IS_WAVFILE.GetId(), wave.data(), wave.size());
  ASSERT_TRUE(writer.Close());

  TTagReader reader;
  ASSERT_EQ(reader.Open("engine.car", CARFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  reader.Skip();
  ASSERT_TRUE(reader.Next());
  TVSound sound;
  EXPECT_EQ(sound.LoadFromChunk(reader), SoundOk);
  sound.Play();
  EXPECT_EQ(PullLeft(3), Samples(3, 777));
}

// 8-bit samples centre on 0x80 and scale by 256: 0xFF gives 32512 and 0x40 gives -16384. The 22050
// rate is doubled by inserting midpoints, (0+16384)/2=8192 and (32512-16384)/2=8064, and the last
// frame repeats.
TEST_F(SoundTest, EightBitStereoAtAnotherRateIsConverted) {
  const Bytes data{0x80, 0xFF, 0xC0, 0x40};  // two frames of left, right
  TVSound sound;
  ASSERT_EQ(sound.LoadFromMemory(Wave({.channels = 2, .rate = 22050, .bits = 8}, data)), SoundOk);
  sound.Play();
  EXPECT_EQ(Output().Pull(4), (Samples{0, 32512, 8192, 8064, 16384, -16384, 16384, -16384}));
}

// A failed load also drops the two copies made by the earlier successful one.
TEST_F(SoundTest, AFailedCreationLeavesNoCopiesBehind) {
  TVSound sound;
  ASSERT_EQ(sound.LoadFromMemory(FlatWave(4, 100)), SoundOk);
  ASSERT_EQ(sound.buffers.size(), 2u);

  // 24-bit samples: the wave parses, the mixer takes no such buffer.
  EXPECT_EQ(sound.LoadFromMemory(Wave({.bits = 24}, Bytes(12, 0))), SoundCreateFailed);
  EXPECT_EQ(sound.copyCount, 0);
  EXPECT_TRUE(sound.buffers.empty());
  // A block size that does not match the samples.
  EXPECT_EQ(sound.LoadFromMemory(Wave({.align = 3}, Bytes(12, 0))), SoundCreateFailed);
  EXPECT_TRUE(sound.buffers.empty());
  // A null wave fails creation for two copies but reports no memory for zero copies.
  EXPECT_EQ(sound.CreateFromWave(SoundDevice, nullptr, 2), SoundCreateFailed);
  EXPECT_EQ(sound.CreateFromWave(SoundDevice, nullptr, 0), SoundNoMemory);
  sound.Play();
  EXPECT_FALSE(sound.IsPlaying());

  TSoundDevice closed;
  auto* wave = new TWaveFile;
  ASSERT_TRUE(wave->OpenMemory(FlatWave(4, 100)));
  EXPECT_EQ(sound.CreateFromWave(closed, wave, 2), SoundNoDevice);
  EXPECT_TRUE(sound.buffers.empty());
}

// Each copy plays once, so the sixth Play is ignored and the first frame sums to 5×10=50. A
// missing file records WaveErrCannotOpen on the kept wave.
TEST_F(SoundTest, CreatesAnyNumberOfCopies) {
  WorkingFolder folder;
  WriteWholeFile(folder / "tick.wav", AsString(FlatWave(4, 10)));
  TVSound sound;
  ASSERT_EQ(sound.CreateFromFile(SoundDevice, "tick.wav", 5), SoundOk);
  EXPECT_EQ(sound.copyCount, 5);
  for (int i = 0; i < 6; ++i) sound.Play();
  EXPECT_EQ(PlayingCount(), 5u);
  EXPECT_EQ(PullLeft(1), Samples{50});
  EXPECT_EQ(sound.CreateFromFile(SoundDevice, "missing.wav", 2), SoundCreateFailed);
  EXPECT_EQ(sound.wave->error, WaveErrCannotOpen);
  EXPECT_TRUE(sound.buffers.empty());
}

}  // namespace
