// The synthesised sounds: every one read by the game's WAVE reader and
// played by a game sound through the mixer; loops that join without a
// click; and each sound's character measured (length, loudness, pitch
// content), since nobody listens to them in a test.

#include "tools/sampledata/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/resourcer.h"
#include "Src/sounddevice.h"
#include "Src/vsound.h"
#include "Src/wavefile.h"
#include "common/temp_folder.h"
#include "platform/virtualaudio.h"
#include "tools/sampledata/synth.h"
#include "tools/sampledata/wavewriter.h"

namespace {

using sampledata::SoundSpec;

// The sounds made once for the whole program, in a game folder.
class SoundsTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder = new WorkingFolder;
    ASSERT_TRUE(sampledata::MakeSounds("Data"));
  }
  static void TearDownTestSuite() {
    delete folder;
    folder = nullptr;
  }

  // The sound's samples as the game reads them, -1..1.
  static std::vector<float> Read(const SoundSpec& plan) {
    TWaveFile wave;
    EXPECT_TRUE(wave.Open(TResourcer::SoundPath(plan.name))) << plan.name << " error " << wave.error;
    std::vector<std::uint8_t> bytes(wave.BytesLeft());
    EXPECT_EQ(wave.Read(bytes.data(), bytes.size()), bytes.size()) << plan.name;
    std::vector<float> samples;
    for (std::uint8_t b : bytes) samples.push_back((b - 128) / 127.0f);
    return samples;
  }

  static const SoundSpec& Plan(const std::string& name) {
    for (const SoundSpec& plan : sampledata::SoundSpecs())
      if (name == plan.name) return plan;
    ADD_FAILURE() << "no sound " << name;
    return sampledata::SoundSpecs().front();
  }

  static float Seconds(const std::vector<float>& s) { return s.size() / float(sampledata::kSoundRate); }
  static float Rms(const std::vector<float>& s, std::size_t from = 0, std::size_t to = SIZE_MAX) {
    to = std::min(to, s.size());
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += s[i] * s[i];
    return to > from ? float(std::sqrt(sum / (to - from))) : 0.0f;
  }
  // Sign changes a second: high for hiss and bells, low for thuds and hums.
  static float Crossings(const std::vector<float>& s) {
    int n = 0;
    for (std::size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n / Seconds(s);
  }
  // Separate bursts: 5 ms windows whose level jumps to over twice the
  // window before and above a floor.
  static int Bursts(const std::vector<float>& s, float floor) {
    const std::size_t w = sampledata::Frames(0.005f);
    int bursts = 0;
    float previous = 0.0f;
    for (std::size_t i = 0; i + w <= s.size(); i += w) {
      const float level = Rms(s, i, i + w);
      bursts += level > floor && level > 2.0f * previous;
      previous = level;
    }
    return bursts;
  }

  static WorkingFolder* folder;
};

WorkingFolder* SoundsTest::folder = nullptr;

TEST_F(SoundsTest, EveryNamedSoundIsThereOnce) {
  const std::vector<SoundSpec>& plans = sampledata::SoundSpecs();
  EXPECT_EQ(plans.size(), 53u);
  std::map<std::string, int> seen;
  for (const SoundSpec& plan : plans) EXPECT_EQ(++seen[plan.name], 1) << plan.name;
  for (const char* name :
       {"misc\\gamego.wav", "button\\button10.wav", "dialog\\dialog8.wav", "dialog\\dialog9.wav",
        "misc\\footstep1.wav", "music\\loop1.wav", "music\\loop2.wav", "music\\loop4.wav",
        "music\\victory2.wav", "music\\victory3.wav", "misc\\carstart.wav", "engine\\false1.wav",
        "engine\\false2.wav", "ratchet\\ratchet23.wav", "ratchet\\ratchet24.wav", "auction\\bide.wav",
        "Job\\com.wav"})
    EXPECT_EQ(seen[name], 1) << name;
}

