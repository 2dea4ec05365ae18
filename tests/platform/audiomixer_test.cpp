/*
 * Tests the software mixer behind a virtual audio output. Buffers the mixer creates are filled
 * with raw PCM and played, and the output is pulled as interleaved 16-bit stereo frames, so exact
 * sample values can be checked. Position, Size and Write offsets count bytes, while volume and pan
 * are in hundredths of a decibel (−600 is −6 dB). The last two tests open outputs through
 * OpenAudioOutput instead of building one directly.
 */
#include "platform/audiomixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/virtualaudio.h"

namespace {

using Samples = std::vector<std::int16_t>;

// Only these three fields are set; any others keep their defaults.
plat::PcmFormat Pcm(int channels, int rate, int bits) {
  plat::PcmFormat f;
  f.channels = channels;
  f.samplesPerSec = rate;
  f.bitsPerSample = bits;
  return f;
}

// 16-bit little-endian bytes of the samples.
std::vector<std::uint8_t> Bytes16(const Samples& samples) {
  // Low byte first. The cast to uint16 keeps the two's-complement bits of negative samples.
  std::vector<std::uint8_t> b;
  for (std::int16_t s : samples) {
    b.push_back(std::uint8_t(std::uint16_t(s) & 0xFF));
    b.push_back(std::uint8_t(std::uint16_t(s) >> 8));
  }
  return b;
}

// A mono 16-bit buffer at the output rate holding the samples.
std::unique_ptr<plat::SoundBuffer> MonoBuffer(plat::AudioMixer& mixer, const Samples& samples) {
  // Two bytes per mono 16-bit sample. A refused Write fails the calling test.
  auto buffer = mixer.CreateBuffer(Pcm(1, plat::OutputRate, 16), samples.size() * 2);
  const auto bytes = Bytes16(samples);
  EXPECT_TRUE(buffer->Write(0, bytes.data(), bytes.size()));
  return buffer;
}

// Pull returns left/right pairs, so even indices are left and odd indices are right.
Samples Left(const Samples& stereo) {
  Samples out;
  for (std::size_t i = 0; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

Samples Right(const Samples& stereo) {
  Samples out;
  for (std::size_t i = 1; i < stereo.size(); i += 2) out.push_back(stereo[i]);
  return out;
}

// mixer refers into output, so it must be declared after output. Each test gets fresh instances of
// both.
class AudioMixerTest : public ::testing::Test {
 protected:
  plat::VirtualAudioOutput output;
  plat::AudioMixer& mixer = output.Mixer();
};

TEST_F(AudioMixerTest, NothingPlayingGivesSilence) {
  auto buffer = MonoBuffer(mixer, {1000, 2000});
  // Pull counts frames: 4 frames give 8 samples. A buffer that was created but never played adds
  // nothing.
  EXPECT_EQ(output.Pull(4), Samples(8, 0));
  EXPECT_EQ(mixer.PlayingCount(), 0u);
}

TEST_F(AudioMixerTest, OneShotPlaysItsSamplesOnBothSidesThenStopsAtTheStart) {
  auto buffer = MonoBuffer(mixer, {100, -200, 300});
  buffer->Play(false);
  const Samples pulled = output.Pull(5);
  EXPECT_EQ(Left(pulled), (Samples{100, -200, 300, 0, 0}));
  EXPECT_EQ(Right(pulled), Left(pulled));
  EXPECT_FALSE(buffer->IsPlaying());
  // A one-shot that reaches its end both stops and rewinds its cursor.
  EXPECT_EQ(buffer->Position(), 0u);
}

TEST_F(AudioMixerTest, LoopingWrapsUntilStopped) {
  auto buffer = MonoBuffer(mixer, {1, 2, 3});
  buffer->Play(true);
  EXPECT_EQ(Left(output.Pull(7)), (Samples{1, 2, 3, 1, 2, 3, 1}));
  EXPECT_TRUE(buffer->IsPlaying());
  // Seven frames over a three-frame loop end one frame into the third pass. At two bytes per
  // frame, that is byte 2.
  EXPECT_EQ(buffer->Position(), 2u);
  buffer->Stop();
  EXPECT_EQ(Left(output.Pull(2)), (Samples{0, 0}));
  EXPECT_EQ(buffer->Position(), 2u) << "stopping keeps the cursor";
}

TEST_F(AudioMixerTest, StopAndRewindStartsAgainFromTheBeginning) {
  auto buffer = MonoBuffer(mixer, {10, 20, 30, 40});
  buffer->Play(false);
  EXPECT_EQ(Left(output.Pull(2)), (Samples{10, 20}));
  buffer->Stop();
  buffer->Play(false);
  // Stop keeps the cursor. Only a finished one-shot or SetPosition moves it back.
  EXPECT_EQ(Left(output.Pull(1)), (Samples{30})) << "play goes on from the cursor";
  buffer->Stop();
  ASSERT_TRUE(buffer->SetPosition(0));
  buffer->Play(false);
  EXPECT_EQ(Left(output.Pull(4)), (Samples{10, 20, 30, 40}));
}

TEST_F(AudioMixerTest, OverlappingDuplicatesAddUp) {
  auto first = MonoBuffer(mixer, {1000, 1000, 1000, 1000});
  auto second = mixer.Duplicate(*first);
  ASSERT_NE(second, nullptr);
  first->Play(false);
  EXPECT_EQ(Left(output.Pull(2)), (Samples{1000, 1000}));
  second->Play(false);
  EXPECT_EQ(mixer.PlayingCount(), 2u);
  // The first copy was two frames into four, so two more of its frames overlap the second copy's
  // start, giving 2000. Then the first copy ends, and the second continues alone.
  EXPECT_EQ(Left(output.Pull(3)), (Samples{2000, 2000, 1000})) << "the second copy plays on its own cursor";
  EXPECT_FALSE(first->IsPlaying());
  EXPECT_TRUE(second->IsPlaying());
}

TEST_F(AudioMixerTest, DuplicatesShareTheSampleData) {
  auto first = MonoBuffer(mixer, {5, 5});
  auto second = mixer.Duplicate(*first);
  const auto bytes = Bytes16({7, 7});
  // Writing through the first buffer changes what its duplicate plays.
  first->Write(0, bytes.data(), bytes.size());
  second->Play(false);
  EXPECT_EQ(Left(output.Pull(2)), (Samples{7, 7}));
}

TEST_F(AudioMixerTest, TheSumIsClippedToSixteenBits) {
  auto a = MonoBuffer(mixer, {30000, -30000});
  auto b = mixer.Duplicate(*a);
  a->Play(false);
  b->Play(false);
  // 30000 + 30000 clips to 32767, and −60000 clips to −32768.
  EXPECT_EQ(Left(output.Pull(2)), (Samples{32767, -32768}));
}

TEST_F(AudioMixerTest, VolumeAttenuatesBothSides) {
  auto buffer = MonoBuffer(mixer, {10000, 10000});
  ASSERT_TRUE(buffer->SetVolume(-600));  // -6 dB: about half
  buffer->Play(true);
  const Samples pulled = output.Pull(1);
  // 10000 × 10^(−600/2000) = 10000 × 0.501 ≈ 5012.
  EXPECT_NEAR(pulled[0], 5012, 2);
  EXPECT_EQ(pulled[1], pulled[0]);
  ASSERT_TRUE(buffer->SetVolume(plat::VolumeMin));
  EXPECT_EQ(output.Pull(1), (Samples{0, 0}));
  // Calls with an out-of-range volume return false and leave the volume as it was.
  EXPECT_FALSE(buffer->SetVolume(1)) << "no amplification";
  EXPECT_FALSE(buffer->SetVolume(-10001));
  EXPECT_EQ(buffer->Volume(), plat::VolumeMin);
}

TEST_F(AudioMixerTest, PanAttenuatesTheOtherSide) {
  auto buffer = MonoBuffer(mixer, {10000, 10000, 10000});
  buffer->Play(true);
  ASSERT_TRUE(buffer->SetPan(-2000));  // towards the left: right at -20 dB
  Samples pulled = output.Pull(1);
  EXPECT_EQ(pulled[0], 10000);
  // Pan −2000 leaves the left side alone and lowers the right by 20 dB: 10000 × 10^(−2000/2000) =
  // 1000.
  EXPECT_NEAR(pulled[1], 1000, 1);
  ASSERT_TRUE(buffer->SetPan(plat::PanRight));
  pulled = output.Pull(1);
  // Full right pan silences the left side.
  EXPECT_EQ(pulled[0], 0);
  EXPECT_EQ(pulled[1], 10000);
  EXPECT_FALSE(buffer->SetPan(10001));
}

TEST_F(AudioMixerTest, VolumeAndPanCarryOverToDuplicates) {
  auto buffer = MonoBuffer(mixer, {8000});
  buffer->SetVolume(-600);
  buffer->SetPan(plat::PanLeft);
  auto copy = mixer.Duplicate(*buffer);
  EXPECT_EQ(copy->Volume(), -600);
  EXPECT_EQ(copy->Pan(), plat::PanLeft);
  copy->Play(false);
  const Samples pulled = output.Pull(1);
  // −6 dB on 8000 gives about 4010, and the copied left pan silences the right side.
  EXPECT_NEAR(pulled[0], 4010, 2);
  EXPECT_EQ(pulled[1], 0);
}

TEST_F(AudioMixerTest, StereoKeepsItsSides) {
  auto buffer = mixer.CreateBuffer(Pcm(2, plat::OutputRate, 16), 8);
  const auto bytes = Bytes16({100, -100, 200, -200});
  buffer->Write(0, bytes.data(), bytes.size());
  buffer->Play(false);
  // Stereo frames pass through side by side; pan does not mix one side into the other.
  EXPECT_EQ(output.Pull(2), (Samples{100, -100, 200, -200}));
}

TEST_F(AudioMixerTest, EightBitSamplesAreUnsignedAroundTheMiddle) {
  auto buffer = mixer.CreateBuffer(Pcm(1, plat::OutputRate, 8), 3);
  const std::uint8_t bytes[] = {0x80, 0xFF, 0x00};
  buffer->Write(0, bytes, 3);
  buffer->Play(false);
  // Each 8-bit byte minus 128, shifted up by eight bits: 0x80 gives 0, 0xFF gives 127 × 256 and
  // 0x00 gives −128 × 256.
  EXPECT_EQ(Left(output.Pull(3)), (Samples{0, 127 * 256, -128 * 256}));
}

TEST_F(AudioMixerTest, ANewBufferIsSilentInItsOwnFormat) {
  auto eight = mixer.CreateBuffer(Pcm(1, plat::OutputRate, 8), 4);
  eight->Play(false);
  // Zeros come out, so a new 8-bit buffer starts at the unsigned midpoint. Byte 0 would play as
  // −32768.
  EXPECT_EQ(output.Pull(4), Samples(8, 0));
}

TEST_F(AudioMixerTest, HalfTheRatePlaysEachFrameTwiceWithTheMiddleBetween) {
  auto buffer = mixer.CreateBuffer(Pcm(1, plat::OutputRate / 2, 16), 6);
  const auto bytes = Bytes16({0, 1000, 2000});
  buffer->Write(0, bytes.data(), bytes.size());
  buffer->Play(false);
  // Each source frame spans two output frames, and the frame between two source frames is halfway
  // between them. The last source frame has no successor, so it repeats. Silence follows the end.
  EXPECT_EQ(Left(output.Pull(7)), (Samples{0, 500, 1000, 1500, 2000, 2000, 0}));
}

TEST_F(AudioMixerTest, FrequencyChangesTheSpeed) {
  auto buffer = MonoBuffer(mixer, {1, 2, 3, 4, 5, 6});
  ASSERT_TRUE(buffer->SetFrequency(plat::OutputRate * 2));
  EXPECT_EQ(buffer->Frequency(), plat::OutputRate * 2);
  buffer->Play(false);
  // At twice the output rate every other frame is skipped: 1, 3, 5, then silence.
  EXPECT_EQ(Left(output.Pull(4)), (Samples{1, 3, 5, 0}));
  // A frequency of 99 is refused. FrequencyOriginal reverts to the buffer's own rate, which here
  // is the output rate.
  EXPECT_FALSE(buffer->SetFrequency(99));
  ASSERT_TRUE(buffer->SetFrequency(plat::FrequencyOriginal));
  EXPECT_EQ(buffer->Frequency(), plat::OutputRate);
}

TEST_F(AudioMixerTest, RingWritesWrapAtTheEnd) {
  auto buffer = MonoBuffer(mixer, {0, 0, 0, 0});
  const auto bytes = Bytes16({7, 8, 9});
  // In an 8-byte ring, sample 7 lands at bytes 6–7, and 8 and 9 wrap to bytes 0–3. Playback
  // therefore reads 8, 9, the untouched 0, then 7.
  ASSERT_TRUE(buffer->Write(6, bytes.data(), bytes.size()));
  // Offset 8 equals the size, so it lies outside the ring. A 10-byte write exceeds the 8-byte
  // ring.
  EXPECT_FALSE(buffer->Write(8, bytes.data(), 2)) << "offset outside";
  EXPECT_FALSE(buffer->Write(0, Bytes16({1, 2, 3, 4, 5}).data(), 10)) << "more than the ring";
  buffer->Play(false);
  EXPECT_EQ(Left(output.Pull(4)), (Samples{8, 9, 0, 7}));
}

TEST_F(AudioMixerTest, UnplayableFormatsAndEmptySizesAreRefused) {
  // The refused cases are three channels, 24-bit samples, a rate of 50, and a single byte that is
  // less than one 16-bit frame.
  EXPECT_EQ(mixer.CreateBuffer(Pcm(3, 44100, 16), 12), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(Pcm(1, 44100, 24), 12), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(Pcm(1, 50, 16), 12), nullptr);
  EXPECT_EQ(mixer.CreateBuffer(Pcm(1, 44100, 16), 1), nullptr) << "no whole frame";
  auto odd = mixer.CreateBuffer(Pcm(2, 44100, 16), 9);
  ASSERT_NE(odd, nullptr);
  // Stereo 16-bit frames are 4 bytes, so 9 bytes round down to 8.
  EXPECT_EQ(odd->Size(), 8u) << "whole frames only";
}

TEST_F(AudioMixerTest, ADuplicateOfAnotherMixersBufferIsRefused) {
  plat::VirtualAudioOutput other;
  auto foreign = other.Mixer().CreateBuffer(Pcm(1, 44100, 16), 2);
  // Only buffers from the same mixer can be duplicated.
  EXPECT_EQ(mixer.Duplicate(*foreign), nullptr);
}

TEST_F(AudioMixerTest, ADeletedBufferLeavesTheMix) {
  auto buffer = MonoBuffer(mixer, {500, 500});
  buffer->Play(true);
  // Destroying a playing buffer takes it out of the mix at once.
  buffer.reset();
  EXPECT_EQ(output.Pull(2), Samples(4, 0));
}

TEST(AudioOutput, VirtualOutputsOnRequest) {
  // The switch is global, so it is turned off right after opening to keep later tests on the real
  // driver.
  plat::UseVirtualAudioOutput(true);
  std::string why;
  auto output = plat::OpenAudioOutput(&why);
  plat::UseVirtualAudioOutput(false);
  ASSERT_NE(output, nullptr);
  EXPECT_NE(dynamic_cast<plat::VirtualAudioOutput*>(output.get()), nullptr);
  // The virtual mixer's OutputRate() matches the constant plat::OutputRate.
  EXPECT_EQ(output->Mixer().OutputRate(), plat::OutputRate);
}

TEST(AudioOutput, TheDummyDriverOpensAndMixesOnItsOwnThread) {
  // The tests run with SDL_AUDIODRIVER=dummy.
  std::string why;
  auto output = plat::OpenAudioOutput(&why);
  ASSERT_NE(output, nullptr) << why;
  EXPECT_EQ(dynamic_cast<plat::VirtualAudioOutput*>(output.get()), nullptr);
  auto buffer = output->Mixer().CreateBuffer(Pcm(1, 44100, 16), 64);
  buffer->Play(false);
  // The device's thread plays the short sound to its end.
  while (buffer->IsPlaying()) std::this_thread::yield();
  buffer->Play(true);
  // The output is destroyed while a looping buffer still plays, and the buffer must stay usable
  // afterwards.
  output.reset();
  buffer->Stop();
  EXPECT_FALSE(buffer->IsPlaying()) << "buffers outlive their output";
}

}  // namespace
