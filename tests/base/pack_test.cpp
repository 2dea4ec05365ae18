// The ".dat" pack format: scramble table, directory entries, header, the
// writer, the settings, and how the reader copes with broken and hostile packs.

#include <zlib.h>

#include <cctype>
#include <cstring>

#include "base/packformat.h"
#include "base/packsettings.h"
#include "base/xortable.h"
#include "pack_fixture.h"

namespace packtest {
namespace {

// Writes v as four little-endian bytes at p, lowest byte first, which is how the entry test lays
// out the expected words.
void StoreLE(std::uint32_t v, std::uint8_t* p) {
  for (int i = 0; i < 4; ++i) p[i] = std::uint8_t(v >> (8 * i));
}

// ---------------------------------------------------------------------------
// Scramble table

TEST(XorTableTest, FollowsTheConstructionByHand) {
  // Key "ab" (97, 98), one round, addend 0, distance 1:
  //   j=0: t0 = 0*97 = 0;          t1 = 1 + 98 + 0 = 99
  //   j=1: t1 = 99*98 mod 256 = 230; t2 = 2 + 97 + 230 = 73
  //   j=2: t2 = 73*97 mod 256 = 169; t3 = 3 + 98 + 169 = 14
  //   j=3: t3 = 14*98 mod 256 = 92
  TXorTable table("ab", 1, 0, 1);
  ASSERT_TRUE(table.IsBuilt());
  // Only bytes 1 to 3 come out of the hand trace; byte 0 is the product 0 * 97 and is not checked.
  EXPECT_EQ(table[1], 230);
  EXPECT_EQ(table[2], 169);
  EXPECT_EQ(table[3], 92);
}

TEST(XorTableTest, RoundAndAddendEnterEveryByte) {
  // Zero rounds leave the identity table; addend and round number are added
  // before the multiplication.
  TXorTable identity("k", 0, 0, 1);
  // With zero rounds, byte i is i modulo 256 across all 1024 bytes.
  for (std::size_t i = 0; i < TXorTable::Size; ++i) ASSERT_EQ(identity[i], std::uint8_t(i));
  // Key "\x01": t[j] = t[j] + addend, then t[j+1] += 1 + t[j].
  TXorTable withAddend(std::string("\x01", 1), 1, 5, 1);
  // Traced: t0 = (0 + 5) * 1 = 5, then t1 = 1 + 1 + 5 = 7, then t1 = (7 + 5) * 1 = 12. A key byte
  // of 1 keeps the multiplication from hiding the addend.
  EXPECT_EQ(withAddend[1], std::uint8_t((1 + 1 + 5) + 5));
}

// Without key bytes the table is not built, whatever the rounds, addend and distance.
TEST(XorTableTest, EmptyKeyBuildsNothing) { EXPECT_FALSE(TXorTable("", 3, 1, 7).IsBuilt()); }

TEST(XorTableTest, ApplyRestartsAfter1024Bytes) {
  TXorTable table("abc", 2, 3, 5);
  Bytes b(2100, 0);
  // Apply XORs the table over the data, so 2100 zero bytes come out as the table itself, starting
  // over from index 0 at bytes 1024 and 2048.
  table.Apply(b.data(), b.size());
  for (std::size_t i = 0; i < b.size(); ++i) ASSERT_EQ(b[i], table[i % 1024]) << i;
}

// ---------------------------------------------------------------------------
// Settings

TEST(PackSettingsTest, DefaultsAreUsable) {
  // The built-in settings must hold a 138-character alphanumeric key, at least one round and a
  // distance from 1 to 1023. The banner must also have no zero byte, since the header ends the
  // banner at its first zero.
  TPackSettings s = DefaultPackSettings();
  EXPECT_EQ(s.keyText.size(), 138u);
  for (char c : s.keyText) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)));
  EXPECT_GT(s.tableRounds, 0);
  EXPECT_GT(s.tableDistance, 0u);
  EXPECT_LT(s.tableDistance, 1024u);
  EXPECT_EQ(s.banner.find('\0'), std::string::npos);
}

TEST(PackSettingsTest, ParsesEveryName) {
  TPackSettings s = DefaultPackSettings();
  std::string error;
  // Every name appears once, and blank lines and lines starting with # are skipped. icestored is
  // 40 bytes in hex, here 39 zero bytes followed by 0xff.
  ASSERT_TRUE(ParsePackSettings("# our own packs\n"
                                "keytext = Abc123\n"
                                "rounds = 2\n"
                                "addend = 0x10\n"
                                "distance = 513\n"
                                "\n"
                                "iceseed = 0001020304050607\n"
                                "icestored = " +
                                    std::string(78, '0') + "ff\n" +
                                    "signaturemask = A0A1A2A3A4A5A6A7\n"
                                    "banner = My pack\n"
                                    "maskseed = 99\n",
                                s, error))
      << error;
  EXPECT_EQ(s.keyText, "Abc123");
  EXPECT_EQ(s.tableRounds, 2);
  EXPECT_EQ(s.tableAddend, 0x10);
  EXPECT_EQ(s.tableDistance, 513u);
  EXPECT_EQ(s.iceSeed[7], 7);
  EXPECT_EQ(s.iceStored[39], 0xff);
  EXPECT_EQ(s.iceStored[0], 0);
  EXPECT_EQ(s.signatureMask[0], 0xA0);
  EXPECT_EQ(s.banner, "My pack");
  EXPECT_EQ(s.entryMaskSeed, 99u);
}

