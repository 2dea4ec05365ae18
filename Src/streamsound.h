#pragma once
// A long WAVE file played without loading it whole: a looping ring buffer
// holds `bufferMs` of sound, and a timer refills what has been played every
// `periodMs` from the file, then silence once the file's data is used up.
// When the file's duration has passed, the refill stops the sound's buffer
// and flags the end; the timer itself is stopped on the game's thread, by
// Update, Stop, Play or Release.
//
// The refill runs on the timer's thread; Play, Stop, Update and Release run
// on the game's thread. Stopping deletes the timer, which waits for a refill
// that is running, so the game's thread never touches the ring buffer or the
// file while a refill does.

#include <atomic>
#include <cstdint>
#include <memory>

#include "Src/mmtimer.h"
#include "Src/sounddevice.h"
#include "Src/wavefile.h"
#include "platform/audiomixer.h"

class TStreamSound {
 public:
  TStreamSound() = default;
  TStreamSound(const TStreamSound&) = delete;
  TStreamSound& operator=(const TStreamSound&) = delete;
  ~TStreamSound() { Release(); }

  // Opens the WAVE file and primes the ring buffer; true when ready to play.
  bool Create(TSoundDevice* soundDevice, const char* path);
  // Starts from the beginning (restarts when playing).
  void Play();
  // Stops the buffer and the timer.
  void Stop();
  // Call on the game's thread: stops the timer of a sound whose file has
  // played to its end.
  void Update();
  // Stops, and frees the ring buffer and the file.
  bool Release();

  bool IsPlaying() const { return playing; }
  // The file has played to its end and Update has not seen it yet.
  bool HasEnded() const { return ended; }

  TSoundDevice* device = nullptr;
  std::unique_ptr<TWaveFile> wave;
  std::unique_ptr<TMMTimer> timer;
  std::unique_ptr<plat::SoundBuffer> buffer;
  bool primed = false;
  bool playing = false;
  std::atomic<int> busy{0};
  std::atomic<bool> ended{false};
  unsigned int writePos = 0;
  int bufferMs = 2000;
  unsigned int bufferBytes = 0;
  int periodMs = 250;
  int durationMs = 0;
  std::uint32_t startTime = 0;
  std::uint32_t elapsed = 0;

  // The timer's step; public for the timer's plain callback.
  void Refill();

 private:
  void Prime();
  bool Fill(unsigned int n);
  bool FillSilence(unsigned int n);
  unsigned int FreeSpace() const;
};
