/*
 * Reads the chunk file through one of two byte sources: a 64 KB window that Refill reloads from
 * the file at the current position, or a whole copy held in memory. Fetch is the only way bytes
 * leave either source. Opening walks the whole chunk tree once in CheckStructure, then resets and
 * enters the root; for a named kind it also finds and checks VERSION, and a bookmark then puts the
 * reader back just inside the root. After that, Next pushes each chunk's end onto the ends stack
 * and pops the levels that have ended. The typed reads check their size against the top of that
 * stack through Fits, and when they refuse, ConsumeRest jumps to the chunk's end.
 */
#include "base/tagreader.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// How much of a file is read in at a time.
constexpr std::size_t WindowSize = 64 * 1024;

// Sentinel for ends[0]. It is above any offset that a file within TagMaxFileSize can reach, so
// Next never pops level 0, and reading at the top level is limited by the file size.
constexpr std::uint32_t NoEnd = 0xFFFFFFFF;

std::uint32_t GetU32(const std::uint8_t* bytes) {
  return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
         std::uint32_t(bytes[3]) << 24;
}

}  // namespace

TTagReader::TTagReader() { ends[0] = NoEnd; }

TTagReader::~TTagReader() { Close(); }

int TTagReader::Open(TString path, int expectedKind) {
  Close();
  if (!file.Open(path.GetText())) return 0;
  const std::int64_t size = file.Size();
  // A negative size, or one past TagMaxFileSize, is refused, so every later offset fits in the
  // 32-bit position.
  if (size < 0 || std::uint64_t(size) > TagMaxFileSize) {
    Close();
    return 0;
  }
  fileSize = std::uint32_t(size);
  window.resize(WindowSize);
  windowStart = 0;
  // A window length of 0 makes the first Fetch call Refill.
  windowLength = 0;
  return OpenSource(expectedKind);
}

int TTagReader::OpenBytes(const void* data, std::size_t size, int expectedKind) {
  Close();
  if (size > TagMaxFileSize) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // The whole input becomes the window and the file stays closed, so Refill would fail; reads that
  // stay within fileSize never need it.
  window.assign(bytes, bytes + size);
  fileSize = std::uint32_t(size);
  windowStart = 0;
  windowLength = fileSize;
  return OpenSource(expectedKind);
}

int TTagReader::OpenSource(int expectedKind) {
  open = true;
  damaged = false;
  if (!CheckStructure()) {
    Close();
    return 0;
  }
  Reset();
  if (!Next()) {
    Close();
    return 0;
  }
  // With a negative kind the reader stays just inside the root, whatever its kind, and the version
  // is not looked at.
  if (expectedKind < 0) return chunkId;
  if (chunkId != expectedKind) {
    Close();
    return 0;
  }
  // The bookmark holds the position just inside the root, so the caller still meets VERSION as the
  // first child after it has been read here. A missing VERSION leaves version at 0, and the file
  // is refused.
  TTagReader bookmark;
  SaveBookmark(bookmark);
  std::int32_t version = 0;
  if (FindNext(VERSION.GetId())) ReadInt(version);
  if (version != TagFileVersion) {
    Close();
    return 0;
  }
  RestoreBookmark(bookmark);
  return 1;
}

// Walks the root chunk once before anything is handed out: every chunk that
// announces children must be filled exactly by them, and nothing may end past
// its parent or the file.
bool TTagReader::CheckStructure() {
  std::uint32_t openEnds[MaxDepth];
  int level = 0;
  position = 0;
  std::uint32_t tagWord = 0, payloadLength = 0;
  if (fileSize < 8 || !ReadHeader(tagWord, payloadLength)) return false;
  if (payloadLength > fileSize - position) return false;
  // A root without children is a single leaf that has just been shown to fit; the bytes after it
  // are not examined.
  if (!(tagWord & TagHasChildren)) return true;
  openEnds[++level] = position + payloadLength;
  while (level > 0) {
    const std::uint32_t end = openEnds[level];
    if (position == end) {
      --level;
      continue;
    }
    // Fewer than 8 bytes before the parent's end cannot hold a header, so the children do not fill
    // the parent exactly.
    if (end - position < 8 || !ReadHeader(tagWord, payloadLength)) return false;
    if (payloadLength > end - position) return false;
    // Next will hold this chunk at depth level + 1 and its children at level + 2, which must stay
    // below MaxDepth. The same bound keeps openEnds in range.
    if (tagWord & TagHasChildren) {
      // The children of this chunk sit one level further in.
      if (level + 2 >= MaxDepth) return false;
      openEnds[++level] = position + payloadLength;
    } else {
      position += payloadLength;
    }
  }
  return true;
}

