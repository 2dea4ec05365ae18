#pragma once
// The sound mixer that stands in for the sound card's hardware buffers: sound
// buffers hold PCM data in their own format, play once or looped from a play
// cursor, and are added together into the output's 16-bit stereo frames at
// the output's rate, each with its volume, pan and playback frequency.
//
// Duplicates share the sample data of the buffer they were made from but play
// on their own, so one sound can play several times at once.
//
// Every operation is safe from any thread: the output's audio thread mixes
// while the game starts and stops buffers and the streaming refill writes
// into its ring buffer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

// Interleaved PCM: 8-bit samples are unsigned, 16-bit samples signed
// little-endian.
struct PcmFormat {
  int channels = 0;
  int samplesPerSec = 0;
  int bitsPerSample = 0;

  int BlockAlign() const { return channels * bitsPerSample / 8; }
  // 1 or 2 channels of 8 or 16 bits at FrequencyMin to FrequencyMax.
  bool IsPlayable() const;
};

// Volume and pan in hundredths of a decibel: the volume attenuates both
// sides (VolumeMin is silence), a negative pan the right side and a positive
// pan the left side.
inline constexpr int VolumeMax = 0;
inline constexpr int VolumeMin = -10000;
inline constexpr int PanLeft = -10000;
inline constexpr int PanCenter = 0;
inline constexpr int PanRight = 10000;
// Playback frequencies in samples per second; FrequencyOriginal plays at the
// buffer's own rate.
inline constexpr int FrequencyOriginal = 0;
inline constexpr int FrequencyMin = 100;
inline constexpr int FrequencyMax = 200000;

class AudioMixer;

class SoundBuffer {
 public:
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  // Leaves the mixer; the sample data goes with the last buffer sharing it.
  ~SoundBuffer();

  const PcmFormat& Format() const { return format; }
  std::size_t Size() const;

  // Copies n bytes in from offset on, carrying on at the start when the end
  // is reached (a ring). False, writing nothing, when n exceeds the size or
  // the offset lies outside.
  bool Write(std::size_t offset, const void* bytes, std::size_t n);

  // Plays from the play cursor. A buffer played once stops at its end and its
  // cursor goes back to the start.
  void Play(bool looping);
  // Stops where it is; the cursor stays.
  void Stop();
  bool IsPlaying() const;
  bool IsLooping() const;

  // The play cursor in bytes, on a frame boundary.
  std::size_t Position() const;
  // False for an offset beyond the end; the cursor moves to the frame that
  // holds the offset.
  bool SetPosition(std::size_t offset);

  // Each setter refuses a value outside its range and keeps the old one.
  bool SetVolume(int hundredthsDb);
  int Volume() const;
  bool SetPan(int hundredthsDb);
  int Pan() const;
  bool SetFrequency(int samplesPerSec);
  // The frequency played at (the buffer's own rate unless set).
  int Frequency() const;

 private:
  friend class AudioMixer;
  SoundBuffer(std::shared_ptr<AudioMixer> owner, const PcmFormat& pcm,
              std::shared_ptr<std::vector<std::uint8_t>> samples);

  // Adds this buffer's next frames into the accumulator; the mixer's lock is
  // held.
  void MixInto(std::int32_t* accumulator, std::size_t frames, int outputRate);
  void UpdateGains();

  std::shared_ptr<AudioMixer> mixer;
  PcmFormat format;
  std::shared_ptr<std::vector<std::uint8_t>> data;
  std::size_t frameCount = 0;
  // The cursor in frames, 32.32 fixed point.
  std::uint64_t cursor = 0;
  bool playing = false;
  bool looping = false;
  int volume = VolumeMax;
  int pan = PanCenter;
  int frequency = FrequencyOriginal;
  // Left and right amplitude, 1.0 = 32768.
  std::int32_t gainLeft = 32768;
  std::int32_t gainRight = 32768;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
 public:
  // Buffers keep their mixer alive, so it is always shared.
  static std::shared_ptr<AudioMixer> Create(int outputRate);

  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int OutputRate() const { return outputRate; }

  // A stopped buffer of whole frames, its cursor at 0 and its data silent;
  // null when the format is not playable or the size holds no whole frame.
  std::unique_ptr<SoundBuffer> CreateBuffer(const PcmFormat& format, std::size_t bytes);
  // A stopped buffer over the same data, with the source's volume, pan and
  // frequency and its cursor at 0; null when the source is another mixer's.
  std::unique_ptr<SoundBuffer> Duplicate(const SoundBuffer& source);

  // Mixes the next frames of every playing buffer into interleaved stereo
  // 16-bit output (silence when nothing plays).
  void Mix(std::int16_t* out, std::size_t frames);

  std::size_t PlayingCount() const;

 private:
  friend class SoundBuffer;
  explicit AudioMixer(int rate) : outputRate(rate) {}

  const int outputRate;
  mutable std::mutex lock;
  std::vector<SoundBuffer*> buffers;
  std::vector<std::int32_t> accumulator;
};

}  // namespace plat