TEST(PackSettingsTest, RefusesBadLinesAndKeepsTheSettings) {
  // Limits shown by these lines: rounds from 1 to 64, addend below 256, distance from 1 to 1023,
  // iceseed exactly 8 hex bytes, and maskseed within 32 bits. Unknown names and lines without =
  // are refused.
  const char* bad[] = {
      "keytext = has space", "keytext = ", "keytext = dash-ed", "rounds = 0",      "rounds = 65",
      "rounds = -1",         "addend = 256",  "distance = 0",   "distance = 1024", "iceseed = 0011",
      "iceseed = zz11223344556677", "signaturemask = 00", "colour = red", "no equals sign",
      "maskseed = 0x100000000",
  };
  for (const char* line : bad) {
    TPackSettings s = DefaultPackSettings();
    std::string error;
    // Each bad line follows a good "rounds = 5" line, and the settings must still equal the
    // defaults afterwards, so a parse takes either all lines or none.
    EXPECT_FALSE(ParsePackSettings(std::string("rounds = 5\n") + line + "\n", s, error)) << line;
    EXPECT_FALSE(error.empty()) << line;
    EXPECT_EQ(s, DefaultPackSettings()) << line;
  }
}

TEST(PackSettingsTest, NumbersAreDecimalOrHexAfter0x) {
  const struct {
    const char* value;
    bool taken;
    std::uint32_t seed;
  } cases[] = {
      {"010", true, 10},         {"08", true, 8},         {"0", true, 0},        {"0x1F", true, 31},
      {"0XfF", true, 255},       {"4294967295", true, 0xFFFFFFFFu},              {"0x", false, 0},
      {"0x0x5", false, 0},       {"0x-5", false, 0},      {"1e2", false, 0},     {"0b1", false, 0},
      {"12 3", false, 0},        {"4294967296", false, 0}, {"99999999999999999999999", false, 0},
  };
  // Leading zeros stay decimal (010 is 10, 08 is 8) and only 0x or 0X switches to hex. The parse
  // refuses a bare or doubled prefix, a sign, an exponent, a binary prefix, inner spaces, and
  // anything above 4294967295, and the default seed is kept.
  for (const auto& c : cases) {
    TPackSettings s = DefaultPackSettings();
    std::string error;
    EXPECT_EQ(ParsePackSettings(std::string("maskseed = ") + c.value + "\n", s, error), c.taken) << c.value;
    EXPECT_EQ(s.entryMaskSeed, c.taken ? c.seed : DefaultPackSettings().entryMaskSeed) << c.value;
  }
}

TEST(PackSettingsTest, ThePackIceKeyFoldsTheStoredBytesIntoTheSeed) {
  TPackSettings s = DefaultPackSettings();
  s.iceSeed = {1, 2, 3, 4, 5, 6, 7, 8};
  s.iceStored.fill(0);
  s.iceStored[0] = 0x10;
  s.iceStored[8] = 0x01;
  s.iceStored[39] = 0x80;
  std::uint8_t key[8];
  // Key byte i is iceSeed[i] XORed with the stored bytes whose position modulo 8 is i. So stored
  // bytes 0 and 8 both land on key byte 0, and byte 39 lands on key byte 7.
  MakePackIceKey(s, key);
  const std::uint8_t expected[8] = {1 ^ 0x10 ^ 0x01, 2, 3, 4, 5, 6, 7, 8 ^ 0x80};
  EXPECT_EQ(0, std::memcmp(key, expected, 8));
}

// ---------------------------------------------------------------------------
// Directory entries

TPackSettings TestSettings() {
  // Settings unlike the built-in ones, so the entry tests work on a table of their own.
  TPackSettings s = DefaultPackSettings();
  s.keyText = "Key0123456789";
  s.tableRounds = 2;
  s.tableAddend = 7;
  s.tableDistance = 11;
  return s;
}

// The seven words differ in every byte, so a misplaced or swapped field shows up in the byte
// comparison; flags 3 sets both known flags.
TPackEntry SampleEntry() {
  TPackEntry e;
  e.flags = 3;
  e.dataOffset = 0x11223344;
  e.storedSize = 0x00000D0C;
  e.unpackedSize = 0x00010203;
  e.nextEntry = 0xA0B0C0D0;
  e.writeTimeLow = 0x89ABCDEF;
  e.writeTimeHigh = 0x01D2F3A4;
  std::strcpy(e.name, "GfxDemo/Pal.bmp");
  // Mask word i is 0x01020304 * (i + 1) + 0x55; for example, word 0 is 0x01020359.
  for (std::size_t i = 0; i < PackMaskWords; ++i) e.mask[i] = 0x01020304u * std::uint32_t(i + 1) + 0x55u;
  return e;
}

