/*
 * Each test writes a wave file, opens it as a stream on the opened sound device and pulls the left
 * channel as the audio side would. It moves the virtual clock and fires the refill timer by hand
 * after each stretch of playback. The stream primes a ring of up to 2000 ms and each refill
 * rewrites what was played; once the file's data is used up, the refills write silence. The game
 * thread's Update stops the timer after the duration. The last test runs a real timer thread
 * against a game thread and an audio thread instead.
 */
#include "Src/streamsound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Src/sound_fixture.h"
#include "Src/vsound.h"
#include "common/temp_folder.h"
#include "platform/clock.h"
#include "platform/periodictimer.h"

namespace {

using namespace wavetest;

// Mono 16-bit at the output's rate: 44.1 frames a millisecond.
constexpr std::size_t FramesPerMs = 441;  // per 10 ms
// Frames(250) = 250 * 441 / 10 = 11025; Frames(2000) = 88200, the frames a 2000 ms ring holds.
std::size_t Frames(int ms) { return std::size_t(ms) * FramesPerMs / 10; }

class StreamSoundTest : public SoundTest {
 protected:
  // The virtual clock starts at 5000 ms and timers fire only when a test calls FireVirtualTimers,
  // so every refill happens at a known point.
  void SetUp() override {
    SoundTest::SetUp();
    plat::UseVirtualClock(5000);
    plat::UseVirtualTimers(true);
    // Opens the device as the game's first sound does.
    TVSound first;
  }
  // Undone in the reverse order of SetUp, so later tests get the real clock and timers back.
  void TearDown() override {
    plat::UseVirtualTimers(false);
    plat::UseRealClock();
    SoundTest::TearDown();
  }

  // Writes a file of the samples and opens it as a stream.
  void CreateStream(const std::vector<std::int16_t>& samples, const Format& format = {}) {
    WriteWholeFile(folder / "long.wav", AsString(Wave(format, Samples16(samples))));
    ASSERT_TRUE(stream.Create(&SoundDevice, "long.wav"));
  }

  // Plays for ms milliseconds, then the timer fires.
  Samples Period(int ms) {
    // The pull comes before the timer fires, so each refill writes over the part of the ring just
    // played.
    const Samples left = PullLeft(Frames(ms));
    plat::AdvanceClock(std::uint32_t(ms));
    plat::FireVirtualTimers();
    return left;
  }

