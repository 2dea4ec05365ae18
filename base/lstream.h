#pragma once
// The archive stream: every data file of the game is opened through it. It
// reads a plain file on disk or, when the path is not on disk, an entry of a
// ".dat" pack named after one of the path's leading folders. A pack entry is
// read, deciphered, unscrambled and inflated in one go when the stream opens;
// every later read is a memory copy.
//
// The pack state is global (one pack open at a time for the whole program)
// and unguarded: streams are opened and read on the game's thread only.

#include <cstdint>
#include <istream>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "base/packformat.h"

// One record of a pack listing.
struct TPackListEntry {
  std::unique_ptr<char[]> name;  // heap copy of the entry name
  std::uint32_t storedSize = 0;
  std::uint32_t unpackedSize = 0;
  // The entry flags with bits 0 and 1 exchanged: bit 0 compressed, bit 1
  // enciphered.
  std::uint32_t flags = 0;
  // The entry's write time in local time.
  std::uint8_t second = 0;
  std::uint8_t minute = 0;
  std::uint8_t hour = 0;
  std::uint8_t day = 0;
  std::uint8_t month = 0;
  std::uint16_t year = 0;
};

using TPackListing = std::vector<TPackListEntry>;

// Input stream over a disk file or a pack entry. It derives from the standard
// input stream so that it can stand where one is expected (line readers and
// the like read through its buffer); its own read, seek and tell follow the
// stream's rules in both modes.
class lstream : public std::istream {
 public:
  static constexpr int DefaultProtection = 0644;

  lstream();
  // Opens the path (empty: nothing is opened). A file or folder on disk always
  // wins over a pack entry of the same name. The mode and protection are
  // those of the disk file stream.
  explicit lstream(const char* path, std::ios_base::openmode mode = std::ios_base::in | std::ios_base::binary,
                   int protection = DefaultProtection);
  ~lstream() override;

  lstream(const lstream&) = delete;
  lstream& operator=(const lstream&) = delete;

  // Copies up to n bytes and advances; in memory mode the copy stops at the
  // entry's end. gcount() tells how many bytes came.
  lstream& read(char* buffer, std::streamsize n);
  lstream& read(unsigned char* buffer, std::streamsize n);
  lstream& read(signed char* buffer, std::streamsize n);

  // whence: 0 from the start, 1 from the current position, 2 from the end.
  // In memory mode an end seek counts back from the end, and any position
  // past the end (or before the start) becomes the end.
  lstream& seek(long offset, int whence);
  // 0 when nothing is open.
  long tell();

  bool is_open() const;
  // Memory mode: no data. Disk mode: no file stream, or its bad state. A plain
  // failed open is not bad; is_open is the test for that.
  bool bad() const;

  // Frees the disk stream or the entry bytes, and zeroes and frees the
  // scramble table; the pack itself stays open.
  void close();

  bool InMemory() const { return memory; }
  // The path named something when the stream was opened: a file or folder
  // on disk, or an entry of a pack, whether or not it could then be read.
  bool Found() const { return found; }

  // Fills the stream from the pack the path lives in; false when the path is
  // in no pack or the entry cannot be read.
  bool OpenPackEntry(const char* path);

  // For an open stream, the listing of the open pack in chain order, without
  // the stream header entry; null when the stream is not open. The listing
  // stays valid until the next listing, close or pack change.
  const TPackListing* ListPackEntries();

 private:
  // Get area over the entry bytes of memory mode.
  class TMemoryBuf : public std::streambuf {
   public:
    void Attach(char* bytes, std::size_t size);
    std::size_t Position() const { return std::size_t(gptr() - eback()); }
    std::size_t Size() const { return std::size_t(egptr() - eback()); }
    void SetPosition(std::size_t pos) { setg(eback(), eback() + pos, egptr()); }

   protected:
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
  };

  void OpenDisk(const char* path, std::ios_base::openmode mode);
  lstream& ReadBytes(char* buffer, std::streamsize n);

  bool memory = false;
  bool found = false;
  std::unique_ptr<std::streambuf> file;  // disk mode: the open file, owned
  std::unique_ptr<char[]> data;          // memory mode: the entry bytes, owned
  TMemoryBuf memoryBuf;
};

// Offset of the first directory entry of a pack, or 0 when the file is not a
// pack.
std::uint32_t IsPackFile(const char* path);

// Finds the pack a path lives in: for a path a\b\c the packs a.dat, a\b.dat
// and a\b\c.dat are tried in turn. Returns the first directory entry's offset
// (0: no pack), the pack's path and the index of the separator that ends the
// pack part of the path.
std::uint32_t FindPack(const char* path, std::string& packPath, std::size_t& prefixLength);

// Reads the open pack's directory from its first entry on; false on a read
// or allocation failure.
bool ReadPackDirectory(std::uint32_t firstOffset);

// The directory entry of the open pack whose name equals the name ignoring
// case; null for a null or empty name or one of 260 characters or more.
const TPackEntry* FindPackEntry(const char* name);

// Closes the streams' state and the open pack, and drops its directory.
void ClosePack();
