#include "base/lstream.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <new>
#include <unordered_set>

#include "platform/files.h"

namespace {

// The most a deflate stream can grow when inflated is a little over 1032
// times; an entry that claims more is not a real deflate stream, and its
// allocation is refused instead of trusted.
constexpr std::uint64_t MaxInflateRatio = 1032;
constexpr std::uint64_t InflateSlack = 1024;

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

char FoldCase(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (FoldCase(*a) != FoldCase(*b)) return false;
  return *a == *b;
}

// A buffered read-only stream buffer over a file of the platform's file
// layer: the disk mode of the stream.
class TFileBuf : public std::streambuf {
 public:
  bool Open(const char* path) { return file.Open(path); }
  bool IsOpen() const { return file.IsOpen(); }

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    std::size_t n = file.Read(buffer, sizeof buffer);
    if (n == 0) return traits_type::eof();
    setg(buffer, buffer, buffer + n);
    return traits_type::to_int_type(*gptr());
  }

  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
    if (!file.IsOpen()) return pos_type(off_type(-1));
    std::int64_t buffered = egptr() - gptr();
    std::int64_t current = file.Tell() - buffered;
    std::int64_t target;
    if (dir == std::ios_base::beg) {
      target = off;
    } else if (dir == std::ios_base::cur) {
      if (off == 0) return pos_type(current);
      target = current + off;
    } else {
      target = file.Size() + off;
    }
    if (target < 0 || !file.Seek(target, plat::SeekFrom::Start)) return pos_type(off_type(-1));
    setg(buffer, buffer, buffer);
    return pos_type(target);
  }

  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override {
    return seekoff(off_type(pos), std::ios_base::beg, which);
  }

 private:
  plat::InputFile file;
  char buffer[4096];
};

// The global pack state: one pack is open at a time for the whole program.
struct TPackState {
  std::unique_ptr<plat::InputFile> file;
  std::string path;
  std::uint64_t size = 0;
  // In chain order; a search runs from the back, so that of two entries with
  // one name the later one in the chain is found.
  std::vector<TPackEntry> directory;
  const TPackEntry* lastEntry = nullptr;
  std::unique_ptr<TXorTable> table;
  TPackListing listing;
};

TPackState& Pack() {
  static TPackState state;
  return state;
}

// The one ICE schedule of the packs (Thin-ICE); its key is set on every pack
// open.
TIceKey& PackIce() {
  static TIceKey key(0);
  return key;
}

bool EnsureTable() {
  TPackState& pack = Pack();
  if (pack.table) return true;
  const TPackSettings& settings = PackSettings();
  std::unique_ptr<TXorTable> table(new (std::nothrow) TXorTable(
      settings.keyText, settings.tableRounds, settings.tableAddend, settings.tableDistance));
  if (!table || !table->IsBuilt()) return false;
  pack.table = std::move(table);
  return true;
}

// What close does to the global state.
void ForgetStreamState() {
  TPackState& pack = Pack();
#ifndef PELLMOOR_FUZZING
  // The table leaves memory as soon as no stream needs it. A fuzzing run
  // opens thousands of streams a second and keeps it, so that its time goes
  // to the reading code rather than to rebuilding the same table.
  pack.table.reset();
#endif
  pack.lastEntry = nullptr;
  pack.listing.clear();
}

bool ReadExactly(plat::InputFile& file, std::uint64_t offset, void* buffer, std::size_t n) {
  if (!file.Seek(std::int64_t(offset), plat::SeekFrom::Start)) return false;
  return file.Read(buffer, n) == n;
}

void SetListTime(TPackListEntry& item, const TPackEntry& entry) {
  std::uint64_t fileTime = std::uint64_t(entry.writeTimeHigh) << 32 | entry.writeTimeLow;
  std::time_t t = std::time_t(FileTimeToUnixTime(fileTime));
  const std::tm* local = std::localtime(&t);
  if (!local) return;
  item.second = std::uint8_t(local->tm_sec);
  item.minute = std::uint8_t(local->tm_min);
  item.hour = std::uint8_t(local->tm_hour);
  item.day = std::uint8_t(local->tm_mday);
  item.month = std::uint8_t(local->tm_mon + 1);
  item.year = std::uint16_t(local->tm_year + 1900);
}

}  // namespace

