// Feeds arbitrary bytes to the tag reader as a file of every kind, and walks
// every chunk with every read: the way record readers use it, and the ways a
// reader that meets the wrong kind of chunk misuses it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tstring.h"

namespace {

// Each typed read from the start of the current chunk's payload.
void ReadEveryWay(TTagReader& reader) {
  TTagReader bookmark;
  reader.SaveBookmark(bookmark);
  std::int32_t i = 0;
  float f = 0;
  bool b = false;
  TString s;
  reader.ReadInt(i);
  reader.RestoreBookmark(bookmark);
  reader.ReadFloat(f);
  reader.ReadFloat(f);
  reader.ReadFloat(f);
  reader.RestoreBookmark(bookmark);
  reader.ReadBool(b);
  reader.RestoreBookmark(bookmark);
  reader.ReadString(s);
  reader.RestoreBookmark(bookmark);
  // Lengths are checked against the input when the header is read, so this
  // never asks for more than the input holds.
  std::vector<std::uint8_t> raw(reader.GetLength());
  reader.Read(raw.data(), reader.GetLength());
  reader.RestoreBookmark(bookmark);
}

void Walk(TTagReader& reader, int levelsLeft) {
  while (reader.Next()) {
    ReadEveryWay(reader);
    std::int32_t i = 0;
    TString s;
    switch (reader.GetChunkId() % 5) {
      case 0:
        reader.ReadInt(i);
        break;
      case 1:
        reader.ReadString(s);
        break;
      case 2:
        // Payload left unread: the next Next starts inside it.
        break;
      default:
        // Into every record, and into some leaves as if they were records.
        if (levelsLeft > 0 && (reader.HasChildren() || reader.GetChunkId() % 5 == 3)) {
          Walk(reader, levelsLeft - 1);
        } else {
          reader.Skip();
        }
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TTagReader reader;
  for (int kind = -1; kind <= UPDATEFILE.GetId(); ++kind) {
    if (reader.OpenBytes(data, size, kind) == 0) continue;
    Walk(reader, TagMaxNesting);
    reader.FindFromStart(VERSION.GetId());
    if (size > 0) reader.FindFromStart(data[size - 1]);
    Walk(reader, TagMaxNesting);
  }
  return 0;
}