bool TTagReader::ReadHeader(std::uint32_t& tagWord, std::uint32_t& payloadLength) {
  std::uint8_t header[8];
  if (!Fetch(header, 8)) return false;
  tagWord = GetU32(header);
  payloadLength = GetU32(header + 4);
  return true;
}

void TTagReader::Close() {
  file.Close();
  open = false;
  damaged = false;
  inChunk = false;
  fileSize = 0;
  window.clear();
  window.shrink_to_fit();
  windowStart = 0;
  windowLength = 0;
}

void TTagReader::Reset() {
  position = 0;
  chunkId = -1;
  depth = 0;
  ends[0] = NoEnd;
  pendingEnds = 0;
  inChunk = false;
}

bool TTagReader::Next() {
  inChunk = false;
  if (!open || damaged) return false;
  // pendingEnds counts the falses owed for levels that ended together. The call that sets it gives
  // the first false, each later call uses up one more, and the call that brings it to zero goes on
  // reading. Example: a leaf at depth 3 that closes its record at depth 2 and the root at depth 1
  // pops depth to 0 and sets 3 - 0 - 1 = 2, so the record's loop and the root's loop each get one
  // false.
  if (pendingEnds > 0) {
    if (--pendingEnds > 0) return false;
  } else {
    // Drop the levels that the chunk just consumed has ended; it is always
    // one of them, so only the levels beyond it are reported.
    const int before = depth;
    while (depth > 0 && ends[depth] <= position) --depth;
    pendingEnds = std::max(0, before - depth - 1);
    if (pendingEnds > 0) return false;
  }

  const std::uint32_t limit = std::min(ends[depth], fileSize);
  // Reaching the file's end is a normal end, not damage.
  if (position >= fileSize) return false;
  if (limit - position < 8) {
    damaged = true;
    return false;
  }
  std::uint32_t tagWord = 0, payloadLength = 0;
  if (!ReadHeader(tagWord, payloadLength)) return false;
  // A payload that runs past its parent or the file, or a level beyond the end stack, marks the
  // reader damaged, so every later Next gives false.
  if (payloadLength > limit - position || depth + 1 >= MaxDepth) {
    damaged = true;
    return false;
  }
  ends[++depth] = position + payloadLength;
  hasChildren = (tagWord & TagHasChildren) != 0;
  typeBits = tagWord & TagTypeMask;
  chunkId = int(tagWord & TagIdMask);
  length = payloadLength;
  inChunk = true;
  return true;
}

// A read must stay within both the current chunk and the file. The position checks come first, so
// the unsigned subtractions cannot wrap.
bool TTagReader::Fits(std::uint32_t n) const {
  return open && !damaged && inChunk && position <= ends[depth] && n <= ends[depth] - position &&
         position <= fileSize && n <= fileSize - position;
}

// Jumps to the chunk's end without fetching, clamped to the file size. For a record this passes
// its children unparsed, and the next Next pops the level.
void TTagReader::ConsumeRest() {
  if (inChunk && ends[depth] > position) position = std::min(ends[depth], fileSize);
}

bool TTagReader::Read(void* buffer, std::uint32_t n) {
  if (!Fits(n)) {
    ConsumeRest();
    return false;
  }
  return Fetch(buffer, n);
}

// ReadInt, ReadFloat and ReadBool each take four little-endian bytes. inChunk stays set, so any
// bytes left in the payload are still there for another read or Skip.
bool TTagReader::ReadInt(std::int32_t& out) {
  std::uint8_t bytes[4];
  if (!Read(bytes, 4)) return false;
  out = std::int32_t(GetU32(bytes));
  return true;
}

bool TTagReader::ReadFloat(float& out) {
  std::uint8_t bytes[4];
  if (!Read(bytes, 4)) return false;
  out = std::bit_cast<float>(GetU32(bytes));
  return true;
}