void lstream::TMemoryBuf::Attach(char* bytes, std::size_t size) { setg(bytes, bytes, bytes + size); }

std::streambuf::pos_type lstream::TMemoryBuf::seekoff(off_type off, std::ios_base::seekdir dir,
                                                      std::ios_base::openmode) {
  off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? off_type(Position()) : off_type(Size());
  off_type target = base + off;
  if (target < 0 || target > off_type(Size())) return pos_type(off_type(-1));
  SetPosition(std::size_t(target));
  return pos_type(target);
}

std::streambuf::pos_type lstream::TMemoryBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

lstream::lstream() : std::istream(nullptr) {}

lstream::lstream(const char* path, std::ios_base::openmode mode, int) : std::istream(nullptr) {
  if (!path || !*path) return;
  if (plat::PathExists(path)) {
    found = true;
    OpenDisk(path, mode);
    return;
  }
  if (OpenPackEntry(path)) return;
  OpenDisk(path, mode);
}

lstream::~lstream() { close(); }

// The stream only ever reads, and text and binary reads are alike here, so
// the mode has nothing left to choose; the protection is a sharing mode the
// file layer does not have.
void lstream::OpenDisk(const char* path, std::ios_base::openmode) {
  auto buf = std::make_unique<TFileBuf>();
  bool opened = buf->Open(path);
  file = std::move(buf);
  rdbuf(file.get());
  if (!opened) setstate(std::ios_base::failbit);
}

lstream& lstream::ReadBytes(char* buffer, std::streamsize n) {
  if (memory) {
    // An entry in memory has no failure state: a short read just stops at
    // the end.
    clear();
    if (n > 0) std::istream::read(buffer, n);
    clear();
  } else if (file && n > 0) {
    std::istream::read(buffer, n);
  }
  return *this;
}

lstream& lstream::read(char* buffer, std::streamsize n) { return ReadBytes(buffer, n); }

lstream& lstream::read(unsigned char* buffer, std::streamsize n) {
  return ReadBytes(reinterpret_cast<char*>(buffer), n);
}

lstream& lstream::read(signed char* buffer, std::streamsize n) {
  return ReadBytes(reinterpret_cast<char*>(buffer), n);
}

lstream& lstream::seek(long offset, int whence) {
  if (memory) {
    std::uint64_t size = memoryBuf.Size();
    std::uint64_t pos = memoryBuf.Position();
    if (whence == 0) {
      pos = std::uint64_t(offset);
    } else if (whence == 1) {
      pos += std::uint64_t(offset);
    } else if (whence == 2) {
      pos = size - std::uint64_t(offset);
    }
    // As an unsigned number, a position before the start lies past the end.
    if (pos > size) pos = size;
    memoryBuf.SetPosition(std::size_t(pos));
  } else if (file) {
    // A seek starts reading afresh, after the end of the file as well, as it
    // does on an entry in memory; a file that never opened stays failed.
    if (static_cast<TFileBuf*>(file.get())->IsOpen() && !std::istream::bad()) clear();
    std::ios_base::seekdir dir = whence == 1 ? std::ios_base::cur : whence == 2 ? std::ios_base::end : std::ios_base::beg;
    seekg(offset, dir);
  }
  return *this;
}

long lstream::tell() {
  if (memory) return long(memoryBuf.Position());
  if (!file) return 0;
  // Asked of the buffer, so that a stream at its end still tells where it is.
  std::streamoff pos = file->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
  return pos < 0 ? 0 : long(pos);
}

bool lstream::is_open() const {
  if (memory) return data != nullptr;
  return file && good();
}

bool lstream::bad() const {
  if (memory) return data == nullptr;
  return !file || std::istream::bad();
}

