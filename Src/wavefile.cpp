/*
 * Parses a RIFF/WAVE file read through one random-access source, backed by a stream or by a byte
 * vector. Parse checks the 12-byte header and clamps the RIFF size to the file. FindChunk then
 * walks chunk headers to find "fmt " and "data", ReadFormat copies the format block, and
 * SeekToData records the data chunk that Read streams from by offset. Every parse failure goes
 * through Fail, which drops the source and the format.
 */
#include "Src/wavefile.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "base/lstream.h"

namespace {

// Packs the characters little-endian, so the first character lands in the low byte and matches U32
// of the file's bytes.
constexpr std::uint32_t FourCc(const char (&s)[5]) {
  return std::uint32_t(std::uint8_t(s[0])) | std::uint32_t(std::uint8_t(s[1])) << 8 |
         std::uint32_t(std::uint8_t(s[2])) << 16 | std::uint32_t(std::uint8_t(s[3])) << 24;
}

constexpr std::uint32_t RiffId = FourCc("RIFF");
constexpr std::uint32_t WaveId = FourCc("WAVE");
constexpr std::uint32_t FormatId = FourCc("fmt ");
constexpr std::uint32_t DataId = FourCc("data");

constexpr std::size_t ChunkHeaderSize = 8;
constexpr std::size_t PcmFormatSize = 16;

// RIFF stores its integers little-endian.
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}

}  // namespace

// Random access to the file's bytes.
class TWaveSource {
 public:
  virtual ~TWaveSource() = default;
  virtual std::uint64_t Size() const = 0;
  // False when the offset lies outside or fewer than n bytes came.
  virtual bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) = 0;
};

namespace {

class TStreamSource : public TWaveSource {
 public:
  // Size comes from seeking to the end. A stream that cannot be measured stays not ok, and Open
  // reports it as not opened.
  explicit TStreamSource(const char* path) : stream(path) {
    if (!stream.is_open() || stream.bad()) return;
    stream.seek(0, 2);
    const long end = stream.tell();
    stream.seek(0, 0);
    if (end >= 0 && !stream.fail()) {
      size = std::uint64_t(end);
      ok = true;
    }
  }

  bool IsOpen() const { return ok; }
  std::uint64_t Size() const override { return size; }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    // Written as a subtraction so that offset plus n cannot overflow. With size 100, offset 96 and
    // n 8, the read is refused.
    if (offset > size || n > size - offset) return false;
    // Seeks only when a read does not continue where the last one ended. clear resets an earlier
    // end-of-file state first.
    if (offset != position) {
      stream.clear();
      stream.seek(long(offset), 0);
      if (stream.fail() || std::uint64_t(stream.tell()) != offset) return false;
    }
    stream.read(static_cast<char*>(buffer), std::streamsize(n));
    const std::streamsize got = stream.gcount();
    // Advances by the bytes that actually came, so a short read forces a seek on the next read.
    position = offset + std::uint64_t(got > 0 ? got : 0);
    return got == std::streamsize(n);
  }

 private:
  lstream stream;
  std::uint64_t size = 0;
  std::uint64_t position = 0;
  bool ok = false;
};

class TMemorySource : public TWaveSource {
 public:
  explicit TMemorySource(std::vector<std::uint8_t> data) : bytes(std::move(data)) {}
  std::uint64_t Size() const override { return bytes.size(); }
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n) override {
    if (offset > bytes.size() || n > bytes.size() - offset) return false;
    if (n > 0) std::memcpy(buffer, bytes.data() + offset, n);
    return true;
  }

 private:
  std::vector<std::uint8_t> bytes;
};

}  // namespace

TWaveFile::TWaveFile() = default;
TWaveFile::~TWaveFile() = default;

bool TWaveFile::Open(const char* path) {
  // A null path counts as a file that does not open.
  auto stream = path ? std::make_unique<TStreamSource>(path) : nullptr;
  if (!stream || !stream->IsOpen()) {
    error = WaveErrCannotOpen;
    source.reset();
    format.reset();
    return false;
  }
  source = std::move(stream);
  return Parse();
}

bool TWaveFile::OpenMemory(std::vector<std::uint8_t> bytes) {
  source = std::make_unique<TMemorySource>(std::move(bytes));
  return Parse();
}

// Returns false so callers can return Fail(code). Without a source, every later ReadAt fails.
bool TWaveFile::Fail(int code) {
  error = code;
  source.reset();
  format.reset();
  return false;
}

bool TWaveFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t n) {
  return source && source->ReadAt(offset, buffer, n);
}

