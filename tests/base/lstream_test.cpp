// The archive stream: disk and memory modes, the pack search, and the stream
// operations in both modes.

#include <cstring>
#include <ctime>
#include <string>

#include "pack_fixture.h"

namespace packtest {
namespace {

class LStreamTest : public PackTestBase {};

TEST_F(LStreamTest, EmptyPathOpensNothing) {
  lstream s("");
  EXPECT_FALSE(s.is_open());
  EXPECT_TRUE(s.bad());
  EXPECT_EQ(s.tell(), 0);
  char buf[4];
  s.read(buf, 4);
  EXPECT_EQ(s.gcount(), 0);
  EXPECT_EQ(s.ListPackEntries(), nullptr);

  lstream d;
  EXPECT_FALSE(d.is_open());
  EXPECT_EQ(d.tell(), 0);
}

TEST_F(LStreamTest, MissingFileFailsToOpenButIsNotBad) {
  lstream s(Path("nowhere/nothing.bin").c_str());
  EXPECT_FALSE(s.is_open());
  EXPECT_FALSE(s.bad());
  EXPECT_FALSE(s.InMemory());
  char buf[4];
  s.read(buf, 4);
  EXPECT_EQ(s.gcount(), 0);
  // A seek does not bring a file that never opened to life.
  s.seek(0, 0);
  EXPECT_FALSE(s.is_open());
}

TEST_F(LStreamTest, ReadsADiskFileThroughBackslashPaths) {
  WriteFile("Data/GfxDemo/pal.bmp", TextBytes("0123456789"));
  std::string path = dir.string() + "\\Data\\GfxDemo\\pal.bmp";
  lstream s(path.c_str());
  ASSERT_TRUE(s.is_open());
  EXPECT_FALSE(s.InMemory());
  char buf[4];
  s.read(buf, 4);
  EXPECT_EQ(s.gcount(), 4);
  EXPECT_EQ(std::string(buf, 4), "0123");
  EXPECT_EQ(s.tell(), 4);
  s.seek(2, 1);
  EXPECT_EQ(s.tell(), 6);
  s.seek(-3, 2);
  EXPECT_EQ(s.tell(), 7);
  s.seek(1, 0);
  EXPECT_EQ(ReadAll(s), TextBytes("123456789"));
  // At the end the stream still tells where it is, and a seek starts
  // reading afresh, as on an entry in memory.
  EXPECT_EQ(s.tell(), 10);
  EXPECT_FALSE(s.is_open());
  s.seek(0, 0);
  EXPECT_TRUE(s.is_open());
  s.read(buf, 2);
  EXPECT_EQ(s.gcount(), 2);
  EXPECT_EQ(buf[0], '0');
}

TEST_F(LStreamTest, DiskFileWinsOverPackEntry) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("b/c.tga", TextBytes("from the pack"), 0));
  WritePack("a.dat", w);
  WriteFile("a/b/c.tga", TextBytes("from the disk"));
  lstream s(Path("a/b/c.tga").c_str());
  ASSERT_TRUE(s.is_open());
  EXPECT_FALSE(s.InMemory());
  EXPECT_EQ(ReadAll(s), TextBytes("from the disk"));
  std::string packPath;
  std::size_t prefix = 0;
  EXPECT_EQ(FindPack(Path("a/b/c.tga").c_str(), packPath, prefix), 0u);
}

// The packs present and which one a\b\c.tga is read from.
struct TSearchCase {
  const char* what;
  bool outer;   // a.dat holding b/c.tga
  bool middle;  // a/b.dat holding c.tga
  bool inner;   // a/b/c.tga.dat holding an entry named after nothing
  const char* expected;  // content read, or null when nothing opens
};

void PrintTo(const TSearchCase& c, std::ostream* os) { *os << c.what; }

class LStreamSearchTest : public LStreamTest, public testing::WithParamInterface<TSearchCase> {};

TEST_P(LStreamSearchTest, TriesLeadingFoldersFromTheLeft) {
  const TSearchCase& c = GetParam();
  if (c.outer) {
    TPackWriter w;
    ASSERT_TRUE(w.Add("b/c.tga", TextBytes("outer"), 0));
    WritePack("a.dat", w);
  }
  if (c.middle) {
    TPackWriter w;
    ASSERT_TRUE(w.Add("c.tga", TextBytes("middle"), PackCompressed));
    WritePack("a/b.dat", w);
  }
  if (c.inner) {
    TPackWriter w;
    ASSERT_TRUE(w.Add("c.tga", TextBytes("inner"), 0));
    WritePack("a/b/c.tga.dat", w);
  }
  const std::string path = dir.string() + "\\a\\b\\c.tga";
  lstream s(path.c_str());
  if (!c.expected) {
    EXPECT_FALSE(s.is_open()) << c.what;
    return;
  }
  ASSERT_TRUE(s.is_open()) << c.what;
  EXPECT_EQ(ReadAll(s), TextBytes(c.expected)) << c.what;

  std::string packPath;
  std::size_t prefix = 0;
  ASSERT_NE(FindPack(path.c_str(), packPath, prefix), 0u);
  EXPECT_EQ(path[prefix], '\\');
}