TEST(PackEntryTest, IsExactly316BytesLaidOutFieldByField) {
  TPackSettings s = TestSettings();
  TXorTable table = MakePackXorTable(s);
  TPackEntry e = SampleEntry();

  // The bytes as the format lays them out: seven little-endian words, the
  // name field, the mask; then words 0 to 6 XORed with the mask, and all of it
  // with the table.
  std::uint8_t expected[316] = {};
  const std::uint32_t words[7] = {e.flags,     e.dataOffset,   e.storedSize,  e.unpackedSize,
                                  e.nextEntry, e.writeTimeLow, e.writeTimeHigh};
  for (int i = 0; i < 7; ++i) StoreLE(words[i] ^ e.mask[i], expected + 4 * i);
  // The name field runs from byte 28 to byte 287. The 16 bytes copied are the 15-character name
  // and its zero, and the rest of the field stays zero.
  std::memcpy(expected + 28, "GfxDemo/Pal.bmp", 16);
  // The mask starts at 288, and 288 + 7 * 4 = 316, the entry size.
  for (int i = 0; i < 7; ++i) StoreLE(e.mask[i], expected + 288 + 4 * i);
  // The table is indexed by the byte's position within the entry, starting from 0.
  for (int i = 0; i < 316; ++i) expected[i] ^= table[std::size_t(i)];

  // Four 0xEE guard bytes past the entry show that EncodePackEntry writes exactly 316 bytes.
  std::uint8_t stored[PackEntrySize + 4];
  std::memset(stored, 0xEE, sizeof stored);
  EncodePackEntry(e, table, stored);
  EXPECT_EQ(0, std::memcmp(stored, expected, 316));
  // Not one byte more.
  for (int i = 316; i < 320; ++i) EXPECT_EQ(stored[i], 0xEE);
  static_assert(PackEntrySize == 316);
}

TEST(PackEntryTest, DecodeUndoesEncode) {
  TXorTable table = MakePackXorTable(TestSettings());
  TPackEntry e = SampleEntry();
  std::uint8_t stored[PackEntrySize];
  EncodePackEntry(e, table, stored);
  TPackEntry d;
  DecodePackEntry(stored, table, d);
  EXPECT_EQ(d.flags, e.flags);
  EXPECT_EQ(d.dataOffset, e.dataOffset);
  EXPECT_EQ(d.storedSize, e.storedSize);
  EXPECT_EQ(d.unpackedSize, e.unpackedSize);
  EXPECT_EQ(d.nextEntry, e.nextEntry);
  EXPECT_EQ(d.writeTimeLow, e.writeTimeLow);
  EXPECT_EQ(d.writeTimeHigh, e.writeTimeHigh);
  EXPECT_STREQ(d.name, e.name);
  EXPECT_EQ(0, std::memcmp(d.mask, e.mask, sizeof e.mask));
}

TEST(PackEntryTest, NameWithoutTerminatorIsCutAt259) {
  TXorTable table = MakePackXorTable(TestSettings());
  TPackEntry e = SampleEntry();
  // Fills the whole name field with 'n' and no zero byte.
  std::memset(e.name, 'n', sizeof e.name);
  std::uint8_t stored[PackEntrySize];
  EncodePackEntry(e, table, stored);
  TPackEntry d;
  DecodePackEntry(stored, table, d);
  // Decoding keeps 259 characters, so the name always ends with a zero inside its field.
  EXPECT_EQ(std::strlen(d.name), 259u);
  // The mask after the name is read as it stands.
  EXPECT_EQ(d.mask[0], e.mask[0]);
}

TEST(PackEntryTest, FileTimeConversionRoundTrips) {
  // Unix time 0 converts to 116444736000000000 and back again, and a Unix time earlier than file
  // time 0 converts to 0.
  EXPECT_EQ(UnixTimeToFileTime(0), 116444736000000000ull);
  EXPECT_EQ(FileTimeToUnixTime(116444736000000000ull), 0);
  EXPECT_EQ(FileTimeToUnixTime(UnixTimeToFileTime(1700000000)), 1700000000);
  EXPECT_EQ(UnixTimeToFileTime(-20000000000), 0u);
}

// ---------------------------------------------------------------------------
// Writer and header

TEST(PackWriterTest, RefusesBadEntries) {
  TPackWriter w;
  std::string why;
  // Refused in turn: an empty name, a 260-character name, a name with a zero inside, and flag
  // value 4, which is neither PackEnciphered (1) nor PackCompressed (2). None of them is counted.
  EXPECT_FALSE(w.Add("", {}, 0, 0, &why));
  EXPECT_FALSE(why.empty());
  EXPECT_FALSE(w.Add(std::string(260, 'a'), {}, 0));
  EXPECT_FALSE(w.Add(std::string("a\0b", 3), {}, 0));
  EXPECT_FALSE(w.Add("a", {}, 4));
  EXPECT_EQ(w.GetCount(), 0u);
  // 259 characters is the longest name that fits the 260-byte field together with its zero.
  EXPECT_TRUE(w.Add(std::string(259, 'a'), {}, 0));
  EXPECT_EQ(w.GetCount(), 1u);
}