void lstream::close() {
  rdbuf(nullptr);
  data.reset();
  memoryBuf.Attach(nullptr, 0);
  memory = false;
  file.reset();
  ForgetStreamState();
}

bool lstream::OpenPackEntry(const char* path) {
  TPackState& pack = Pack();
  pack.lastEntry = nullptr;
  if (!path || std::strlen(path) >= PackNameSize) return false;

  std::string packPath;
  std::size_t prefix = 0;
  std::uint32_t first = FindPack(path, packPath, prefix);
  if (first == 0) return false;
  if (!EnsureTable()) return false;

  if (!pack.file || !EqualIgnoringCase(packPath.c_str(), pack.path.c_str())) {
    ClosePack();
    if (!EnsureTable()) return false;
    auto packFile = std::make_unique<plat::InputFile>();
    if (!packFile->Open(packPath)) return false;
    pack.file = std::move(packFile);
    pack.path = packPath;
    std::uint8_t key[8];
    MakePackIceKey(PackSettings(), key);
    PackIce().Set(key);
    std::memset(key, 0, sizeof key);
    if (!ReadPackDirectory(first)) {
      // Forget the pack, so that the next open reads it afresh.
      ClosePack();
      return false;
    }
  }

  std::string name(path + prefix + (path[prefix] ? 1 : 0));
  for (char& c : name)
    if (c == '\\') c = '/';
  const TPackEntry* entry = FindPackEntry(name.c_str());
  if (!entry) return false;
  found = true;

  // Sizes come from the file: an entry whose data lies past the end of the
  // pack, or that claims more than its stored bytes can inflate to, is refused.
  if (std::uint64_t(entry->dataOffset) + entry->storedSize > pack.size) return false;
  bool compressed = entry->flags & PackCompressed;
  if (compressed && entry->unpackedSize > std::uint64_t(entry->storedSize) * MaxInflateRatio + InflateSlack) {
    return false;
  }
  pack.lastEntry = entry;

  std::unique_ptr<char[]> stored(new (std::nothrow) char[entry->storedSize ? entry->storedSize : 1]);
  if (!stored) return false;
  if (!ReadExactly(*pack.file, entry->dataOffset, stored.get(), entry->storedSize)) return false;
  auto* bytes = reinterpret_cast<std::uint8_t*>(stored.get());

  if (entry->flags & PackEnciphered) {
    // Whole blocks only; the bytes of a trailing partial block stay as they are.
    for (std::size_t i = 0; i + TIceKey::BlockSize <= entry->storedSize; i += TIceKey::BlockSize)
      PackIce().Decrypt(bytes + i, bytes + i);
  }
  pack.table->Apply(bytes, entry->storedSize);

  std::size_t size;
  if (!compressed) {
    // An entry that claims more than it stores is read only as far as it goes.
    size = std::min(entry->unpackedSize, entry->storedSize);
  } else {
    std::unique_ptr<char[]> inflated(new (std::nothrow) char[entry->unpackedSize ? entry->unpackedSize : 1]);
    if (!inflated) return false;
    uLongf inflatedSize = entry->unpackedSize;
    int rc = uncompress(reinterpret_cast<Bytef*>(inflated.get()), &inflatedSize, bytes, uLong(entry->storedSize));
    if (rc != Z_OK || inflatedSize != entry->unpackedSize) return false;
    stored = std::move(inflated);
    size = entry->unpackedSize;
  }

  data = std::move(stored);
  memoryBuf.Attach(data.get(), size);
  memory = true;
  rdbuf(&memoryBuf);
  return true;
}