bool TWaveFile::Parse() {
  if (!source) return Fail(WaveErrCannotRead);
  std::uint8_t header[12];
  // Input shorter than 12 bytes fails the read and counts as not a WAVE file.
  if (!ReadAt(0, header, sizeof header) || U32(header) != RiffId || U32(header + 8) != WaveId)
    return Fail(WaveErrNotWave);
  riffChunk.id = RiffId;
  riffChunk.size = U32(header + 4);
  riffChunk.formType = WaveId;
  riffChunk.dataOffset = ChunkHeaderSize;
  // The RIFF size includes the 4-byte form type.
  if (riffChunk.size < 4) return Fail(WaveErrCannotRead);
  // For example, a size of 0xFFFFFFFF in a 1000-byte file becomes 992, so the chunk ends at offset
  // 1000.
  riffChunk.size = std::uint32_t(std::min<std::uint64_t>(riffChunk.size, source->Size() - ChunkHeaderSize));

  if (!FindChunk(FormatId, formatChunk)) return false;
  if (!ReadFormat()) return false;
  blockAlign = format->blockAlign;
  // The duration divides by the rate: a file that gives none is not one to
  // play.
  if (format->avgBytesPerSec == 0 || format->avgBytesPerSec > std::uint32_t(std::numeric_limits<int>::max()))
    return Fail(WaveErrNotWave);
  bytesPerSecond = int(format->avgBytesPerSec);

  if (!SeekToData()) return false;
  if (dataChunk.size > std::uint32_t(std::numeric_limits<int>::max())) return Fail(WaveErrCannotRead);
  dataSize = int(dataChunk.size);
  // A long file at a tiny rate would not fit the milliseconds.
  durationMs = int(std::min<std::int64_t>(std::int64_t(dataSize) * 1000 / bytesPerSecond,
                                          std::numeric_limits<int>::max()));
  return true;
}

bool TWaveFile::FindChunk(std::uint32_t id, TWaveChunk& chunk) {
  const std::uint64_t end = riffChunk.dataOffset + riffChunk.size;
  std::uint64_t at = riffChunk.dataOffset + 4;
  while (at + ChunkHeaderSize <= end) {
    std::uint8_t header[ChunkHeaderSize];
    if (!ReadAt(at, header, sizeof header)) return Fail(WaveErrCannotRead);
    const std::uint64_t payload = at + ChunkHeaderSize;
    // A chunk claiming more than remains is cut to the remaining bytes.
    const auto size = std::uint32_t(std::min<std::uint64_t>(U32(header + 4), end - payload));
    if (U32(header) == id) {
      chunk.id = id;
      chunk.size = size;
      chunk.formType = 0;
      chunk.dataOffset = payload;
      return true;
    }
    // Chunks start on even offsets.
    at = payload + size + (size & 1);
  }
  return Fail(WaveErrChunkNotFound);
}

bool TWaveFile::ReadFormat() {
  std::uint8_t pcm[PcmFormatSize];
  if (formatChunk.size < PcmFormatSize || !ReadAt(formatChunk.dataOffset, pcm, sizeof pcm))
    return Fail(WaveErrCannotRead);
  std::uint16_t extraSize = 0;
  // Non-PCM formats must carry a 2-byte extra size and that many bytes inside the chunk. PCM keeps
  // extraSize 0 even in a longer chunk.
  if (U16(pcm) != WaveFormatPcm) {
    std::uint8_t size[2];
    if (formatChunk.size < PcmFormatSize + 2 || !ReadAt(formatChunk.dataOffset + PcmFormatSize, size, 2))
      return Fail(WaveErrCannotRead);
    extraSize = U16(size);
    if (formatChunk.size < PcmFormatSize + 2 + extraSize) return Fail(WaveErrCannotRead);
  }
  auto block = std::unique_ptr<TWaveFormat>(new (std::nothrow) TWaveFormat);
  if (!block) return Fail(WaveErrNoMemory);
  block->formatTag = U16(pcm);
  block->channels = U16(pcm + 2);
  block->samplesPerSec = U32(pcm + 4);
  block->avgBytesPerSec = U32(pcm + 8);
  block->blockAlign = U16(pcm + 12);
  block->bitsPerSample = U16(pcm + 14);
  block->extraSize = extraSize;
  block->extra.resize(extraSize);
  if (extraSize > 0 && !ReadAt(formatChunk.dataOffset + PcmFormatSize + 2, block->extra.data(), extraSize))
    return Fail(WaveErrCannotRead);
  format = std::move(block);
  return true;
}

bool TWaveFile::SeekToData() {
  if (!source) {
    error = WaveErrCannotSeek;
    return false;
  }
  // Rescans from the start of the RIFF payload on each call. A failed search closes the reader
  // through Fail.
  if (!FindChunk(DataId, dataChunk)) return false;
  bytesRead = 0;
  return true;
}

std::size_t TWaveFile::Read(void* buffer, std::size_t n) {
  // Clamped to the bytes left, so a read at the end returns 0 without setting error.
  const std::size_t count = std::min(n, BytesLeft());
  if (count == 0) return 0;
  if (!ReadAt(dataChunk.dataOffset + std::uint64_t(bytesRead), buffer, count)) {
    error = WaveErrCannotRead;
    return 0;
  }
  bytesRead += int(count);
  return count;
}

std::uint8_t TWaveFile::SilenceByte() const {
  if (!format) return 0;
  // 8-bit PCM samples are unsigned, with their midpoint at 0x80.
  return format->bitsPerSample == 8 ? 0x80 : 0;
}
