/*
 * Mixes PCM sound buffers in software into interleaved 16-bit stereo. Each SoundBuffer holds its
 * mixer through a shared_ptr, is added to the mixer's list of raw pointers when created and
 * removes itself in its destructor, and reads and writes its fields under the mixer's single lock,
 * which Mix also holds. Mix zeroes a 32-bit stereo accumulator, lets each playing buffer add its
 * resampled, gain-scaled frames, and clamps the sums to 16 bits. A buffer's position is a 32.32
 * fixed-point frame cursor advanced by its rate over the output rate.
 */
#include "platform/audiomixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

// Unity gain is 1.0 in Q15: a sample times the gain, shifted right by GainShift, keeps its
// amplitude.
constexpr std::int32_t UnityGain = 32768;
constexpr int GainShift = 15;
// Interpolation uses only the top 16 of the cursor's 32 fraction bits.
constexpr int FractionBits = 16;

// Amplitude of an attenuation in hundredths of a decibel; the bottom of the
// range is silence.
std::int32_t Gain(int hundredthsDb) {
  // Amplitude is 10^(dB/20), and with hundredths of a decibel the exponent is the value over 2000.
  // Example: -600 gives 10^-0.3, about 0.501, times 32768, about 16423.
  if (hundredthsDb <= VolumeMin) return 0;
  if (hundredthsDb >= 0) return UnityGain;
  return static_cast<std::int32_t>(std::lround(std::pow(10.0, hundredthsDb / 2000.0) * UnityGain));
}

template <int Bits>
std::int32_t Sample(const std::uint8_t* p) {
  if constexpr (Bits == 8) {
    // 8-bit PCM is unsigned around 128; recentring and scaling by 256 puts it on the 16-bit scale,
    // so 0 becomes -32768 and 255 becomes 32512.
    return (std::int32_t(p[0]) - 128) * 256;
  } else {
    // 16-bit PCM is signed little-endian; the bytes are assembled explicitly, so the host's byte
    // order does not matter.
    return std::int16_t(std::uint16_t(p[0] | (p[1] << 8)));
  }
}

struct Frame {
  std::int32_t left;
  std::int32_t right;
};

template <int Bits, int Channels>
Frame ReadFrame(const std::uint8_t* data, std::size_t index) {
  constexpr std::size_t bytes = Bits / 8;
  // A frame holds one sample per channel; a mono frame feeds the same sample to both sides.
  const std::uint8_t* p = data + index * bytes * Channels;
  const std::int32_t left = Sample<Bits>(p);
  if constexpr (Channels == 1) {
    return {left, left};
  } else {
    return {left, Sample<Bits>(p + bytes)};
  }
}

// Mixes frames of one buffer from its cursor on; gives the cursor after the
// last frame mixed and whether the buffer ran off its end (only when not
// looping).
template <int Bits, int Channels>
bool MixFrames(const std::uint8_t* data, std::size_t frameCount, bool looping, std::uint64_t& cursor,
               std::uint64_t step, std::int32_t gainLeft, std::int32_t gainRight, std::int32_t* out,
               std::size_t frames) {
  // The cursor holds the frame index in its upper 32 bits and the fraction in its lower 32; end is
  // frameCount in the same form.
  const std::uint64_t end = std::uint64_t(frameCount) << 32;
  for (std::size_t i = 0; i < frames; ++i) {
    const std::size_t index = std::size_t(cursor >> 32);
    std::size_t next = index + 1;
    // Past the last frame the interpolation partner wraps to frame 0 when looping, otherwise it is
    // the last frame again.
    if (next >= frameCount) next = looping ? 0 : index;
    // Example: a cursor a quarter past a frame has lower bits 0x40000000, giving fraction 0x4000,
    // so s is a + (b - a) * 16384 / 65536, a quarter of the way to b.
    const std::int32_t fraction = std::int32_t((cursor >> (32 - FractionBits)) & 0xFFFF);
    const Frame a = ReadFrame<Bits, Channels>(data, index);
    Frame s = a;
    if (fraction != 0) {
      const Frame b = ReadFrame<Bits, Channels>(data, next);
      s.left += std::int32_t((std::int64_t(b.left - a.left) * fraction) >> FractionBits);
      s.right += std::int32_t((std::int64_t(b.right - a.right) * fraction) >> FractionBits);
    }
    // Sums go into the 32-bit accumulator unclamped; clamping happens once in Mix, after every
    // buffer has added in.
    out[2 * i] += (s.left * gainLeft) >> GainShift;
    out[2 * i + 1] += (s.right * gainRight) >> GainShift;
    cursor += step;
    if (cursor >= end) {
      if (!looping) return true;
      // Taking the cursor modulo end keeps the fractional overshoot, so a loop does not drift.
      cursor %= end;
    }
  }
  return false;
}