TEST(PackWriterTest, HeaderIsBannerZeroMaskedSignatureAndMask) {
  TPackSettings s = DefaultPackSettings();
  s.banner = "hello";
  TPackWriter w(s);
  ASSERT_TRUE(w.Add("x", TextBytes("data"), 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  // Traced: banner 5, zero 1, masked signature 8, mask 8, one 316-byte entry, and 4 data bytes,
  // giving 342.
  ASSERT_EQ(pack.size(), 5 + 1 + 16 + 316 + 4u);
  EXPECT_EQ(0, std::memcmp(pack.data(), "hello", 5));
  EXPECT_EQ(pack[5], 0);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(pack[6 + std::size_t(i) + 8], s.signatureMask[std::size_t(i)]);
    // Each signature byte is stored XORed with the mask byte 8 positions later, so XORing the two
    // halves gives the signature text back.
    EXPECT_EQ(char(pack[6 + std::size_t(i)] ^ pack[14 + std::size_t(i)]), "cLib!317"[i]);
  }
  // The single entry ends the chain at the end of the file and points at the
  // data right behind the directory.
  TPackEntry e;
  // 22 is the header length for a 5-byte banner: 5 + 17.
  DecodePackEntry(pack.data() + 22, MakePackXorTable(s), e);
  // The last entry's next link is the file size, which ends the chain.
  EXPECT_EQ(e.nextEntry, pack.size());
  // The data starts right after the directory: 22 + 316 = 338.
  EXPECT_EQ(e.dataOffset, 22u + 316u);
  EXPECT_EQ(e.storedSize, 4u);
  EXPECT_EQ(e.unpackedSize, 4u);
  EXPECT_STREQ(e.name, "x");
}

TEST(PackWriterTest, StoresNamesWithForwardSlashes) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("Sound8\\misc\\zoom1.wav", TextBytes("RIFF"), 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  TPackEntry e;
  DecodePackEntry(pack.data() + PackSettings().banner.size() + 17, MakePackXorTable(PackSettings()), e);
  // Backslashes given to Add are stored as forward slashes.
  EXPECT_STREQ(e.name, "Sound8/misc/zoom1.wav");
}

// A pack made of fixed files with the built-in settings. If this changes,
// packs written before can no longer be read: the settings, the table, the
// ICE key or the layout changed. (No compressed entry here: deflate output
// may differ between zlib versions without being wrong.)
TEST(PackWriterTest, BuiltInSettingsGiveTheSamePackAsAlways) {
  TPackWriter w(DefaultPackSettings());
  ASSERT_TRUE(w.Add("plain.txt", TextBytes("plain text entry"), 0, UnixTimeToFileTime(946684800)));
  // 13 enciphered bytes: one whole 8-byte block goes through ICE, and 5 bytes are only scrambled.
  ASSERT_TRUE(w.Add("ice.bin", TextBytes("thirteen byte"), PackEnciphered, UnixTimeToFileTime(946684801)));
  // 300 enciphered bytes are 37 whole blocks and 4 left over, with write time 0.
  ASSERT_TRUE(w.Add("dir/Pattern.txt", PatternBytes(300), PackEnciphered, 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  // zlib's CRC-32 over the whole pack, starting from 0.
  uLong crc = crc32(0L, pack.data(), uInt(pack.size()));
  EXPECT_EQ(pack.size(), 1315u);
  EXPECT_EQ(crc, 440301725u);
}

// ---------------------------------------------------------------------------
// IsPackFile

class PackHeaderTest : public PackTestBase {};

TEST_F(PackHeaderTest, RecognisesPacksByTheirFirstZeroByte) {
  const Bytes sig = TextBytes("cLib!317");
  // Builds a header: the lead text, a zero byte, the 8 signature bytes XORed with the mask, and
  // then the mask.
  auto header = [&](const std::string& lead, const Bytes& mask) {
    Bytes b = TextBytes(lead);
    b.push_back(0);
    for (int i = 0; i < 8; ++i) b.push_back(sig[std::size_t(i)] ^ mask[std::size_t(i)]);
    b.insert(b.end(), mask.begin(), mask.end());
    return b;
  };
  const Bytes mask = {1, 2, 3, 4, 250, 251, 252, 0};

  WriteFile("good.dat", header("lead", mask));
  // IsPackFile returns the header length, which is where the first entry starts: lead 4 + zero 1 +
  // 16 = 21.
  EXPECT_EQ(IsPackFile(Path("good.dat").c_str()), 4u + 17u);

  // The zero byte may be the very first byte, or lie past the first block.
  WriteFile("first.dat", header("", mask));
  EXPECT_EQ(IsPackFile(Path("first.dat").c_str()), 17u);
  WriteFile("long.dat", header(std::string(3000, 'x'), mask));
  // A 3000-byte lead gives 3017.
  EXPECT_EQ(IsPackFile(Path("long.dat").c_str()), 3017u);

  // Only the first zero byte is tried.
  Bytes wrongFirst = header("a", Bytes(8, 9));
  // Changes a byte of the first header's masked signature. A good header follows, but only the
  // first zero is tried, so the file is refused.
  wrongFirst[3] ^= 0x40;
  Bytes later = header("b", mask);
  wrongFirst.insert(wrongFirst.end(), later.begin(), later.end());
  WriteFile("wrong.dat", wrongFirst);
  EXPECT_EQ(IsPackFile(Path("wrong.dat").c_str()), 0u);

  // 2000 bytes without a zero byte are not a pack.
  WriteFile("nozero.dat", TextBytes(std::string(2000, 'q')));
  EXPECT_EQ(IsPackFile(Path("nozero.dat").c_str()), 0u);

  Bytes cut = header("lead", mask);
  // One byte short of the mask: refused.
  cut.resize(cut.size() - 1);
  WriteFile("cut.dat", cut);
  EXPECT_EQ(IsPackFile(Path("cut.dat").c_str()), 0u);

  WriteFile("empty.dat", {});
  // An empty file, a missing file, a folder and a null path all give 0.
  EXPECT_EQ(IsPackFile(Path("empty.dat").c_str()), 0u);
  EXPECT_EQ(IsPackFile(Path("missing.dat").c_str()), 0u);
  EXPECT_EQ(IsPackFile(dir.string().c_str()), 0u);
  EXPECT_EQ(IsPackFile(nullptr), 0u);
}

// ---------------------------------------------------------------------------
// Round trip through the writer and the stream

struct TRoundTrip {
  // Flags given to Add for the tested entry.
  std::uint32_t flags;
  std::size_t size;
  // Random bytes do not compress; PatternBytes does.
  bool random;
};

void PrintTo(const TRoundTrip& p, std::ostream* os) {
  *os << "flags " << p.flags << ", " << p.size << (p.random ? " random" : " patterned") << " bytes";
}

class PackRoundTripTest : public PackTestBase, public testing::WithParamInterface<TRoundTrip> {};

TEST_P(PackRoundTripTest, EntryComesBackAsWritten) {
  const TRoundTrip& p = GetParam();
  // Random content is seeded with its size, so each case gets the same bytes on every run.
  Bytes content = p.random ? RandomBytes(p.size, unsigned(p.size)) : PatternBytes(p.size);
  TPackWriter w;
  ASSERT_TRUE(w.Add("first.bin", TextBytes("neighbour"), 0));
  ASSERT_TRUE(w.Add("sub/Entry.BIN", content, p.flags));
  // The entry after the tested one uses the same flags and is read afterwards.
  ASSERT_TRUE(w.Add("last.bin", TextBytes("other neighbour"), p.flags));
  WritePack("data.dat", w);

  // Asked for in different case, through the pack name data followed by the entry path.
  lstream s(Path("data/SUB/entry.bin").c_str());
  ASSERT_TRUE(s.is_open());
  EXPECT_FALSE(s.bad());
  EXPECT_TRUE(s.InMemory());
  EXPECT_EQ(ReadAll(s), content);
  // Seeking to the end reports the unpacked size.
  s.seek(0, 2);
  EXPECT_EQ(s.tell(), long(content.size()));

  lstream last(Path("data/last.bin").c_str());
  EXPECT_EQ(ReadAll(last), TextBytes("other neighbour"));
}

// Sizes cover no bytes, 13 (one block and 5 left over), whole blocks (4096), and large sizes, for
// each combination of the two flags.
INSTANTIATE_TEST_SUITE_P(FlagsAndSizes, PackRoundTripTest,
                         testing::Values(TRoundTrip{0, 0, false}, TRoundTrip{0, 13, true},
                                         TRoundTrip{0, 5000, true}, TRoundTrip{PackEnciphered, 0, false},
                                         TRoundTrip{PackEnciphered, 13, true}, TRoundTrip{PackEnciphered, 4096, true},
                                         TRoundTrip{PackCompressed, 0, false}, TRoundTrip{PackCompressed, 13, true},
                                         TRoundTrip{PackCompressed, 70000, false},
                                         TRoundTrip{PackCompressed | PackEnciphered, 0, false},
                                         TRoundTrip{PackCompressed | PackEnciphered, 13, true},
                                         TRoundTrip{PackCompressed | PackEnciphered, 70000, false},
                                         TRoundTrip{PackCompressed | PackEnciphered, 3000, true}));

class PackDataTest : public PackTestBase {
 protected:
  // The data offset of the entry at chain index i of a pack written with the
  // built-in settings.
  static TPackEntry EntryAt(const Bytes& pack, std::size_t i) {
    TPackEntry e;
    // Entries lie back to back after the header, so entry i starts at banner + 17 + 316 * i.
    DecodePackEntry(pack.data() + PackSettings().banner.size() + 17 + i * PackEntrySize,
                    MakePackXorTable(PackSettings()), e);
    return e;
  }
};

TEST_F(PackDataTest, EnciphersWholeBlocksOnlyAndScramblesEverything) {
  // 13 stored bytes with bit 0: the first 8 are enciphered, the last 5 are
  // only scrambled.
  Bytes content = TextBytes("ABCDEFGHIJKLM");
  TPackWriter w;
  ASSERT_TRUE(w.Add("e", content, PackEnciphered));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  TPackEntry e = EntryAt(pack, 0);
  ASSERT_EQ(e.storedSize, 13u);
  TXorTable table = MakePackXorTable(PackSettings());
  const std::uint8_t* stored = pack.data() + e.dataOffset;
  // Bytes 8 to 12, past the last whole block, are the content XORed with the table at the same
  // index.
  for (std::size_t i = 8; i < 13; ++i) EXPECT_EQ(stored[i], content[i] ^ table[i]) << i;
  bool firstBlockPlain = true;
  for (std::size_t i = 0; i < 8; ++i) firstBlockPlain &= stored[i] == (content[i] ^ table[i]);
  // The first block differs from the merely scrambled content, so it also went through the cipher.
  EXPECT_FALSE(firstBlockPlain);

  WriteFile("p.dat", pack);
  lstream s(Path("p/e").c_str());
  EXPECT_EQ(ReadAll(s), content);
}

TEST_F(PackDataTest, CompressedEntryIsDeflateUnderTheScramble) {
  Bytes content = PatternBytes(1000);
  TPackWriter w;
  ASSERT_TRUE(w.Add("z", content, PackCompressed));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  TPackEntry e = EntryAt(pack, 0);
  EXPECT_LT(e.storedSize, e.unpackedSize);
  EXPECT_EQ(e.unpackedSize, 1000u);
  Bytes stored(pack.begin() + e.dataOffset, pack.begin() + e.dataOffset + e.storedSize);
  // XORing with the table again undoes the scramble and leaves a zlib stream that uncompress
  // inflates to the 1000 bytes.
  MakePackXorTable(PackSettings()).Apply(stored.data(), stored.size());
  Bytes out(1000);
  uLongf outSize = out.size();
  ASSERT_EQ(uncompress(out.data(), &outSize, stored.data(), uLong(stored.size())), Z_OK);
  EXPECT_EQ(out, content);
}

// ---------------------------------------------------------------------------
// Broken and hostile packs

// A pack of three entries with one field of one entry rewritten.
struct THostileCase {
  const char* what;
  std::size_t entry;  // chain index of the entry changed
  // Rewrites fields of the decoded entry; it receives the pack size for the cases that point at or
  // past the end.
  void (*change)(TPackEntry& e, std::size_t packSize);
  // Which of the three entries open afterwards.
  bool opens[3];
};

void PrintTo(const THostileCase& c, std::ostream* os) { *os << c.what; }

class PackHostileTest : public PackDataTest, public testing::WithParamInterface<THostileCase> {};

TEST_P(PackHostileTest, RefusesWhatItCannotReadAndKeepsTheRest) {
  const THostileCase& c = GetParam();
  TPackWriter w;
  ASSERT_TRUE(w.Add("one", TextBytes("first entry"), 0));
  ASSERT_TRUE(w.Add("two", PatternBytes(500), PackCompressed));
  ASSERT_TRUE(w.Add("three", TextBytes("third entry data"), PackEnciphered));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  // Byte offset of the changed entry: the header, then 316 bytes for each earlier entry.
  const std::size_t at = PackSettings().banner.size() + 17 + c.entry * PackEntrySize;
  TPackEntry e = EntryAt(pack, c.entry);
  c.change(e, pack.size());
  // Encoded again in place with the same table, so only the changed fields differ from the written
  // pack.
  EncodePackEntry(e, MakePackXorTable(PackSettings()), pack.data() + at);
  WriteFile("h.dat", pack);

  const char* names[3] = {"one", "two", "three"};
  for (int i = 0; i < 3; ++i) {
    lstream s(Path(std::string("h/") + names[i]).c_str());
    EXPECT_EQ(s.is_open(), c.opens[i]) << c.what << ": " << names[i];
    if (!s.is_open()) {
      // An entry that did not open gives back no bytes.
      char buf[8];
      s.read(buf, sizeof buf);
      EXPECT_EQ(s.gcount(), 0) << c.what;
    }
  }
}

// Each bad field makes only its own entry fail, and the inflated size must match exactly in both
// directions. A broken link loses the entries after it, a chain that skips an entry loses only
// that one, and unknown flag bits are ignored.
INSTANTIATE_TEST_SUITE_P(
    Fields, PackHostileTest,
    testing::Values(
        THostileCase{"data past the end", 0, [](TPackEntry& e, std::size_t n) { e.dataOffset = std::uint32_t(n); },
                     {false, true, true}},
        THostileCase{"stored size past the end", 0,
                     [](TPackEntry& e, std::size_t) { e.storedSize = 0xFFFFFFF0u; }, {false, true, true}},
        THostileCase{"offset and size wrapping 32 bits", 0,
                     [](TPackEntry& e, std::size_t) {
                       // In 32-bit arithmetic 0xFFFFFFFF + 2 is 1, which looks in range, yet the
                       // entry is still refused.
                       e.dataOffset = 0xFFFFFFFFu;
                       e.storedSize = 2;
                     },
                     {false, true, true}},
        THostileCase{"absurd inflated size", 1, [](TPackEntry& e, std::size_t) { e.unpackedSize = 0xFFFFFFFFu; },
                     {true, false, true}},
        THostileCase{"inflated size one too big", 1, [](TPackEntry& e, std::size_t) { e.unpackedSize += 1; },
                     {true, false, true}},
        THostileCase{"inflated size one too small", 1, [](TPackEntry& e, std::size_t) { e.unpackedSize -= 1; },
                     {true, false, true}},
        THostileCase{"compressed flag on plain data", 0, [](TPackEntry& e, std::size_t) { e.flags |= PackCompressed; },
                     {false, true, true}},
        THostileCase{"chain looping back to the first entry", 1,
                     [](TPackEntry& e, std::size_t) { e.nextEntry = std::uint32_t(PackSettings().banner.size() + 17); },
                     {true, true, false}},
        THostileCase{"chain pointing at itself", 1,
                     [](TPackEntry& e, std::size_t) { e.nextEntry = std::uint32_t(PackSettings().banner.size() + 17 + 316); },
                     {true, true, false}},
        THostileCase{"chain overlapping its own entry", 1,
                     [](TPackEntry& e, std::size_t) { e.nextEntry = std::uint32_t(PackSettings().banner.size() + 17 + 316 + 1); },
                     {true, true, false}},
        THostileCase{"chain ending early", 0, [](TPackEntry& e, std::size_t n) { e.nextEntry = std::uint32_t(n); },
                     {true, false, false}},
        THostileCase{"chain leaving the file", 1,
                     [](TPackEntry& e, std::size_t n) { e.nextEntry = std::uint32_t(n - 100); }, {true, true, false}},
        THostileCase{"chain skipping an entry", 0,
                     [](TPackEntry& e, std::size_t) { e.nextEntry += std::uint32_t(PackEntrySize); },
                     {true, false, true}},
        THostileCase{"unknown flag bits", 0, [](TPackEntry& e, std::size_t) { e.flags |= 0x80000000u; },
                     {true, true, true}}),
    [](const testing::TestParamInfo<THostileCase>& info) {
      std::string name;
      // Test names keep letters and digits and turn every other character into an underscore,
      // since gtest names allow nothing else.
      for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return name;
    });

// Names in a pack's listing, in chain order.
std::vector<std::string> ListedNames(const TPackListing& listing) {
  std::vector<std::string> names;
  // name is held through get(), so each name is copied into a string for the comparison.
  for (const TPackListEntry& e : listing) names.push_back(e.name.get());
  return names;
}

TEST_F(PackDataTest, ChainIsFollowedWhereverItLeadsUntilItComesBackToAnEntry) {
  // Entries lie one, two, three in the file; the chain visits them in
  // another order, as another writer may lay them out.
  struct Case {
    const char* what;
    std::size_t next[3];  // chain index each entry links to; 3 is the end of the file
    std::vector<std::string> listed;
  } cases[] = {
      {"stepping back", {2, 3, 1}, {"one", "three", "two"}},
      {"looping", {1, 2, 1}, {"one", "two", "three"}},
      {"looping to the start", {2, 0, 1}, {"one", "three", "two"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TPackWriter w;
    for (const char* name : {"one", "two", "three"}) ASSERT_TRUE(w.Add(name, TextBytes(name), 0));
    Bytes pack;
    ASSERT_TRUE(w.Build(pack));
    const std::size_t first = PackSettings().banner.size() + 17;
    for (std::size_t i = 0; i < 3; ++i) {
      TPackEntry e = EntryAt(pack, i);
      // Link i points at entry c.next[i], or at the file size, which ends the chain. For "stepping
      // back" {2, 3, 1}, the walk goes one, three, two, then ends.
      e.nextEntry = std::uint32_t(c.next[i] < 3 ? first + c.next[i] * PackEntrySize : pack.size());
      EncodePackEntry(e, MakePackXorTable(PackSettings()), pack.data() + first + i * PackEntrySize);
    }
    // The pack stays open from the previous case, so it is closed before c.dat is rewritten and
    // read afresh.
    ClosePack();
    WriteFile("c.dat", pack);
    for (const char* name : {"one", "two", "three"}) {
      lstream s(Path(std::string("c/") + name).c_str());
      ASSERT_TRUE(s.is_open()) << name;
      EXPECT_EQ(ReadAll(s), TextBytes(name));
    }
    lstream s(Path("c/one").c_str());
    const TPackListing* listing = s.ListPackEntries();
    ASSERT_NE(listing, nullptr);
    EXPECT_EQ(ListedNames(*listing), c.listed);
  }
}

TEST_F(PackDataTest, LinksIntoTheMiddleOfEntriesReadNoMoreEntriesThanTheFileHasRoomFor) {
  // After the header, bytes made so that the entry read at every fourth byte
  // links to the one four bytes on: without a bound the walk would read an
  // entry for every four bytes of the file.
  TPackWriter w;
  ASSERT_TRUE(w.Add("one", TextBytes("one"), 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  const std::size_t first = PackSettings().banner.size() + 17;
  const TXorTable table = MakePackXorTable(PackSettings());
  auto tableWord = [&](std::size_t at) {
    return std::uint32_t(table[at]) | std::uint32_t(table[at + 1]) << 8 | std::uint32_t(table[at + 2]) << 16 |
           std::uint32_t(table[at + 3]) << 24;
  };
  // An entry's next link is its word 4 XORed with table word 4, then with its
  // word 76 (the fifth mask word) XORed with table word 76.
  const std::uint32_t scramble = tableWord(16) ^ tableWord(304);
  Bytes body(100 * PackEntrySize, 0);
  for (std::size_t p = 16; p + 288 < body.size(); ++p) {
    // Entry q holds its link in bytes q + 16 to q + 19 and the matching mask word 288 bytes
    // further on.
    const std::size_t q = (p - 16) / 4 * 4;  // the entry whose link holds byte p
    const std::uint32_t link = std::uint32_t(first + q + 4) ^ scramble;
    // Going upward matters: body[p] may itself be a mask byte set 288 steps earlier, and once read
    // it is never written again. The XOR of byte and mask is then the entry four bytes on.
    body[p + 288] = body[p] ^ std::uint8_t(link >> 8 * ((p - 16) % 4));
  }
  pack.resize(first);
  pack.insert(pack.end(), body.begin(), body.end());
  WriteFile("m.dat", pack);

  // Check the bytes really chain as described before relying on them.
  for (std::size_t q : {std::size_t(0), std::size_t(4), std::size_t(400)}) {
    TPackEntry e;
    DecodePackEntry(pack.data() + first + q, table, e);
    ASSERT_EQ(e.nextEntry, first + q + 4) << q;
  }
  // No entry has this name, so the search walks the whole chain.
  lstream s(Path("m/nothing").c_str());
  EXPECT_FALSE(s.is_open());
  lstream any(Path("m.dat").c_str());  // on disk: the listing needs an open stream
  ASSERT_TRUE(any.is_open());
  const TPackListing* listing = any.ListPackEntries();
  ASSERT_NE(listing, nullptr);
  // The walk reads at most pack.size() / 316 entries, not one entry for every four bytes.
  EXPECT_EQ(listing->size(), pack.size() / PackEntrySize);
}

TEST_F(PackDataTest, UncompressedEntryNeverReadsPastItsStoredBytes) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("big", TextBytes("0123456789"), 0));
  ASSERT_TRUE(w.Add("small", TextBytes("abcdefghij"), 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  const std::size_t first = PackSettings().banner.size() + 17;
  TXorTable table = MakePackXorTable(PackSettings());
  TPackEntry big = EntryAt(pack, 0), small = EntryAt(pack, 1);
  // An uncompressed entry reads the smaller of its stored and unpacked sizes: the larger unpacked
  // size still gives the 10 stored bytes, and 4 cuts the read to "abcd".
  big.unpackedSize = 1000000;
  small.unpackedSize = 4;
  EncodePackEntry(big, table, pack.data() + first);
  EncodePackEntry(small, table, pack.data() + first + PackEntrySize);
  WriteFile("u.dat", pack);

  lstream b(Path("u/big").c_str());
  EXPECT_EQ(ReadAll(b), TextBytes("0123456789"));
  lstream s(Path("u/small").c_str());
  EXPECT_EQ(ReadAll(s), TextBytes("abcd"));
}

TEST_F(PackDataTest, NameWithoutTerminatorIsFoundUnderItsFirst259Characters) {
  TPackWriter w;
  ASSERT_TRUE(w.Add("ok", TextBytes("plain"), 0));
  ASSERT_TRUE(w.Add("n", TextBytes("long name"), 0));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  TPackEntry e = EntryAt(pack, 1);
  std::memset(e.name, 'n', sizeof e.name);
  EncodePackEntry(e, MakePackXorTable(PackSettings()), pack.data() + PackSettings().banner.size() + 17 + PackEntrySize);
  WriteFile("p.dat", pack);
  // Opening any entry reads the directory.
  lstream s(Path("p/ok").c_str());
  ASSERT_TRUE(s.is_open());
  // The lookup ignores case (N finds n) and matches on the first 259 characters. 260 characters,
  // an empty name and null find nothing.
  const TPackEntry* found = FindPackEntry(std::string(259, 'N').c_str());
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(std::strlen(found->name), 259u);
  // "long name" is 9 stored bytes, which shows the match is the second entry.
  EXPECT_EQ(found->storedSize, 9u);
  EXPECT_EQ(FindPackEntry(std::string(260, 'n').c_str()), nullptr);
  EXPECT_EQ(FindPackEntry(""), nullptr);
  EXPECT_EQ(FindPackEntry(nullptr), nullptr);
}

struct TCut {
  const char* what;
  std::size_t keep;  // bytes kept of the pack, counted from the end of the header
  bool opensOne;
  bool opensTwo;
};

void PrintTo(const TCut& c, std::ostream* os) { *os << c.what; }

class PackTruncatedTest : public PackDataTest, public testing::WithParamInterface<TCut> {};

TEST_P(PackTruncatedTest, OpensWhatIsWholeAndNothingElse) {
  const TCut& c = GetParam();
  TPackWriter w;
  ASSERT_TRUE(w.Add("one", TextBytes("first entry"), 0));
  ASSERT_TRUE(w.Add("two", TextBytes("second entry"), PackEnciphered));
  Bytes pack;
  ASSERT_TRUE(w.Build(pack));
  const std::size_t header = PackSettings().banner.size() + 17;
  // keep is counted from the end of the header; min stops "whole" from growing the pack.
  pack.resize(std::min(pack.size(), header + c.keep));
  WriteFile("t.dat", pack);
  lstream one(Path("t/one").c_str());
  EXPECT_EQ(one.is_open(), c.opensOne) << c.what;
  lstream two(Path("t/two").c_str());
  EXPECT_EQ(two.is_open(), c.opensTwo) << c.what;
}

// Traced: the two entries take 632 bytes, the first data 11 and the second 12. So 643 holds
// exactly the first data, and 648 cuts the second after 5 bytes. Any cut into the directory opens
// nothing, even when both entries are whole but there is no data.
INSTANTIATE_TEST_SUITE_P(Cuts, PackTruncatedTest,
                         testing::Values(TCut{"header only", 0, false, false},
                                         TCut{"inside the first entry", 200, false, false},
                                         TCut{"inside the second entry", 316 + 100, false, false},
                                         TCut{"both entries, no data", 632, false, false},
                                         TCut{"first data only", 632 + 11, true, false},
                                         TCut{"second data cut short", 632 + 11 + 5, true, false},
                                         TCut{"whole", 100000, true, true}));

}  // namespace
}  // namespace packtest