bool TTagReader::ReadBool(bool& out) {
  std::uint8_t bytes[4];
  if (!Read(bytes, 4)) return false;
  out = GetU32(bytes) != 0;
  return true;
}

bool TTagReader::ReadString(TString& out) {
  if (!Fits(length)) {
    ConsumeRest();
    return false;
  }
  // The vector is zero-filled one byte past the payload, and that byte stays as the terminator.
  // Example: the payload a b 0 c becomes a b 0 c 0, the erase leaves a b c 0, and out is abc.
  std::vector<char> text(length + 1);
  if (!Fetch(text.data(), length)) return false;
  // The text ends up as a C string, so a zero byte in the payload adds
  // nothing and the characters after it still count.
  text.erase(std::remove(text.begin(), text.end() - 1, '\0'), text.end() - 1);
  out = text.data();
  return true;
}

void TTagReader::Skip() { ConsumeRest(); }

// Starts outside every chunk and enters the root with the first Next, so the search then walks the
// root's children.
int TTagReader::FindFromStart(int id) {
  Reset();
  if (!Next()) return 0;
  return FindNext(id);
}

// Only chunks at the current level are compared: Skip passes the children of each chunk that does
// not match, and the false from Next at the level's end stops the search.
int TTagReader::FindNext(int id) {
  while (Next()) {
    if (chunkId == id) return 1;
    Skip();
  }
  return 0;
}

// Only the walking state is copied: position, the end stack up to depth, and the current chunk's
// fields. The bookmark reader needs no file or window of its own.
void TTagReader::SaveBookmark(TTagReader& out) const {
  out.position = position;
  out.depth = depth;
  out.chunkId = chunkId;
  out.hasChildren = hasChildren;
  out.typeBits = typeBits;
  out.pendingEnds = pendingEnds;
  out.inChunk = inChunk;
  std::copy(ends, ends + depth + 1, out.ends);
}

void TTagReader::RestoreBookmark(const TTagReader& bookmark) {
  Reset();
  // A depth outside the stack leaves the reader reset at the file's start. The window is not part
  // of a bookmark; Fetch refills it whenever the restored position lies outside it.
  if (bookmark.depth < 0 || bookmark.depth >= MaxDepth) return;
  position = bookmark.position;
  depth = bookmark.depth;
  chunkId = bookmark.chunkId;
  hasChildren = bookmark.hasChildren;
  typeBits = bookmark.typeBits;
  pendingEnds = bookmark.pendingEnds;
  inChunk = bookmark.inChunk;
  std::copy(bookmark.ends, bookmark.ends + depth + 1, ends);
}

bool TTagReader::CopyPayloadToFile(TString path) {
  // Fits is asked for the full length, so the whole payload must still be unread.
  if (!Fits(length)) {
    ConsumeRest();
    return false;
  }
  std::vector<std::uint8_t> payload(length);
  if (!Fetch(payload.data(), length)) return false;
  return plat::ReplaceFile(path.GetText(), payload.data(), payload.size());
}

// Copies n bytes from `position` on, which the caller has checked lie inside
// the file, and moves past them.
bool TTagReader::Fetch(void* buffer, std::uint32_t n) {
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (n > 0) {
    // The unsigned difference also catches a position before the window; an empty window always
    // refills.
    if (position < windowStart || position - windowStart >= windowLength) {
      if (!Refill()) {
        // The file is shorter than it was when it was opened.
        damaged = true;
        return false;
      }
    }
    const std::uint32_t offset = position - windowStart;
    // A request that crosses the window's end is copied in pieces, with one refill for each.
    const std::uint32_t take = std::min(n, windowLength - offset);
    std::memcpy(out, window.data() + offset, take);
    out += take;
    n -= take;
    position += take;
  }
  return true;
}

bool TTagReader::Refill() {
  // The window is reloaded starting at the current position. With OpenBytes no file is open, so
  // this gives false.
  if (!file.IsOpen() || !file.Seek(position, plat::SeekFrom::Start)) return false;
  const std::size_t got = file.Read(window.data(), window.size());
  windowStart = position;
  windowLength = std::uint32_t(got);
  return got > 0;
}