using MixFunction = bool (*)(const std::uint8_t*, std::size_t, bool, std::uint64_t&, std::uint64_t,
                             std::int32_t, std::int32_t, std::int32_t*, std::size_t);

MixFunction MixerFor(const PcmFormat& format) {
  // Only 8 bits picks the 8-bit reader and only mono the mono one; buffers made by CreateBuffer
  // have passed IsPlayable.
  if (format.bitsPerSample == 8) return format.channels == 1 ? MixFrames<8, 1> : MixFrames<8, 2>;
  return format.channels == 1 ? MixFrames<16, 1> : MixFrames<16, 2>;
}

}  // namespace

bool PcmFormat::IsPlayable() const {
  return (channels == 1 || channels == 2) && (bitsPerSample == 8 || bitsPerSample == 16) &&
         samplesPerSec >= FrequencyMin && samplesPerSec <= FrequencyMax;
}

SoundBuffer::SoundBuffer(std::shared_ptr<AudioMixer> owner, const PcmFormat& pcm,
                         std::shared_ptr<std::vector<std::uint8_t>> samples)
    : mixer(std::move(owner)), format(pcm), data(std::move(samples)) {
  // Bytes beyond the last whole block are left out of frameCount and never played.
  frameCount = data->size() / std::size_t(format.BlockAlign());
}

SoundBuffer::~SoundBuffer() {
  // Unregistering under the lock means Mix never walks a pointer to a destroyed buffer.
  std::lock_guard<std::mutex> guard(mixer->lock);
  auto& list = mixer->buffers;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::size_t SoundBuffer::Size() const { return data->size(); }

bool SoundBuffer::Write(std::size_t offset, const void* bytes, std::size_t n) {
  std::lock_guard<std::mutex> guard(mixer->lock);
  std::vector<std::uint8_t>& d = *data;
  // Writes wrap round: a 100-byte buffer with offset 90 and n 30 takes 10 bytes at 90 to 99 and 20
  // at 0 to 19.
  if (n > d.size() || offset >= d.size()) return false;
  const std::size_t first = std::min(n, d.size() - offset);
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  std::memcpy(d.data() + offset, from, first);
  std::memcpy(d.data(), from + first, n - first);
  return true;
}

void SoundBuffer::Play(bool loop) {
  std::lock_guard<std::mutex> guard(mixer->lock);
  playing = true;
  looping = loop;
}

void SoundBuffer::Stop() {
  std::lock_guard<std::mutex> guard(mixer->lock);
  playing = false;
}

bool SoundBuffer::IsPlaying() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  return playing;
}

bool SoundBuffer::IsLooping() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  return looping;
}

std::size_t SoundBuffer::Position() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  // The fraction is dropped, so this is the byte offset of the frame under the cursor.
  return std::size_t(cursor >> 32) * std::size_t(format.BlockAlign());
}

bool SoundBuffer::SetPosition(std::size_t offset) {
  std::lock_guard<std::mutex> guard(mixer->lock);
  const std::size_t frame = offset / std::size_t(format.BlockAlign());
  if (offset > data->size() || frame > frameCount) return false;
  // An offset inside a frame rounds down to its start; an offset at the very end rewinds to frame
  // 0.
  cursor = frame >= frameCount ? 0 : std::uint64_t(frame) << 32;
  return true;
}

bool SoundBuffer::SetVolume(int hundredthsDb) {
  if (hundredthsDb < VolumeMin || hundredthsDb > VolumeMax) return false;
  std::lock_guard<std::mutex> guard(mixer->lock);
  volume = hundredthsDb;
  UpdateGains();
  return true;
}

int SoundBuffer::Volume() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  return volume;
}

bool SoundBuffer::SetPan(int hundredthsDb) {
  if (hundredthsDb < PanLeft || hundredthsDb > PanRight) return false;
  std::lock_guard<std::mutex> guard(mixer->lock);
  pan = hundredthsDb;
  UpdateGains();
  return true;
}

