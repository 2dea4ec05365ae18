/*
 * Implements the game's sounds. The first TVSound constructed probes the sound device once; if
 * that fails it sets SoundQuality to 0, and every later call then returns early. Load and the
 * LoadFrom methods hand WAVE bytes to a TWaveFile, and CreateFromWave turns that into one mixer
 * buffer holding the data plus duplicates of it. Play starts the first idle copy, so a sound can
 * overlap itself.
 */
#include "Src/vsound.h"

#include <new>

#include "Src/cmdline.h"
#include "base/debugger.h"
#include "base/fileutil.h"
#include "base/lstream.h"
#include "base/tagreader.h"

namespace {

// With two copies a sound can restart while its first copy still plays. A third overlapping Play
// finds no free copy and is dropped.
constexpr int LoadedCopies = 2;

TDebugger& Info(int line) { return BeginInfoLine("Src\\vsound", line); }
TDebugger& Fatal(int line) { return BeginFatalLine("Src\\vsound", line); }

// The first sound of the run decides whether there is sound at all.
void OpenSoundDevice() {
  // A SoundQuality of 0 skips creation entirely. A failed creation forces it to 0, which SoundIsOn
  // reports for the rest of the run.
  if (SoundQuality != 0) {
    if (SoundDevice.Create()) {
      Info(31).Append("DirectSound interface successfully initialized.").End();
    } else {
      Info(28).Append("Couldn't detect valid DirectSound interface.").End();
      SoundQuality = 0;
    }
  }
  // Set whether or not creation ran, so later constructors never probe again.
  SoundDevice.attempted = true;
  if (SoundQuality == 0) Info(34).Append("Running without sound.").End();
}

plat::PcmFormat PcmOf(const TWaveFormat& format) {
  plat::PcmFormat pcm;
  pcm.channels = format.channels;
  pcm.samplesPerSec = int(format.samplesPerSec);
  pcm.bitsPerSample = format.bitsPerSample;
  return pcm;
}

// Only PCM laid out as its sample size and channel count say.
bool Playable(const TWaveFormat& format) {
  const plat::PcmFormat pcm = PcmOf(format);
  return format.formatTag == WaveFormatPcm && pcm.IsPlayable() && format.blockAlign == pcm.BlockAlign();
}

}  // namespace

bool SoundIsOn() { return SoundQuality != 0; }

TSoundBuffer::~TSoundBuffer() {
  for (auto& buffer : buffers) buffer->Stop();
}

int TSoundBuffer::CreateFromWave(TSoundDevice& device, TWaveFile* parsed, int copies) {
  // Takes ownership of parsed. Passing the wave already held must not reset the pointer to itself,
  // because that would delete it.
  if (parsed != wave.get()) wave.reset(parsed);
  // Old copies go first, so any failure below leaves no copies and copyCount 0.
  buffers.clear();
  copyCount = 0;
  if (copies < 1) return SoundNoMemory;
  plat::AudioMixer* mixer = device.Mixer();
  if (!mixer) return SoundNoDevice;
  // SeekToData also rewinds the reader, so the read below starts at the first data byte even for a
  // wave that was read before.
  if (!wave || !wave->format || !Playable(*wave->format) || !wave->SeekToData()) return SoundCreateFailed;

  // Copies collect in a local vector and reach buffers only when all were made. An early return
  // discards the partial set.
  std::vector<std::unique_ptr<plat::SoundBuffer>> made;
  try {
    made.reserve(std::size_t(copies));
    std::unique_ptr<plat::SoundBuffer> first =
        mixer->CreateBuffer(PcmOf(*wave->format), std::size_t(wave->dataSize));
    if (!first) return SoundCreateFailed;
    std::vector<std::uint8_t> bytes(std::size_t(wave->dataSize));
    if (wave->Read(bytes.data(), bytes.size()) != bytes.size() ||
        !first->Write(0, bytes.data(), first->Size()))
      return SoundReadFailed;
    made.push_back(std::move(first));
    for (int i = 1; i < copies; ++i) {
      std::unique_ptr<plat::SoundBuffer> copy = mixer->Duplicate(*made[0]);
      if (!copy) return SoundDuplicateFailed;
      made.push_back(std::move(copy));
    }
  } catch (const std::bad_alloc&) {
    return SoundNoMemory;
  }
  buffers = std::move(made);
  copyCount = copies;
  return SoundOk;
}

int TSoundBuffer::CreateFromFile(TSoundDevice& device, const char* path, int copies) {
  auto* reader = new TWaveFile;
  // A file that does not open leaves the reader without a format, which the
  // creation refuses.
  reader->Open(path);
  return CreateFromWave(device, reader, copies);
}

TVSound::TVSound() {
  // When sound is off, the copy count drops from its default 1 to 0.
  if (!SoundDevice.attempted) OpenSoundDevice();
  if (!SoundIsOn()) copyCount = 0;
}

TVSound::~TVSound() { Stop(); }

int TVSound::Load(const char* path) {
  if (!SoundIsOn()) return 1;
  if (!path) path = "";
  if (FileExists(path)) {
    CreateFromFile(SoundDevice, path, LoadedCopies);
    return 1;
  }
  lstream in(path);
  if (!in.is_open() || in.bad()) {
    Fatal(60).Append("Couldn't load sound: ").Append(path).End();
    return 1;
  }
  // Measures from the current position to the end, then goes back: position 0 and end 5000 read
  // 5000 bytes. A short read shrinks the vector to the gcount.
  const long position = in.tell();
  in.seek(0, 2);
  const long end = in.tell();
  in.seek(position, 0);
  std::vector<std::uint8_t> bytes(end > position ? std::size_t(end - position) : 0);
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  bytes.resize(std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
  LoadFromMemory(std::move(bytes));
  return 1;
}

int TVSound::LoadFromChunk(TTagReader& reader) {
  std::vector<std::uint8_t> bytes(reader.GetLength());
  // A failed chunk read leaves no bytes, which the parser refuses as not a WAVE file.
  if (!reader.Read(bytes.data(), reader.GetLength())) bytes.clear();
  return LoadFromMemory(std::move(bytes));
}

int TVSound::LoadFromMemory(const void* bytes, std::size_t n) {
  const auto* from = static_cast<const std::uint8_t*>(bytes);
  return LoadFromMemory(std::vector<std::uint8_t>(from, from + (from ? n : 0)));
}

int TVSound::LoadFromMemory(std::vector<std::uint8_t> bytes) {
  if (!SoundIsOn()) return SoundOk;
  auto* reader = new TWaveFile;
  reader->OpenMemory(std::move(bytes));
  return CreateFromWave(SoundDevice, reader, LoadedCopies);
}

int TVSound::Play() {
  if (!SoundIsOn()) return 1;
  // Only one idle copy starts per call. looping is read at that start.
  for (auto& copy : buffers) {
    if (copy->IsPlaying()) continue;
    copy->Play(looping);
    break;
  }
  return 1;
}

int TVSound::Stop() {
  if (!SoundIsOn()) return 1;
  for (auto& copy : buffers) {
    copy->Stop();
    // Rewound so the next Play starts that copy from its beginning.
    copy->SetPosition(0);
  }
  return 1;
}

void TVSound::SetLooping(bool loop) {
  if (SoundIsOn()) looping = loop;
}

void TVSound::SetPan(float) {}

bool TVSound::IsPlaying() const {
  if (!SoundIsOn()) return false;
  for (const auto& copy : buffers)
    if (copy->IsPlaying()) return true;
  return false;
}