TEST_F(SoundsTest, EveryFileIsEightBitMonoPcmForTheGamesReader) {
  for (const SoundSpec& plan : sampledata::SoundSpecs()) {
    TWaveFile wave;
    ASSERT_TRUE(wave.Open(TResourcer::SoundPath(plan.name))) << plan.name << " error " << wave.error;
    ASSERT_NE(wave.format, nullptr) << plan.name;
    EXPECT_EQ(wave.format->formatTag, WaveFormatPcm) << plan.name;
    EXPECT_EQ(wave.format->channels, 1) << plan.name;
    EXPECT_EQ(wave.format->bitsPerSample, 8) << plan.name;
    EXPECT_EQ(wave.format->samplesPerSec, std::uint32_t(sampledata::kSoundRate)) << plan.name;
    EXPECT_EQ(wave.bytesPerSecond, sampledata::kSoundRate) << plan.name;
    EXPECT_EQ(wave.SilenceByte(), 0x80) << plan.name;
    EXPECT_GT(wave.durationMs, 50) << plan.name;
    EXPECT_LT(wave.durationMs, 10000) << plan.name;
  }
}

TEST_F(SoundsTest, AnOddLengthGetsItsPadByte) {
  const std::vector<std::uint8_t> bytes = sampledata::EncodeWave8(22050, {1, 2, 3});
  ASSERT_EQ(bytes.size(), 44u + 4u);
  EXPECT_EQ(bytes[4] | bytes[5] << 8, 4 + 24 + 8 + 3 + 1);
  EXPECT_EQ(bytes[40] | bytes[41] << 8, 3);
  TWaveFile wave;
  ASSERT_TRUE(wave.OpenMemory(bytes));
  EXPECT_EQ(wave.dataSize, 3);
}

TEST_F(SoundsTest, EverySoundPlaysThroughTheGamesSoundObjects) {
  SoundDevice.Release();
  SoundQuality = 2;
  plat::UseVirtualAudioOutput(true);
  for (const SoundSpec& plan : sampledata::SoundSpecs()) {
    TVSound sound;
    ASSERT_EQ(sound.Load(TResourcer::SoundPath(plan.name)), 1) << plan.name;
    ASSERT_EQ(sound.copyCount, 2) << plan.name;
    ASSERT_EQ(sound.buffers.size(), 2u) << plan.name;
    sound.SetLooping(plan.loops);
    sound.Play();
    auto* output = dynamic_cast<plat::VirtualAudioOutput*>(SoundDevice.output.get());
    ASSERT_NE(output, nullptr);
    const std::vector<std::int16_t> mixed = output->Pull(4096);
    EXPECT_GT(*std::max_element(mixed.begin(), mixed.end()), 1000) << plan.name;
    sound.Stop();
  }
  SoundDevice.Release();
  plat::UseVirtualAudioOutput(false);
  SoundQuality = 3;
}