  WorkingFolder folder;
  TStreamSound stream;
};

TEST_F(StreamSoundTest, PlaysTheFileThenSilenceAndStopsAfterItsDuration) {
  const std::vector<std::int16_t> file = Ramp(Frames(3000));
  CreateStream(file);
  // The file is longer than the ring, so bufferBytes is 88200 frames of two bytes = 176400, and
  // only that much was read.
  EXPECT_EQ(stream.durationMs, 3000);
  EXPECT_EQ(stream.bufferBytes, Frames(2000) * 2);
  EXPECT_EQ(stream.wave->bytesRead, int(stream.bufferBytes)) << "primed with the first 2000 ms";

  stream.Play();
  ASSERT_TRUE(stream.IsPlaying());
  Samples pulled;
  // Twelve periods of 250 ms cover the 3000 ms exactly.
  for (int t = 250; t <= 3000; t += 250) {
    const Samples part = Period(250);
    pulled.insert(pulled.end(), part.begin(), part.end());
  }
  EXPECT_EQ(pulled, Samples(file.begin(), file.end()));
  EXPECT_TRUE(stream.HasEnded()) << "the 3000 ms have passed";
  EXPECT_FALSE(stream.buffer->IsPlaying());
  EXPECT_EQ(PullLeft(Frames(500)), Samples(Frames(500), 0));

  // The refill stops the buffer, but the timer stays until Update on the game thread tears it
  // down; after that HasEnded reads false again.
  EXPECT_TRUE(stream.IsPlaying()) << "the timer is the game thread's to stop";
  stream.Update();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_FALSE(stream.HasEnded());
  EXPECT_EQ(stream.timer, nullptr);
  EXPECT_EQ(plat::FireVirtualTimers(), 0);
}

TEST_F(StreamSoundTest, RefillsWriteSilenceOnceTheDataIsUsedUp) {
  // 8-bit: silence is 0x80, which mixes to 0.
  std::vector<std::uint8_t> bytes(Frames(2500));
  // Bytes run from 0x81 to 0xE4 and are never 0x80, so silence written too early would show as a
  // 0.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = std::uint8_t(0x81 + i % 100);
  WriteWholeFile(folder / "eight.wav", AsString(Wave({.bits = 8}, bytes)));
  ASSERT_TRUE(stream.Create(&SoundDevice, "eight.wav"));
  stream.Play();
  Samples pulled;
  for (int t = 0; t < 3000; t += 250) {
    const Samples part = Period(250);
    pulled.insert(pulled.end(), part.begin(), part.end());
  }
  // The file holds 2500 ms (110250 frames), so the last 500 ms must be silence, and each byte b
  // mixes to (b - 128) * 256.
  ASSERT_EQ(pulled.size(), Frames(3000));
  for (std::size_t i = 0; i < bytes.size(); ++i) ASSERT_EQ(pulled[i], (bytes[i] - 128) * 256) << i;
  for (std::size_t i = bytes.size(); i < pulled.size(); ++i) ASSERT_EQ(pulled[i], 0) << i;
}

TEST_F(StreamSoundTest, AFileShorterThanTheRingIsWrittenWholeByThePriming) {
  const std::vector<std::int16_t> file = Ramp(Frames(500));
  CreateStream(file);
  // The ring shrinks to the file, 22050 frames or 44100 bytes; the priming reads it all and the
  // write position comes back to the ring's start.
  EXPECT_EQ(stream.bufferBytes, file.size() * 2);
  EXPECT_EQ(stream.wave->BytesLeft(), 0u);
  EXPECT_EQ(stream.writePos, 0u);
  stream.Play();
  EXPECT_EQ(Period(250), Samples(file.begin(), file.begin() + std::ptrdiff_t(Frames(250))));
  EXPECT_EQ(Period(250), Samples(file.begin() + std::ptrdiff_t(Frames(250)), file.end()));
  EXPECT_EQ(Period(250), Samples(Frames(250), 0)) << "the ring was refilled with silence";
}

TEST_F(StreamSoundTest, ARefillThatWrapsWritesBothEnds) {
  const std::vector<std::int16_t> file = Ramp(Frames(4000));
  CreateStream(file);
  stream.Play();
  // The ring is 88200 frames. After 60000 frames are pulled, the refill writes up to byte 120000.
  // After 40000 more, play is at frame 100000 - 88200 = 11800, so the refill writes bytes 120000
  // to 176400 and then 0 to 23600.
  const std::size_t ring = stream.bufferBytes / 2;
  Samples pulled = PullLeft(60000);
  plat::FireVirtualTimers();
  EXPECT_EQ(stream.writePos, 120000u);
  const Samples more = PullLeft(40000);
  pulled.insert(pulled.end(), more.begin(), more.end());
  plat::FireVirtualTimers();
  EXPECT_EQ(stream.writePos, (100000 - ring) * 2) << "the write ends in the first part of the ring";
  EXPECT_EQ(stream.writePos, stream.buffer->Position());
  // Frames(4000) is 176400, so this pulls the last 76400 frames and the whole file comes out in
  // order across both wraps.
  const Samples rest = PullLeft(Frames(4000) - 100000);
  pulled.insert(pulled.end(), rest.begin(), rest.end());
  EXPECT_EQ(pulled, Samples(file.begin(), file.begin() + std::ptrdiff_t(pulled.size())));
}

TEST_F(StreamSoundTest, PlayWhilePlayingStartsAgainFromTheBeginning) {
  const std::vector<std::int16_t> file = Ramp(Frames(3000));
  CreateStream(file);
  stream.Play();
  Period(250);
  Period(250);
  // Play on a running stream rewinds it, and the old timer is not left beside the new one.
  stream.Play();
  EXPECT_EQ(plat::FireVirtualTimers(), 1) << "one timer";
  EXPECT_EQ(PullLeft(Frames(250)), Samples(file.begin(), file.begin() + std::ptrdiff_t(Frames(250))));
}

TEST_F(StreamSoundTest, StopEndsTheTimerAndTheSound) {
  CreateStream(Ramp(Frames(3000)));
  stream.Play();
  Period(250);
  stream.Stop();
  EXPECT_FALSE(stream.IsPlaying());
  EXPECT_EQ(plat::FireVirtualTimers(), 0);
  EXPECT_EQ(PullLeft(10), Samples(10, 0));
  // Release drops the buffer and the wave, so a later Play has nothing to start.
  EXPECT_TRUE(stream.Release());
  EXPECT_EQ(stream.buffer, nullptr);
  EXPECT_EQ(stream.wave, nullptr);
  stream.Play();
  EXPECT_FALSE(stream.IsPlaying()) << "nothing to play after the release";
}

TEST_F(StreamSoundTest, CreateRefusesWhatItCannotPlay) {
  EXPECT_FALSE(stream.Create(&SoundDevice, nullptr));
  EXPECT_FALSE(stream.Create(nullptr, "long.wav"));
  EXPECT_FALSE(stream.Create(&SoundDevice, "missing.wav"));
  WriteWholeFile(folder / "empty.wav", AsString(Wave({}, {})));
  EXPECT_FALSE(stream.Create(&SoundDevice, "empty.wav"));
  struct Unplayable {
    const char* name;
    Format format;
  };
  for (const Unplayable& c :
       {Unplayable{"12-bit samples", {.bits = 12}},
        Unplayable{"no channels, a block size of 0", {.channels = 0, .bits = 4, .avgBytes = 22050}},
        Unplayable{"no channels", {.channels = 0, .bits = 16, .align = 2}},
        Unplayable{"4-bit mono, a block size of 0", {.channels = 1, .bits = 4, .avgBytes = 22050}},
        Unplayable{"a block size that is not the samples'", {.bits = 16, .align = 3}}}) {
    // Each format goes in a 64-byte file of zeros; a refused Create leaves no buffer behind.
    WriteWholeFile(folder / "odd.wav", AsString(Wave(c.format, Bytes(64, 0))));
    EXPECT_FALSE(stream.Create(&SoundDevice, "odd.wav")) << c.name;
    EXPECT_EQ(stream.buffer, nullptr) << c.name;
  }
  // A device that was never opened is refused even for a playable file, which the opened device
  // then accepts.
  TSoundDevice closed;
  WriteWholeFile(folder / "fine.wav", AsString(FlatWave(100, 1)));
  EXPECT_FALSE(stream.Create(&closed, "fine.wav"));
  EXPECT_TRUE(stream.Create(&SoundDevice, "fine.wav"));
}

// The refill on a real timer thread while the game's thread starts and stops
// the stream and an audio thread pulls: every sample that comes out is the
// file's or silence. Run under ThreadSanitizer to check the threads apart.
TEST_F(StreamSoundTest, RealTimerRefillsNeverRaceTheGameThread) {
  plat::UseVirtualTimers(false);
  plat::UseRealClock();
  CreateStream(std::vector<std::int16_t>(Frames(300), 1234));
  // bufferMs and periodMs are set between Release and Create, so the new stream gets a 40 ms ring
  // refilled every millisecond.
  stream.Release();
  stream.bufferMs = 40;
  stream.periodMs = 1;
  ASSERT_TRUE(stream.Create(&SoundDevice, "long.wav"));

  std::atomic<bool> done{false};
  std::atomic<bool> foreign{false};
  // Every sample of the file is 1234, so any value other than 1234 or the 0 of silence means a
  // refill and a pull overlapped.
  std::thread audio([&] {
    while (!done) {
      for (std::int16_t s : PullLeft(64))
        if (s != 0 && s != 1234) foreign = true;
      std::this_thread::yield();
    }
  });
  // Each of 200 rounds restarts the stream and calls Update 20 times; every third round also stops
  // it, so Play meets both running and stopped streams.
  for (int i = 0; i < 200; ++i) {
    stream.Play();
    for (int k = 0; k < 20; ++k) {
      stream.Update();
      std::this_thread::yield();
    }
    if (i % 3 == 0) stream.Stop();
  }
  // Released while the audio thread is still pulling.
  stream.Release();
  done = true;
  audio.join();
  EXPECT_FALSE(foreign);
  EXPECT_FALSE(stream.IsPlaying());
}

}  // namespace
