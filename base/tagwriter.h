#pragma once
// Writer of a tagged data file (chunk layout in base/tagkey.h).
//
// Every chunk header holds its payload length in front of the payload, so
// the whole file is built in one growing memory buffer: a chunk leaves a
// placeholder for its length when it begins and patches it when it ends.
// Nothing reaches the disk before Close, which puts the file in place in one
// go (a temporary file beside it, synced, then renamed over it), so a save
// that fails leaves the previous file whole.
//
//   TTagWriter writer;
//   writer.Open("Data\\Mechanics\\Ann.mek", MECHANICFILE.GetId());
//   writer.BeginChunk(MECHANIC.GetId());
//   writer.WriteFloat(MECH_CASH.GetId(), cash);
//   writer.EndChunk();
//   bool saved = writer.Close();

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/tagkey.h"
#include "base/tstring.h"

class TTagWriter {
 public:
  static constexpr std::size_t InitialBufferSize = 1024000;

  TTagWriter();
  // Closes the file, so a writer that goes out of scope still saves.
  ~TTagWriter();
  TTagWriter(const TTagWriter&) = delete;
  TTagWriter& operator=(const TTagWriter&) = delete;

  // Starts a file of the given kind: the root chunk is begun and VERSION = 1
  // written as its first child. The target is not touched before Close.
  void Open(TString path, int fileKind);
  // Ends the root and writes the file. True when it was saved; false when no
  // file was open, when the chunks were left unbalanced or nested deeper than
  // TagMaxNesting, or when the file could not be written (the old one stays),
  // with the reason in *why when given.
  bool Close(TString* why = nullptr);
  bool IsOpen() const { return buffer != nullptr; }

  // A chunk with this tag word (key id, value type bits); bit 31 is set by
  // EndChunk when children were begun inside.
  void BeginChunk(std::uint32_t tagWord);
  void EndChunk();

  // Raw payload bytes inside the open chunk.
  void Append(const void* bytes, std::size_t n);
  void AppendInt(std::int32_t value);
  void AppendFloat(float value);

  // Whole chunks of one value each.
  void WriteInt(int id, std::int32_t value);
  void WriteFloat(int id, float value);
  void WriteString(int id, TString text);
  void WriteRaw(int id, const void* bytes, std::size_t n);
  // A raw chunk holding the whole of a file; nothing when it cannot be opened.
  void WriteFile(int id, TString path);

 private:
  void PutU32(std::size_t offset, std::uint32_t value);

  TString path;
  std::unique_ptr<std::uint8_t[]> buffer;
  std::size_t used = 0;
  std::size_t bufferSize = 0;
  std::size_t starts[TagMaxNesting] = {};
  bool hasChildren[TagMaxNesting] = {};
  int depth = -1;
  // The file being built is no longer sound and must not be written.
  bool broken = false;
};
