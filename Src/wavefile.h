#pragma once
// The RIFF/WAVE reader: finds the format block and the "data" chunk of a WAVE
// file and reads its sample bytes in order. The file comes from disk or a
// ".dat" pack (through lstream) or from bytes in memory (a pack entry read
// whole, a chunk of a tagged file).
//
// Sizes are clamped to the bytes present: the RIFF chunk to the file, every
// chunk to the RIFF chunk. Streaming writers leave 0xFFFFFFFF for sizes they
// never knew, other writers leave out the last pad byte, and a copy may stop
// short; such a file plays what it holds, and no later read can fall short
// of a size the reader kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// The reader's error codes, kept in `error`.
constexpr int WaveErrNoMemory = 258;
constexpr int WaveErrCannotOpen = 259;
constexpr int WaveErrCannotRead = 261;
constexpr int WaveErrCannotSeek = 263;
constexpr int WaveErrChunkNotFound = 265;
constexpr int WaveErrNotWave = 272;

// PCM format tag.
constexpr std::uint16_t WaveFormatPcm = 1;

// The format block: the 16 bytes of the PCM format, the size of the extra
// bytes (always present here, 0 for PCM) and the extra bytes.
struct TWaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSec = 0;
  std::uint32_t avgBytesPerSec = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::uint16_t extraSize = 0;
  std::vector<std::uint8_t> extra;

  // Size of the block as the format is stored: 18 bytes and the extra ones.
  std::size_t BlockSize() const { return 18 + extra.size(); }
};

// A chunk: its four-character id, payload size, form type (RIFF only) and
// the offset of its payload in the file.
struct TWaveChunk {
  std::uint32_t id = 0;
  std::uint32_t size = 0;
  std::uint32_t formType = 0;
  std::uint64_t dataOffset = 0;
};

class TWaveSource;

class TWaveFile {
 public:
  TWaveFile();
  TWaveFile(const TWaveFile&) = delete;
  TWaveFile& operator=(const TWaveFile&) = delete;
  ~TWaveFile();

  // Opens the path for reading (disk first, then a pack) and parses it. On
  // failure everything is freed: error 259 when it cannot be opened, else
  // the error Parse left.
  bool Open(const char* path);
  // The same over the bytes, which the reader keeps.
  bool OpenMemory(std::vector<std::uint8_t> bytes);

  // Finds the format and the data; false (with `error` set, the source closed
  // and the format freed) when the file is not a usable WAVE file.
  bool Parse();
  // Back to the first byte of the data chunk.
  bool SeekToData();
  // Up to n bytes of the data not read yet; 0 on a read error (then `error`
  // is 261).
  std::size_t Read(void* buffer, std::size_t n);
  // The byte of a silent sample: 0x80 for 8-bit samples, else 0.
  std::uint8_t SilenceByte() const;
  // Data bytes not read yet.
  std::size_t BytesLeft() const { return dataSize > bytesRead ? std::size_t(dataSize - bytesRead) : 0; }

  std::unique_ptr<TWaveFormat> format;
  int error = 0;
  TWaveChunk riffChunk;
  TWaveChunk formatChunk;
  TWaveChunk dataChunk;
  int durationMs = 0;
  std::uint16_t blockAlign = 0;
  int bytesPerSecond = 0;
  int dataSize = 0;
  int bytesRead = 0;

 private:
  bool Fail(int code);
  bool ReadAt(std::uint64_t offset, void* buffer, std::size_t n);
  // Finds the first chunk of the id inside the RIFF chunk; error 265 when
  // there is none, 261 when its header cannot be read.
  bool FindChunk(std::uint32_t id, TWaveChunk& chunk);
  bool ReadFormat();

  std::unique_ptr<TWaveSource> source;
};
