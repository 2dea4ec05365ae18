#pragma once
// The game's sounds. A TVSound holds its WAVE data once and plays it through
// several copies, so that the same sound can overlap itself: Play starts the
// first copy that is not playing. The first TVSound the program constructs
// opens the sound device; when none opens, or SoundQuality is 0
// ("-NoSound"), every sound operation does nothing for the rest of the run.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Src/sounddevice.h"
#include "Src/wavefile.h"
#include "platform/audiomixer.h"

class TTagReader;

// Results of the creation operations.
constexpr int SoundOk = 0;
constexpr int SoundNoMemory = -1;
constexpr int SoundNoDevice = -2;
constexpr int SoundCreateFailed = -3;
constexpr int SoundReadFailed = -4;
constexpr int SoundDuplicateFailed = -5;

// A sound with several playable copies over one set of sample data.
class TSoundBuffer {
 public:
  TSoundBuffer() = default;
  TSoundBuffer(const TSoundBuffer&) = delete;
  TSoundBuffer& operator=(const TSoundBuffer&) = delete;
  virtual ~TSoundBuffer();

  // Makes `copies` copies of the parsed wave's data; the buffer takes the
  // reader. The copies replace the old ones only when all of them were made;
  // otherwise the sound keeps none. SoundOk or the failure's code.
  virtual int CreateFromWave(TSoundDevice& device, TWaveFile* parsed, int copies);
  // The same from a WAVE file it opens itself.
  virtual int CreateFromFile(TSoundDevice& device, const char* path, int copies);

  // Number of playable copies: 1 after construction, 0 when sound is off or
  // the creation failed.
  int copyCount = 1;
  std::unique_ptr<TWaveFile> wave;
  std::vector<std::unique_ptr<plat::SoundBuffer>> buffers;
  bool looping = false;
};

class TVSound : public TSoundBuffer {
 public:
  TVSound();
  ~TVSound() override;

  // Loads the sound with two copies: a file on disk, else a pack entry of
  // the path. A path found in neither is fatal ("Couldn't load sound: ").
  // Returns 1.
  int Load(const char* path);
  // The WAVE file held whole in the tagged file's current chunk.
  int LoadFromChunk(TTagReader& reader);
  // The WAVE file in the bytes; SoundOk or the creation's failure code.
  int LoadFromMemory(const void* bytes, std::size_t n);
  int LoadFromMemory(std::vector<std::uint8_t> bytes);

  // Plays the first copy that is not playing, looped when looping is set;
  // nothing when every copy plays. Returns 1.
  int Play();
  // Stops every copy and rewinds it. Returns 1.
  int Stop();
  // Used by the next Play.
  void SetLooping(bool loop);
  // -1 left to 1 right: accepted and ignored.
  void SetPan(float pan);
  bool IsPlaying() const;
};

// Sound is on: SoundQuality is not 0.
bool SoundIsOn();