INSTANTIATE_TEST_SUITE_P(Packs, LStreamSearchTest,
                         testing::Values(TSearchCase{"outer only", true, false, false, "outer"},
                                         TSearchCase{"middle only", false, true, false, "middle"},
                                         TSearchCase{"outer wins over middle", true, true, false, "outer"},
                                         // The pack found first is the one used, even
                                         // when the entry is elsewhere.
                                         TSearchCase{"inner pack names no entry", false, false, true, nullptr},
                                         TSearchCase{"no pack", false, false, false, nullptr}));

TEST_F(LStreamTest, EntryNamesIgnoreCaseAndTheLaterDuplicateWins) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("Sound8/Misc/Zoom1.wav", TextBytes("old"), 0));
  ASSERT_TRUE(w.Add("sound8/misc/zoom1.WAV", TextBytes("new"), 0));
  WritePack("Data.dat", w);
  lstream s((dir.string() + "/Data\\SOUND8\\misc\\zoom1.wav").c_str());
  ASSERT_TRUE(s.is_open());
  EXPECT_EQ(ReadAll(s), TextBytes("new"));
}

TEST_F(LStreamTest, MemoryModeSeekTellAndRead) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("e", TextBytes("0123456789"), PackCompressed));
  WritePack("p.dat", w);
  lstream s(Path("p/e").c_str());
  ASSERT_TRUE(s.is_open());
  ASSERT_TRUE(s.InMemory());

  struct {
    long offset;
    int whence;
    long expected;
  } seeks[] = {
      {0, 2, 10},   // the end
      {3, 0, 3},    // from the start
      {2, 1, 5},    // from the current position
      {-1, 1, 4},   // back
      {2, 2, 8},    // counted back from the end
      {-1, 0, 10},  // before the start: the end
      {11, 0, 10},  // past the end: the end
      {-20, 1, 10}, // before the start from the current position
      {0, 0, 0},
  };
  for (const auto& k : seeks) {
    s.seek(k.offset, k.whence);
    EXPECT_EQ(s.tell(), k.expected) << k.offset << "," << k.whence;
  }

  char buf[16];
  s.seek(7, 0);
  s.read(buf, sizeof buf);
  EXPECT_EQ(s.gcount(), 3);
  EXPECT_EQ(std::string(buf, 3), "789");
  EXPECT_EQ(s.tell(), 10);
  s.read(buf, sizeof buf);
  EXPECT_EQ(s.gcount(), 0);
  EXPECT_TRUE(s.is_open());

  // The memory stream has no failure state: reading goes on after a seek.
  s.seek(0, 0);
  unsigned char ubuf[2];
  s.read(ubuf, 2);
  EXPECT_EQ(ubuf[1], '1');
  signed char sbuf[2];
  s.read(sbuf, 2);
  EXPECT_EQ(sbuf[0], '2');
  EXPECT_EQ(s.tell(), 4);
}

TEST_F(LStreamTest, StandsWhereAnInputStreamIsExpected) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("lines.txt", TextBytes("first line\nsecond\n\nlast"), PackEnciphered));
  WritePack("t.dat", w);
  lstream s(Path("t/lines.txt").c_str());
  ASSERT_TRUE(s.is_open());
  std::istream& in = s;
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"first line", "second", "", "last"}));
  // The stream's own seek brings it back after the standard reads ran dry.
  s.seek(0, 0);
  char c = 0;
  s.read(&c, 1);
  EXPECT_EQ(c, 'f');
}

TEST_F(LStreamTest, EmptyEntryOpens) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("empty", {}, PackCompressed | PackEnciphered));
  WritePack("p.dat", w);
  lstream s(Path("p/empty").c_str());
  ASSERT_TRUE(s.is_open());
  s.seek(0, 2);
  EXPECT_EQ(s.tell(), 0);
}

TEST_F(LStreamTest, TwoPacksInTurn) {
  TPackWriter first, second;
  ASSERT_TRUE(first.Add("only.txt", TextBytes("only in first"), 0));
  ASSERT_TRUE(first.Add("both.txt", TextBytes("first"), PackEnciphered));
  ASSERT_TRUE(second.Add("both.txt", TextBytes("second"), PackCompressed));
  WritePack("one.dat", first);
  WritePack("two.dat", second);

  for (int round = 0; round < 2; ++round) {
    lstream a(Path("one/both.txt").c_str());
    EXPECT_EQ(ReadAll(a), TextBytes("first"));
    lstream b(Path("two/both.txt").c_str());
    EXPECT_EQ(ReadAll(b), TextBytes("second"));
    // While the second pack is open, the first one's entries are not there.
    EXPECT_EQ(FindPackEntry("only.txt"), nullptr);
  }
  lstream again(Path("one/only.txt").c_str());
  EXPECT_EQ(ReadAll(again), TextBytes("only in first"));
}