TEST_F(SoundsTest, SoundsAreHeardAndLoopsJoinWithoutAClick) {
  for (const SoundSpec& plan : sampledata::SoundSpecs()) {
    const std::vector<float> s = Read(plan);
    const float peak = std::fabs(
        *std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
    EXPECT_NEAR(peak, 0.9f, 0.02f) << plan.name;
    EXPECT_GT(Rms(s), 0.02f) << plan.name;
    if (!plan.loops) {
      // One-shots start and end near silence.
      EXPECT_LT(std::fabs(s.back()), 0.05f) << plan.name;
      continue;
    }
    // Across the loop point the wave steps no more than it usually does.
    float largest = 0;
    for (std::size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest) << plan.name;
    // Steady sounds keep their level across it; music has its own shape.
    if (std::string(plan.name).rfind("music\\", 0) == 0) continue;
    const std::size_t edge = sampledata::Frames(0.1f);
    EXPECT_NEAR(Rms(s, 0, edge), Rms(s, s.size() - edge), 0.5f * Rms(s)) << plan.name;
  }
}

TEST_F(SoundsTest, EachSoundHasTheCharacterOfWhatItIs) {
  const struct {
    const char* name;
    float minSeconds, maxSeconds;
    float minCrossings, maxCrossings;  // sign changes a second
  } cases[] = {
      {"button\\button10.wav", 0.05f, 0.2f, 1000, 20000}, {"air\\spray.wav", 1.5f, 3.0f, 5000, 20000},
      {"klunk\\klunk13.wav", 0.2f, 0.6f, 0, 3000},        {"misc\\footstep1.wav", 0.15f, 0.4f, 0, 4000},
      {"misc\\carstart.wav", 2.5f, 4.0f, 0, 4000},        {"engine\\false1.wav", 1.5f, 3.0f, 0, 6000},
      {"misc\\cashreg.wav", 0.8f, 2.0f, 1500, 20000},     {"auction\\bid1.wav", 0.3f, 1.5f, 200, 6000},
      {"ambient\\crow1.wav", 0.8f, 2.0f, 800, 6000},      {"misc\\toilet2.wav", 1.5f, 3.0f, 300, 8000},
      {"music\\victory2.wav", 1.5f, 4.0f, 100, 8000},     {"Job\\bepbeep.wav", 0.3f, 1.0f, 1500, 8000},
  };
  for (const auto& c : cases) {
    const std::vector<float> s = Read(Plan(c.name));
    EXPECT_GE(Seconds(s), c.minSeconds) << c.name;
    EXPECT_LE(Seconds(s), c.maxSeconds) << c.name;
    EXPECT_GE(Crossings(s), c.minCrossings) << c.name;
    EXPECT_LE(Crossings(s), c.maxCrossings) << c.name;
  }
}

TEST_F(SoundsTest, TheRatchetClicksAndTheEngineThatCatchesKeepsRunning) {
  // An air ratchet is a train of clicks, more than ten in its run.
  for (const char* name : {"ratchet\\ratchet23.wav", "ratchet\\ratchet24.wav"})
    EXPECT_GE(Bursts(Read(Plan(name)), 0.05f), 10) << name;
  // Footsteps and button presses are one or two hits, not a train.
  EXPECT_LE(Bursts(Read(Plan("misc\\footstep1.wav")), 0.05f), 3);
  // The starting engine idles on to its last half second; the false start
  // dies away and the missing starter is only its clicks.
  const std::vector<float> start = Read(Plan("misc\\carstart.wav"));
  const std::size_t n = start.size();
  EXPECT_GT(Rms(start, n - sampledata::Frames(0.8f), n - sampledata::Frames(0.4f)), 0.05f);
  const std::vector<float> falseStart = Read(Plan("engine\\false1.wav"));
  EXPECT_LT(Rms(falseStart, falseStart.size() - sampledata::Frames(0.2f)), 0.02f);
  const std::vector<float> noStarter = Read(Plan("engine\\false2.wav"));
  EXPECT_LT(Rms(noStarter), 0.08f);
  EXPECT_EQ(Bursts(noStarter, 0.05f), 3);
}

TEST_F(SoundsTest, MusicLoopsAreWholeBarsOfAFewSeconds) {
  const struct {
    const char* name;
    float bpm;
  } loops[] = {{"music\\loop1.wav", 100}, {"music\\loop2.wav", 120}, {"music\\loop4.wav", 110}};
  for (const auto& loop : loops) {
    const SoundSpec& plan = Plan(loop.name);
    EXPECT_TRUE(plan.loops) << loop.name;
    const std::vector<float> s = Read(plan);
    EXPECT_EQ(int(s.size()), sampledata::Frames(4 * 4 * 60.0f / loop.bpm)) << loop.name;
    // The beat is heard: the kick starts every bar.
    const float beat = 60.0f / loop.bpm;
    for (int bar = 0; bar < 4; ++bar) {
      const std::size_t at = sampledata::Frames(bar * 4 * beat);
      EXPECT_GT(Rms(s, at, at + sampledata::Frames(0.05f)), Rms(s) * 0.8f) << loop.name << " bar " << bar;
    }
  }
}

TEST(Synth, NoiseRepeatsFromItsSeedAndStaysInRange) {
  sampledata::Noise a(7), b(7), c(8);
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const float x = a.Unit();
    EXPECT_EQ(x, b.Unit());
    differs |= x != c.Unit();
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(Synth, PcmClipsAndCentresOnSilence) {
  EXPECT_EQ(sampledata::ToPcm8({0.0f, 1.0f, -1.0f, 3.0f, -3.0f}),
            (std::vector<std::uint8_t>{128, 255, 1, 255, 0}));
}

}  // namespace
