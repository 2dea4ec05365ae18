#pragma once
// Sequential reader of a tagged data file (chunk layout in base/tagkey.h).
//
// The reader keeps a stack of the end offsets of the chunks it is inside, so a
// record reader can loop on Next for as long as it gives a chunk:
//
//   while (reader.Next()) {
//     if (reader.GetChunkId() == MECH_CASH.GetId()) reader.ReadFloat(cash);
//     else if (reader.GetChunkId() == MECH_AUTO.GetId()) car->Load(reader);
//     else reader.Skip();
//   }
//
// Next gives false exactly once for every record level that ended with the
// chunk just consumed, so such a loop stops at the end of its own record and
// leaves the reader ready for the enclosing record's next child. After Next
// has given a chunk, its payload must be consumed once: by one typed read of
// the right size, a raw Read of GetLength() bytes, a record reader, or Skip.
//
// Damaged input never reads outside the file or outside the current chunk:
//  - Open refuses a file whose root chunk does not fit in the file, or in
//    which a chunk that announces children is not exactly filled by them, or
//    which nests deeper than the end stack holds.
//  - A read that does not fit in what is left of the current chunk reads
//    nothing, leaves its output unchanged, moves to the chunk's end (so the
//    next Next stays in step) and gives false.
//  - A chunk header met later that crosses its parent's end or the file's end
//    marks the reader damaged (IsDamaged); from then on Next gives false.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/tagkey.h"
#include "base/tstring.h"
#include "platform/files.h"

class TTagReader {
 public:
  // Entries of the end stack: a sentinel and one per nesting level.
  static constexpr int MaxDepth = TagMaxNesting + 1;

  TTagReader();
  ~TTagReader();
  TTagReader(const TTagReader&) = delete;
  TTagReader& operator=(const TTagReader&) = delete;

  // Opens a file of the expected kind (CARFILE, ...) whose VERSION is 1 and
  // leaves the reader just inside its root, before VERSION; returns 1. With a
  // negative kind any kind is taken and its id returned, without a version
  // check. A missing, damaged or refused file gives 0 and a closed reader.
  int Open(TString path, int expectedKind);
  // The same over bytes in memory (a copy is kept), for data that does not
  // come from a plain file.
  int OpenBytes(const void* data, std::size_t size, int expectedKind);
  void Close();
  bool IsOpen() const { return open; }
  // A chunk met while reading did not fit its parent or the file.
  bool IsDamaged() const { return damaged; }

  // Back to the start of the file, outside every chunk.
  void Reset();
  // Reads the next chunk header. False at the end of a record level, at the
  // end of the file, and once the reader is damaged.
  bool Next();

  // Typed reads of the current chunk's payload. Each gives false, leaving its
  // output unchanged, when the payload left is too short (see above).
  bool Read(void* buffer, std::uint32_t n);
  bool ReadInt(std::int32_t& out);
  bool ReadFloat(float& out);
  // True when the four bytes are not all zero.
  bool ReadBool(bool& out);
  // The payload as text; zero bytes in it are dropped.
  bool ReadString(TString& out);
  // Moves past the rest of the current chunk, children included.
  void Skip();

  // Searches the root's direct children from the start (FindFromStart) or
  // from here (FindNext) for a chunk with the id, skipping the others. 1 when
  // found, its payload not yet read; else 0.
  int FindFromStart(int id);
  int FindNext(int id);

  // Copies the chunk state (not the file) into another reader, and back.
  void SaveBookmark(TTagReader& out) const;
  void RestoreBookmark(const TTagReader& bookmark);

  // Writes the current chunk's payload as a whole file. False when the
  // payload is not all there or the file cannot be written; the payload is
  // consumed either way.
  bool CopyPayloadToFile(TString path);

  // The current chunk.
  int GetChunkId() const { return chunkId; }
  bool HasChildren() const { return hasChildren; }
  // The tag word masked with TagTypeMask (not shifted).
  std::uint32_t GetTypeBits() const { return typeBits; }
  std::uint32_t GetLength() const { return length; }
  // Bytes consumed from the start of the file.
  std::uint32_t GetPosition() const { return position; }

 private:
  int OpenSource(int expectedKind);
  bool CheckStructure();
  bool ReadHeader(std::uint32_t& tagWord, std::uint32_t& payloadLength);
  bool Fits(std::uint32_t n) const;
  void ConsumeRest();
  bool Fetch(void* buffer, std::uint32_t n);
  bool Refill();

  std::uint32_t position = 0;
  int chunkId = -1;
  bool hasChildren = false;
  std::uint32_t typeBits = 0;
  std::uint32_t length = 0;
  int pendingEnds = 0;
  std::uint32_t ends[MaxDepth] = {};
  int depth = 0;
  // Next gave a chunk whose payload the typed reads may take from.
  bool inChunk = false;

  plat::InputFile file;
  bool open = false;
  bool damaged = false;
  std::uint32_t fileSize = 0;
  // A window of the file (all of it for OpenBytes) starting at windowStart.
  std::vector<std::uint8_t> window;
  std::uint32_t windowStart = 0;
  std::uint32_t windowLength = 0;
};