const TPackListing* lstream::ListPackEntries() {
  if (!is_open()) return nullptr;
  TPackState& pack = Pack();
  pack.listing.clear();
  for (const TPackEntry& entry : pack.directory) {
    if (EqualIgnoringCase(entry.name, PackHeaderEntryName)) continue;
    TPackListEntry item;
    std::size_t length = std::strlen(entry.name);
    item.name = std::make_unique<char[]>(length + 1);
    std::memcpy(item.name.get(), entry.name, length + 1);
    item.storedSize = entry.storedSize;
    item.unpackedSize = entry.unpackedSize;
    item.flags = (entry.flags & ~3u) | (entry.flags & 1u) << 1 | (entry.flags & 2u) >> 1;
    SetListTime(item, entry);
    pack.listing.push_back(std::move(item));
  }
  return &pack.listing;
}

std::uint32_t IsPackFile(const char* path) {
  if (!path) return 0;
  plat::InputFile file;
  if (!file.Open(path)) return 0;
  std::uint8_t block[1024];
  std::uint64_t z = 0;
  for (;;) {
    std::size_t n = file.Read(block, sizeof block);
    if (n == 0) return 0;
    const void* zero = std::memchr(block, 0, n);
    if (zero) {
      z += std::size_t(static_cast<const std::uint8_t*>(zero) - block);
      break;
    }
    z += n;
  }
  std::uint8_t header[16];
  if (!ReadExactly(file, z + 1, header, sizeof header)) return 0;
  for (int i = 0; i < 8; ++i)
    if (char(header[i] ^ header[i + 8]) != PackSignature[i]) return 0;
  std::uint64_t first = z + 17;
  // Directory offsets are 32-bit; a header beyond their reach is no pack.
  if (first > 0xFFFFFFFFu) return 0;
  return std::uint32_t(first);
}

std::uint32_t FindPack(const char* path, std::string& packPath, std::size_t& prefixLength) {
  if (!path || plat::PathExists(path)) return 0;
  std::size_t length = std::strlen(path);
  for (std::size_t i = 0; i <= length; ++i) {
    if (i < length && !IsSeparator(path[i])) continue;
    std::string candidate(path, i);
    candidate += ".dat";
    std::uint32_t first = IsPackFile(candidate.c_str());
    if (first != 0) {
      packPath = candidate;
      prefixLength = i;
      return first;
    }
  }
  return 0;
}

bool ReadPackDirectory(std::uint32_t firstOffset) {
  TPackState& pack = Pack();
  pack.directory.clear();
  pack.lastEntry = nullptr;
  if (!pack.file || !EnsureTable()) return false;
  std::int64_t size = pack.file->Size();
  if (size < 0) return false;
  pack.size = std::uint64_t(size);
  try {
    // Other writers may lay entries out in any order, so a link may point
    // anywhere inside the file. The walk stops at an entry already read (a
    // loop), and never reads more entries than the file has room for, so
    // links into the middle of entries cannot make it read one per byte.
    const std::uint64_t room = pack.size / PackEntrySize;
    std::unordered_set<std::uint64_t> visited;
    std::uint64_t offset = firstOffset;
    std::uint8_t stored[PackEntrySize];
    while (offset < pack.size && pack.directory.size() < room) {
      // A chain that runs off the end of the file stops there.
      if (pack.size - offset < PackEntrySize) break;
      if (!visited.insert(offset).second) break;
      if (!ReadExactly(*pack.file, offset, stored, PackEntrySize)) return false;
      TPackEntry entry;
      DecodePackEntry(stored, *pack.table, entry);
      pack.directory.push_back(entry);
      offset = entry.nextEntry;
    }
  } catch (const std::bad_alloc&) {
    pack.directory.clear();
    return false;
  }
  return true;
}

const TPackEntry* FindPackEntry(const char* name) {
  if (!name || !*name || std::strlen(name) >= PackNameSize) return nullptr;
  const std::vector<TPackEntry>& directory = Pack().directory;
  for (auto it = directory.rbegin(); it != directory.rend(); ++it)
    if (EqualIgnoringCase(it->name, name)) return &*it;
  return nullptr;
}

void ClosePack() {
  ForgetStreamState();
  TPackState& pack = Pack();
  pack.file.reset();
  pack.path.clear();
  pack.size = 0;
  pack.directory.clear();
}