TEST_F(LStreamTest, StreamsOfOnePackLiveSideBySide) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("a", TextBytes("aaaa"), PackEnciphered));
  ASSERT_TRUE(w.Add("b", TextBytes("bbbb"), PackCompressed));
  WritePack("p.dat", w);
  lstream a(Path("p/a").c_str());
  lstream b(Path("p/b").c_str());
  a.close();  // frees the table; the next open rebuilds it
  lstream c(Path("p/b").c_str());
  EXPECT_FALSE(a.is_open());
  EXPECT_EQ(ReadAll(b), TextBytes("bbbb"));
  EXPECT_EQ(ReadAll(c), TextBytes("bbbb"));
}

TEST_F(LStreamTest, ClosedStreamGivesNothing) {
  WriteFile("f.txt", TextBytes("abc"));
  lstream s(Path("f.txt").c_str());
  ASSERT_TRUE(s.is_open());
  s.close();
  EXPECT_FALSE(s.is_open());
  EXPECT_TRUE(s.bad());
  EXPECT_EQ(s.tell(), 0);
  char buf[2];
  s.read(buf, 2);
  EXPECT_EQ(s.gcount(), 0);
}

TEST_F(LStreamTest, PathsOf260CharactersAreNotLookedUpInPacks) {
  // Entry names sized so that the whole path has 259 and 260 characters.
  const std::size_t room = 259 - Path("p/").size();
  ASSERT_GT(room, 2u);
  const std::string fits(room, 'x'), tooLong(room + 1, 'y');
  TPackWriter w;
  ASSERT_TRUE(w.Add(fits, TextBytes("fits"), 0));
  ASSERT_TRUE(w.Add(tooLong, TextBytes("too long"), 0));
  WritePack("p.dat", w);
  lstream near(Path("p/" + fits).c_str());
  EXPECT_TRUE(near.is_open());
  lstream far(Path("p/" + tooLong).c_str());
  EXPECT_FALSE(far.is_open());
}

TEST_F(LStreamTest, ListsThePackInChainOrder) {
  const std::int64_t when = 1000000000;  // 2001-09-09 01:46:40 UTC
  TPackWriter w;
  ASSERT_TRUE(w.Add("b.txt", TextBytes("bb"), PackEnciphered, UnixTimeToFileTime(when)));
  ASSERT_TRUE(w.Add(PackHeaderEntryName, TextBytes("header"), 0));
  ASSERT_TRUE(w.Add("dir/a.txt", PatternBytes(400), PackCompressed, UnixTimeToFileTime(when)));
  ASSERT_TRUE(w.Add("c.txt", TextBytes("c"), PackCompressed | PackEnciphered));
  WritePack("list.dat", w);

  lstream s(Path("list/c.txt").c_str());
  ASSERT_TRUE(s.is_open());
  const TPackListing* listing = s.ListPackEntries();
  ASSERT_NE(listing, nullptr);
  ASSERT_EQ(listing->size(), 3u);
  EXPECT_STREQ((*listing)[0].name.get(), "b.txt");
  EXPECT_STREQ((*listing)[1].name.get(), "dir/a.txt");
  EXPECT_STREQ((*listing)[2].name.get(), "c.txt");
  // Bits 0 and 1 exchanged: bit 0 compressed, bit 1 enciphered.
  EXPECT_EQ((*listing)[0].flags, 2u);
  EXPECT_EQ((*listing)[1].flags, 1u);
  EXPECT_EQ((*listing)[2].flags, 3u);
  EXPECT_EQ((*listing)[1].unpackedSize, 400u);
  EXPECT_LT((*listing)[1].storedSize, 400u);

  std::time_t t = std::time_t(when);
  std::tm local = *std::localtime(&t);
  const TPackListEntry& a = (*listing)[1];
  EXPECT_EQ(a.year, local.tm_year + 1900);
  EXPECT_EQ(a.month, local.tm_mon + 1);
  EXPECT_EQ(a.day, local.tm_mday);
  EXPECT_EQ(a.hour, local.tm_hour);
  EXPECT_EQ(a.minute, local.tm_min);
  EXPECT_EQ(a.second, local.tm_sec);

  // The header entry itself can still be opened by name.
  lstream h(Path("list/the lstream header").c_str());
  EXPECT_EQ(ReadAll(h), TextBytes("header"));
}

}  // namespace
}  // namespace packtest