int SoundBuffer::Pan() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  return pan;
}

bool SoundBuffer::SetFrequency(int samplesPerSec) {
  // FrequencyOriginal is accepted as it stands and means the format's own rate.
  if (samplesPerSec != FrequencyOriginal && (samplesPerSec < FrequencyMin || samplesPerSec > FrequencyMax))
    return false;
  std::lock_guard<std::mutex> guard(mixer->lock);
  frequency = samplesPerSec;
  return true;
}

int SoundBuffer::Frequency() const {
  std::lock_guard<std::mutex> guard(mixer->lock);
  return frequency == FrequencyOriginal ? format.samplesPerSec : frequency;
}

void SoundBuffer::UpdateGains() {
  // Pan lowers only the opposite side: volume -200 with pan 300 gives left -500 and right -200
  // hundredths of a decibel.
  gainLeft = Gain(volume - std::max(pan, 0));
  gainRight = Gain(volume - std::max(-pan, 0));
}

void SoundBuffer::MixInto(std::int32_t* out, std::size_t frames, int outputRate) {
  // Called by Mix with the mixer's lock held.
  if (!playing || frameCount == 0) return;
  const int rate = frequency == FrequencyOriginal ? format.samplesPerSec : frequency;
  // Step is the source rate over the output rate in 32.32: 22050 into 44100 gives 0x80000000, half
  // a frame per output frame.
  const std::uint64_t step = (std::uint64_t(rate) << 32) / std::uint64_t(outputRate);
  if (MixerFor(format)(data->data(), frameCount, looping, cursor, step, gainLeft, gainRight, out, frames)) {
    playing = false;
    // A one-shot buffer that ran off its end stops and rewinds, so a later Play starts from the
    // beginning.
    cursor = 0;
  }
}

std::shared_ptr<AudioMixer> AudioMixer::Create(int outputRate) {
  // Held by shared_ptr because each buffer takes shared_from_this, keeping the mixer alive as long
  // as any buffer is.
  return std::shared_ptr<AudioMixer>(new AudioMixer(outputRate));
}

std::unique_ptr<SoundBuffer> AudioMixer::CreateBuffer(const PcmFormat& format, std::size_t bytes) {
  if (!format.IsPlayable()) return nullptr;
  const std::size_t frames = bytes / std::size_t(format.BlockAlign());
  if (frames == 0) return nullptr;
  auto data = std::make_shared<std::vector<std::uint8_t>>(frames * std::size_t(format.BlockAlign()),
                                                          format.bitsPerSample == 8 ? 0x80 : 0);
  std::unique_ptr<SoundBuffer> buffer(new SoundBuffer(shared_from_this(), format, std::move(data)));
  std::lock_guard<std::mutex> guard(lock);
  buffers.push_back(buffer.get());
  return buffer;
}

std::unique_ptr<SoundBuffer> AudioMixer::Duplicate(const SoundBuffer& source) {
  // The copy shares the source's sample bytes, so a Write to either is heard in both, but keeps
  // its own cursor and play state.
  if (source.mixer.get() != this) return nullptr;
  std::unique_ptr<SoundBuffer> copy(new SoundBuffer(shared_from_this(), source.format, source.data));
  std::lock_guard<std::mutex> guard(lock);
  copy->volume = source.volume;
  copy->pan = source.pan;
  copy->frequency = source.frequency;
  copy->UpdateGains();
  buffers.push_back(copy.get());
  return copy;
}

void AudioMixer::Mix(std::int16_t* out, std::size_t frames) {
  std::lock_guard<std::mutex> guard(lock);
  // Resized and zeroed on every call, since each buffer only adds into it.
  accumulator.assign(frames * 2, 0);
  for (SoundBuffer* buffer : buffers) buffer->MixInto(accumulator.data(), frames, outputRate);
  for (std::size_t i = 0; i < frames * 2; ++i)
    out[i] = std::int16_t(std::clamp<std::int32_t>(accumulator[i], -32768, 32767));
}

std::size_t AudioMixer::PlayingCount() const {
  std::lock_guard<std::mutex> guard(lock);
  return std::size_t(
      std::count_if(buffers.begin(), buffers.end(), [](const SoundBuffer* b) { return b->playing; }));
}

}  // namespace plat
