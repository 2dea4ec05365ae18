/*
 * Builds the whole file in a growing heap buffer. BeginChunk writes the tag word and a zero length
 * placeholder and records the placeholder's offset in starts. EndChunk takes that offset back,
 * patches in the payload length and, when a child was begun inside, sets TagHasChildren in the tag
 * word. Nesting past TagMaxNesting, an extra EndChunk or a size past TagMaxFileSize sets broken;
 * after that, every append and chunk call does nothing and Close refuses to save. Close writes
 * only when just the root is still open, and it ends the root first.
 */
#include "base/tagwriter.h"

#include <bit>
#include <cstring>
#include <string>

#include "platform/files.h"

TTagWriter::TTagWriter() = default;

TTagWriter::~TTagWriter() { Close(); }

// Closing first means that a previous file left with only its root open is saved at this point.
void TTagWriter::Open(TString target, int fileKind) {
  Close();
  path = target;
  bufferSize = InitialBufferSize;
  buffer = std::make_unique<std::uint8_t[]>(bufferSize);
  used = 0;
  depth = -1;
  broken = false;
  BeginChunk(std::uint32_t(fileKind));
  WriteInt(VERSION.GetId(), TagFileVersion);
}

bool TTagWriter::Close(TString* why) {
  if (!buffer) {
    if (why) *why = "no file was open";
    return false;
  }
  bool saved = false;
  // A depth of 0 means only the root is still open; any other depth means BeginChunk and EndChunk
  // did not pair up.
  if (depth == 0 && !broken) {
    EndChunk();
    std::string reason;
    saved = plat::ReplaceFile(path.GetText(), buffer.get(), used, &reason);
    if (!saved && why) *why = reason.c_str();
  } else if (why) {
    *why = TString(path) + ": its chunks could not be laid out";
  }
  buffer.reset();
  bufferSize = 0;
  used = 0;
  depth = -1;
  broken = false;
  path.Clear();
  return saved;
}

void TTagWriter::BeginChunk(std::uint32_t tagWord) {
  if (!buffer || broken) return;
  // Example: with the root at depth 0, chunks can open up to depth 62, which is 63 in all; a
  // BeginChunk at depth 62 gives 63 >= TagMaxNesting.
  if (depth + 1 >= TagMaxNesting) {
    // Deeper than a reader can follow: the file is given up rather than
    // saved in a form that cannot be loaded again.
    broken = true;
    return;
  }
  AppendInt(std::int32_t(tagWord));
  // The parent is marked here so that its EndChunk sets the children bit.
  if (depth >= 0) hasChildren[depth] = true;
  ++depth;
  hasChildren[depth] = false;
  // starts holds the offset of the length placeholder; the tag word is the 4 bytes before it.
  starts[depth] = used;
  AppendInt(0);
}

void TTagWriter::EndChunk() {
  if (!buffer || broken) return;
  if (depth < 0) {
    // More chunks ended than begun.
    broken = true;
    return;
  }
  const std::size_t start = starts[depth];
  // Example: WriteInt puts the tag at t, the length at t + 4 = start and the value after it, so
  // used is start + 8 and the length is 4.
  const std::size_t payloadLength = used - start - 4;
  if (hasChildren[depth]) {
    // The tag word is read back little-endian from where BeginChunk wrote it, and rewritten in
    // place with bit 31 set.
    const std::uint32_t tagWord = std::uint32_t(buffer[start - 4]) | std::uint32_t(buffer[start - 3]) << 8 |
                                  std::uint32_t(buffer[start - 2]) << 16 |
                                  std::uint32_t(buffer[start - 1]) << 24;
    PutU32(start - 4, tagWord | TagHasChildren);
  }
  PutU32(start, std::uint32_t(payloadLength));
  --depth;
}

void TTagWriter::Append(const void* bytes, std::size_t n) {
  if (!buffer || broken) return;
  // used never passes TagMaxFileSize, so this subtraction cannot wrap.
  if (n > TagMaxFileSize - used) {
    // Lengths are 32-bit; a file this big cannot be described.
    broken = true;
    return;
  }
  // The size doubles until the data fits with at least one byte to spare. Example: 1,023,990 bytes
  // used plus 20 gives 1,024,010, which is not below 1,024,000, so the buffer grows to 2,048,000.
  if (used + n >= bufferSize) {
    std::size_t size = bufferSize;
    while (used + n >= size) size *= 2;
    auto grown = std::make_unique<std::uint8_t[]>(size);
    std::memcpy(grown.get(), buffer.get(), used);
    buffer = std::move(grown);
    bufferSize = size;
  }
  // Skipped for an empty write, so a null pointer never reaches memcpy.
  if (n > 0) std::memcpy(buffer.get() + used, bytes, n);
  used += n;
}

void TTagWriter::AppendInt(std::int32_t value) {
  const auto bits = std::uint32_t(value);
  const std::uint8_t bytes[4] = {std::uint8_t(bits), std::uint8_t(bits >> 8), std::uint8_t(bits >> 16),
                                 std::uint8_t(bits >> 24)};
  Append(bytes, 4);
}

// The float's bit pattern is stored as an int, which ReadFloat turns back with the same cast.
void TTagWriter::AppendFloat(float value) { AppendInt(std::bit_cast<std::int32_t>(value)); }

void TTagWriter::WriteInt(int id, std::int32_t value) {
  BeginChunk(std::uint32_t(id) | TagTypeInt);
  AppendInt(value);
  EndChunk();
}

void TTagWriter::WriteFloat(int id, float value) {
  BeginChunk(std::uint32_t(id) | TagTypeFloat);
  AppendFloat(value);
  EndChunk();
}

void TTagWriter::WriteString(int id, TString text) {
  BeginChunk(std::uint32_t(id) | TagTypeString);
  // No terminator is written; the chunk's length alone ends the text.
  Append(text.GetText(), std::size_t(text.GetLength()));
  EndChunk();
}

void TTagWriter::WriteRaw(int id, const void* bytes, std::size_t n) {
  BeginChunk(std::uint32_t(id) | TagTypeRaw);
  Append(bytes, n);
  EndChunk();
}

void TTagWriter::WriteFile(int id, TString source) {
  plat::InputFile in;
  // The chunk is begun only once the source has opened, so a source that cannot be opened leaves
  // no chunk behind.
  if (!buffer || !in.Open(source.GetText())) return;
  BeginChunk(std::uint32_t(id) | TagTypeRaw);
  // The source is copied in 64 KB blocks until Read gives 0.
  std::uint8_t block[64 * 1024];
  std::size_t got;
  while ((got = in.Read(block, sizeof block)) > 0) Append(block, got);
  EndChunk();
}

// Patches bytes that were already appended, so offset + 3 always lies below used.
void TTagWriter::PutU32(std::size_t offset, std::uint32_t value) {
  buffer[offset] = std::uint8_t(value);
  buffer[offset + 1] = std::uint8_t(value >> 8);
  buffer[offset + 2] = std::uint8_t(value >> 16);
  buffer[offset + 3] = std::uint8_t(value >> 24);
}
