#include "Src/streamsound.h"

#include <vector>

#include "platform/clock.h"

namespace {

int RefillStep(void* user) {
  static_cast<TStreamSound*>(user)->Refill();
  return 0;
}

}  // namespace

bool TStreamSound::Create(TSoundDevice* soundDevice, const char* path) {
  device = soundDevice;
  if (!path || !device || !device->Mixer()) return false;
  Release();
  auto reader = std::make_unique<TWaveFile>();
  if (!reader->Open(path)) return false;
  const TWaveFormat& format = *reader->format;
  plat::PcmFormat pcm;
  pcm.channels = format.channels;
  pcm.samplesPerSec = int(format.samplesPerSec);
  pcm.bitsPerSample = format.bitsPerSample;
  // The ring is cut to whole blocks below: a format the mixer cannot play,
  // or whose block size is 0, is refused before that.
  if (format.formatTag != WaveFormatPcm || !pcm.IsPlayable() || format.blockAlign != pcm.BlockAlign())
    return false;

  std::int64_t bytes = std::int64_t(reader->bytesPerSecond) * bufferMs / 1000;
  if (bytes > reader->dataSize) bytes = reader->dataSize;
  // Whole frames, so that the play cursor and the refills meet.
  bytes -= bytes % format.blockAlign;
  durationMs = reader->durationMs;
  auto ring = device->Mixer()->CreateBuffer(pcm, std::size_t(bytes));
  if (!ring) return false;
  bufferBytes = unsigned(ring->Size());
  buffer = std::move(ring);
  wave = std::move(reader);
  primed = false;
  Prime();
  return true;
}

void TStreamSound::Prime() {
  if (primed) return;
  writePos = 0;
  wave->SeekToData();
  buffer->SetPosition(0);
  Fill(bufferBytes);
  primed = true;
}

void TStreamSound::Play() {
  if (!buffer) return;
  if (playing) Stop();
  if (!primed) Prime();
  ended = false;
  buffer->Play(true);
  startTime = plat::NowMs();
  elapsed = 0;
  timer = std::make_unique<TMMTimer>();
  timer->Start(periodMs, periodMs, this, RefillStep);
  playing = true;
  primed = false;
}

void TStreamSound::Stop() {
  if (!playing) return;
  buffer->Stop();
  // Waits for a refill that is running.
  timer.reset();
  playing = false;
  ended = false;
}

void TStreamSound::Update() {
  if (playing && ended) Stop();
}

bool TStreamSound::Release() {
  Stop();
  buffer.reset();
  wave.reset();
  primed = false;
  bufferBytes = 0;
  return true;
}

bool TStreamSound::Fill(unsigned int n) {
  if (n > bufferBytes) return false;
  std::vector<std::uint8_t> bytes(n);
  const unsigned int first = std::min(n, bufferBytes - writePos);
  std::size_t got = wave->Read(bytes.data(), first);
  if (got == first && n > first) got += wave->Read(bytes.data() + first, n - first);
  if (got > 0) buffer->Write(writePos, bytes.data(), got);
  writePos = unsigned((writePos + got) % bufferBytes);
  return got == n;
}

bool TStreamSound::FillSilence(unsigned int n) {
  if (n > bufferBytes) return false;
  const std::vector<std::uint8_t> silence(n, wave->SilenceByte());
  if (n > 0) buffer->Write(writePos, silence.data(), n);
  writePos = (writePos + n) % bufferBytes;
  return true;
}

unsigned int TStreamSound::FreeSpace() const {
  const auto p = unsigned(buffer->Position());
  return p >= writePos ? p - writePos : bufferBytes + p - writePos;
}

void TStreamSound::Refill() {
  if (busy.exchange(1) == 1) return;
  elapsed = plat::NowMs() - startTime;
  if (ended) {
    // Already over; the game's thread stops the timer.
  } else if (elapsed < std::uint32_t(durationMs)) {
    const unsigned int free = FreeSpace();
    const auto left = unsigned(wave->BytesLeft());
    if (free > 0) {
      if (left == 0) {
        FillSilence(free);
      } else if (left < free) {
        Fill(left);
        FillSilence(free - left);
      } else {
        Fill(free);
      }
    }
  } else {
    // The timer cannot delete itself from its own thread: stop the sound
    // here and leave the timer to the game's thread.
    buffer->Stop();
    ended = true;
  }
  busy.exchange(0);
}
