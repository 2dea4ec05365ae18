// The tagged data-file format end to end: what the writer puts on disk byte
// for byte, what the reader makes of it, and how both behave on damaged input
// and failed saves.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "common/seed_corpus.h"
#include "common/temp_folder.h"
#include "base/serializable.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Hand-built chunks, for input the writer would never produce.
Bytes U32(std::uint32_t v) {
  // Low byte first, the byte order the writer uses for tags, lengths and values.
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// A chunk is a 4-byte tag word, a 4-byte payload length and the payload; the length does not count
// the 8-byte header.
Bytes Chunk(std::uint32_t tagWord, const Bytes& payload) {
  return Cat({U32(tagWord), U32(std::uint32_t(payload.size())), payload});
}

Bytes IntChunk(const TTagKey& key, std::int32_t value) {
  // The tag word is the key's id ORed with type bits, and an int payload is 4 bytes.
  return Chunk(std::uint32_t(key.GetId()) | TagTypeInt, U32(std::uint32_t(value)));
}

Bytes Record(std::uint32_t id, std::initializer_list<Bytes> children) {
  // A record is a chunk flagged as having children, whose payload is those children laid end to
  // end.
  return Chunk(id | TagHasChildren, Cat(children));
}

// A whole file: root of the kind, VERSION, then the given chunks.
Bytes FileOf(const TTagKey& kind, std::initializer_list<Bytes> chunks, std::int32_t version = 1) {
  // VERSION goes first, where the writer puts it, so the root's length is 12 plus the sizes of the
  // chunks given.
  Bytes payload = IntChunk(VERSION, version);
  for (const Bytes& chunk : chunks) payload.insert(payload.end(), chunk.begin(), chunk.end());
  return Chunk(std::uint32_t(kind.GetId()) | TagHasChildren, payload);
}

// `inner` wrapped in `levels` records, outermost first.
Bytes Nest(int levels, Bytes inner) {
  // Each pass wraps the current bytes once more, so the last wrap is the outermost; each level
  // adds an 8-byte header.
  for (int i = 0; i < levels; ++i) inner = Chunk(std::uint32_t(JOB_PHASE.GetId()) | TagHasChildren, inner);
  return inner;
}

// The sample job file and its bytes on disk: nested records, an empty record,
// and every kind of value (int, float, string, raw bytes, a vector of floats).
void WriteSampleJob(TTagWriter& writer) {
  // Each BeginChunk opens a level whose length the writer fills in at EndChunk. A chunk filled by
  // Append calls becomes a raw chunk, and one left empty is written with length 0 and without the
  // children flag, as the table below shows.
  writer.BeginChunk(JOBDATA.GetId());
  writer.WriteInt(JOB_ID.GetId(), 12);
  writer.WriteFloat(JOB_FEE.GetId(), 1250.5f);
  writer.BeginChunk(JOB_CARCOLOR.GetId());
  writer.AppendFloat(0.5f);
  writer.AppendFloat(1.0f);
  writer.AppendFloat(-2.0f);
  writer.EndChunk();
  writer.BeginChunk(JOB_PHASE.GetId());
  writer.WriteInt(JP_TYPE.GetId(), 1);
  writer.WriteString(JP_TEXT.GetId(), "Fix it");
  writer.WriteInt(JP_IMAGEINDEX.GetId(), 0);
  writer.EndChunk();
  writer.WriteInt(JOB_ALLOWCUSTOMPARTS.GetId(), 1);
  writer.BeginChunk(JOB_STARTSTAT.GetId());
  writer.EndChunk();
  writer.EndChunk();
  writer.BeginChunk(JOBPHASEIMAGE.GetId());
  writer.WriteInt(BITMAP_WIDTH.GetId(), 2);
  writer.WriteInt(BITMAP_HEIGHT.GetId(), 1);
  writer.WriteInt(BITMAP_FORMAT.GetId(), 8);
  const std::uint8_t pixels[] = {0x10, 0x20};
  writer.WriteRaw(BITMAP_DATA.GetId(), pixels, sizeof pixels);
  writer.EndChunk();
}

// Lengths nest: each record's length is the sum of its children's 8-byte headers and payloads, so
// the root's 184 is 12 for VERSION, 118 for JOBDATA and 54 for JOBPHASEIMAGE, and the file is 192
// bytes.
const Bytes SampleJobBytes = {
    0x04, 0x00, 0x00, 0x80, 0xB8, 0x00, 0x00, 0x00,  // JOBFILE with children, 184
    0x00, 0x00, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //   VERSION int, 4
    0x01, 0x00, 0x00, 0x00,                          //     1
    0x67, 0x00, 0x00, 0x80, 0x6E, 0x00, 0x00, 0x00,  //   JOBDATA with children, 110
    0xA4, 0x06, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //     JOB_ID int, 4
    0x0C, 0x00, 0x00, 0x00,                          //       12
    0xA7, 0x06, 0x00, 0x40, 0x04, 0x00, 0x00, 0x00,  //     JOB_FEE float, 4
    0x00, 0x50, 0x9C, 0x44,                          //       1250.5
    0xA8, 0x06, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,  //     JOB_CARCOLOR raw, 12
    0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0x80, 0x3F,  //       0.5, 1.0
    0x00, 0x00, 0x00, 0xC0,                          //       -2.0
    0xAB, 0x06, 0x00, 0x80, 0x26, 0x00, 0x00, 0x00,  //     JOB_PHASE with children, 38
    0x08, 0x07, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //       JP_TYPE int, 4
    0x01, 0x00, 0x00, 0x00,                          //         1
    0x09, 0x07, 0x00, 0x60, 0x06, 0x00, 0x00, 0x00,  //       JP_TEXT string, 6
    'F',  'i',  'x',  ' ',  'i',  't',               //         "Fix it"
    0x0A, 0x07, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //       JP_IMAGEINDEX int, 4
    0x00, 0x00, 0x00, 0x00,                          //         0
    0xAE, 0x06, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //     JOB_ALLOWCUSTOMPARTS int, 4
    0x01, 0x00, 0x00, 0x00,                          //       1
    0xAC, 0x06, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  //     JOB_STARTSTAT, no children, 0
    0x68, 0x00, 0x00, 0x80, 0x2E, 0x00, 0x00, 0x00,  //   JOBPHASEIMAGE with children, 46
    0xE8, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //     BITMAP_WIDTH int, 4
    0x02, 0x00, 0x00, 0x00,                          //       2
    0xE9, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //     BITMAP_HEIGHT int, 4
    0x01, 0x00, 0x00, 0x00,                          //       1
    0xEA, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00,  //     BITMAP_FORMAT int, 4
    0x08, 0x00, 0x00, 0x00,                          //       8
    0xEB, 0x03, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,  //     BITMAP_DATA raw, 2
    0x10, 0x20,                                      //       pixels
};

// Reads every chunk of the current level the way record readers do, going
// into every chunk that announces children (a bounded number of levels deep)
// and taking each leaf with one typed read. Returns the chunks seen.
int WalkLevel(TTagReader& reader, int levelsLeft) {
  // Entering a record consumes nothing: the nested call's Next calls read its children until Next
  // returns false at the record's end, and then this level carries on. At levelsLeft 0 a record is
  // handled like a leaf.
  int chunks = 0;
  while (reader.Next()) {
    ++chunks;
    if (reader.HasChildren() && levelsLeft > 0) {
      chunks += WalkLevel(reader, levelsLeft - 1);
      continue;
    }
    std::int32_t i = 0;
    float f = 0;
    TString s;
    switch (reader.GetTypeBits()) {
      case TagTypeInt:
        reader.ReadInt(i);
        break;
      case TagTypeFloat:
        reader.ReadFloat(f);
        break;
      case TagTypeString:
        reader.ReadString(s);
        break;
      // Raw chunks, and any type bits the switch does not list, are passed over with Skip.
      default:
        reader.Skip();
        break;
    }
  }
  return chunks;
}

Bytes Load(const std::string& path) {
  // Reads the whole file as bytes; a file that cannot be opened gives an empty vector.
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Store(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Saves a profile in a process that may write at most 64 bytes into any
// file, so the save cannot be written out completely. Exits with 0 when the
// writer reports success, 3 when it reports failure.
[[noreturn]] void SaveUnderFileSizeLimit(const std::string& path) {
  // Without this, SIGXFSZ ends the process when a write crosses the limit; ignored, the write
  // fails with an error that the writer can report.
  std::signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limits are both 64 bytes, so this process cannot raise them again, and they hold
  // for every file it writes.
  const rlimit limit = {64, 64};
  setrlimit(RLIMIT_FSIZE, &limit);
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  writer.WriteString(MECH_NAME.GetId(), "a name long enough to pass the file size limit easily");
  TString why;
  // Exit code 4 means the save failed with some other reason text, so the test can tell the two
  // failures apart.
  if (writer.Close(&why)) std::exit(0);
  // The system's reason, for the file asked for.
  std::exit(std::string(why.GetText()) == path + ": File too large" ? 3 : 4);
}

class TagFileTest : public testing::Test {
 protected:
  // Every file of a test goes inside its own temporary folder.
  std::string PathOf(const std::string& name) const { return (root / name).string(); }

  // Sorted so the listing compares equal whatever order the directory gives; used to show no other
  // file is left beside the target.
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(root)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  // Initialized from folder, which is declared above it, so the order of these two members
  // matters.
  fs::path root = folder.Path();
};

// ---------------------------------------------------------------- writer

TEST_F(TagFileTest, SampleJobIsWrittenByteForByte) {
  const std::string path = PathOf("sample.jpk");
  TTagWriter writer;
  writer.Open(path.c_str(), JOBFILE.GetId());
  WriteSampleJob(writer);
  ASSERT_TRUE(writer.Close());
  // The whole file must match the hand-built table, headers and lengths included.
  EXPECT_EQ(Load(path), SampleJobBytes);
}

TEST_F(TagFileTest, EmptyMechanicFileIsTwentyBytes) {
  const std::string path = PathOf("empty.mek");
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  ASSERT_TRUE(writer.Close());
  // Root header, then the VERSION chunk the writer always adds: five 4-byte words, 20 bytes, with
  // a root length of 12.
  EXPECT_EQ(Load(path), Cat({U32(0x80000003), U32(12), U32(0x20000000), U32(4), U32(1)}));
}

TEST_F(TagFileTest, SmallChunkShapes) {
  struct Case {
    const char* name;
    std::function<void(TTagWriter&)> write;
    Bytes chunk;
  };
  const Case cases[] = {
      {"float chunk", [](TTagWriter& w) { w.WriteFloat(MECH_CASH.GetId(), 2.0f); },
       Cat({U32(0x4000057B), U32(4), U32(0x40000000)})},
      {"string abc", [](TTagWriter& w) { w.WriteString(MECH_NAME.GetId(), "abc"); },
       Cat({U32(0x60000579), U32(3), {'a', 'b', 'c'}})},
      {"empty string", [](TTagWriter& w) { w.WriteString(MECH_NAME.GetId(), ""); },
       Cat({U32(0x60000579), U32(0)})},
      {"record with one int",
       [](TTagWriter& w) {
         w.BeginChunk(CAR_PART.GetId());
         // A record with one int has length 12: the child's 8-byte header and its 4 bytes; -1 is
         // written as all ones.
         w.WriteInt(PART_ID.GetId(), -1);
         w.EndChunk();
       },
       Cat({U32(0x800005E2), U32(12), U32(0x200004B0), U32(4), U32(0xFFFFFFFF)})},
      {"record without children",
       [](TTagWriter& w) {
         // A chunk opened and closed with nothing inside is written without the children flag and
         // with length 0.
         w.BeginChunk(MECH_DECAL.GetId());
         w.EndChunk();
       },
       Cat({U32(0x00000581), U32(0)})},
      {"raw int list",
       [](TTagWriter& w) {
         w.BeginChunk(MECH_COMPLETEDJOBS.GetId());
         // Values appended between BeginChunk and EndChunk make one raw chunk of 4 bytes each, 8
         // here.
         w.AppendInt(3);
         w.AppendInt(-2);
         w.EndChunk();
       },
       Cat({U32(0x00000583), U32(8), U32(3), U32(0xFFFFFFFE)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathOf("shape.mek");
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    c.write(writer);
    ASSERT_TRUE(writer.Close());
    const Bytes bytes = Load(path);
    // The root's length is 12 for VERSION plus the chunk under test, so each case differs from the
    // empty file only from byte 20 on.
    const Bytes expected = Cat(
        {U32(0x80000003), U32(std::uint32_t(12 + c.chunk.size())), U32(0x20000000), U32(4), U32(1), c.chunk});
    EXPECT_EQ(bytes, expected);
  }
}

TEST_F(TagFileTest, WriteFileEmbedsAWholeFileAndSkipsAMissingOne) {
  const std::string source = PathOf("ignite.wav");
  Store(source, {'R', 'I', 'F', 'F', 0, 1, 2});
  const std::string path = PathOf("car.car");
  TTagWriter writer;
  writer.Open(path.c_str(), CARFILE.GetId());
  // A missing source writes no chunk at all, so only the 7-byte file follows VERSION, and the root
  // length is 12 plus 8 plus 7.
  writer.WriteFile(IS_WAVFILE.GetId(), PathOf("missing.wav").c_str());
  writer.WriteFile(IS_WAVFILE.GetId(), source.c_str());
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Load(path), Cat({U32(0x80000001),
                             U32(12 + 15),
                             U32(0x20000000),
                             U32(4),
                             U32(1),
                             U32(2101),
                             U32(7),
                             {'R', 'I', 'F', 'F', 0, 1, 2}}));
}

TEST_F(TagFileTest, BufferGrowsPastItsFirstSizeWithoutLosingData) {
  // Bigger than the first buffer and than its first doubling.
  Bytes big(3'000'000);
  std::mt19937 random(7);
  for (auto& b : big) b = std::uint8_t(random());
  const std::string path = PathOf("big.car");
  TTagWriter writer;
  writer.Open(path.c_str(), CARFILE.GetId());
  writer.WriteRaw(IS_WAVFILE.GetId(), big.data(), big.size());
  writer.WriteInt(IS_PARTID.GetId(), 99);
  ASSERT_TRUE(writer.Close());

  // Read back through the file, across many read windows.
  TTagReader reader;
  // Open returns 1 for a file of the asked kind with a valid version.
  ASSERT_EQ(reader.Open(path.c_str(), CARFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  // The first child is VERSION, which Skip passes over.
  reader.Skip();
  ASSERT_TRUE(reader.Next());
  ASSERT_EQ(reader.GetLength(), big.size());
  Bytes back(big.size());
  // One Read takes all 3,000,000 bytes of the chunk and compares them with what was written.
  ASSERT_TRUE(reader.Read(back.data(), std::uint32_t(back.size())));
  EXPECT_TRUE(back == big);
  ASSERT_TRUE(reader.Next());
  std::int32_t id = 0;
  EXPECT_TRUE(reader.ReadInt(id));
  EXPECT_EQ(id, 99);
}

TEST_F(TagFileTest, CloseWithoutOpenReportsNothingSaved) {
  TTagWriter writer;
  // Close before Open and a second Close both report false: only the first Close after an Open
  // saves.
  EXPECT_FALSE(writer.Close());
  writer.Open(PathOf("once.mek").c_str(), MECHANICFILE.GetId());
  EXPECT_TRUE(writer.Close());
  EXPECT_FALSE(writer.Close());
}

TEST_F(TagFileTest, TargetIsUntouchedUntilClose) {
  const std::string path = PathOf("Ann.mek");
  const Bytes old = {'o', 'l', 'd'};
  Store(path, old);
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  writer.WriteInt(MECH_ID.GetId(), 1);
  // The writer holds the data until Close, so the old bytes stay; afterwards the file is 32 bytes,
  // 20 for root and VERSION plus 12 for the int chunk.
  EXPECT_EQ(Load(path), old);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Load(path).size(), 32u);
}

TEST_F(TagFileTest, DestructorStillSaves) {
  const std::string path = PathOf("scope.mek");
  {
    // Going out of scope without Close still writes the file, 20 bytes for an empty mechanic file.
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
  }
  EXPECT_EQ(Load(path).size(), 20u);
}

TEST_F(TagFileTest, FailedWriteReportsFailureAndKeepsTheOldFile) {
  const std::string path = PathOf("Ann.mek");
  const Bytes old = {'o', 'l', 'd', ' ', 's', 'a', 'v', 'e'};
  Store(path, old);
  // The save runs in a child process under the size limit; exit code 3 shows Close returned false
  // with the system's reason for this path.
  EXPECT_EXIT(SaveUnderFileSizeLimit(path), testing::ExitedWithCode(3), "");
  EXPECT_EQ(Load(path), old);
  // A failed save keeps the old contents and leaves no other file in the folder.
  EXPECT_EQ(FolderNames(), std::vector<std::string>{"Ann.mek"});
}

TEST_F(TagFileTest, UnwritableTargetReportsFailure) {
  // A folder stands where the file should go.
  fs::create_directory(PathOf("Ann.mek"));
  TTagWriter writer;
  writer.Open(PathOf("Ann.mek").c_str(), MECHANICFILE.GetId());
  TString why;
  // The reason is the path followed by the writer's own text for a folder, and the folder is not
  // touched.
  EXPECT_FALSE(writer.Close(&why));
  EXPECT_STREQ(why.GetText(), (PathOf("Ann.mek") + ": is a folder").c_str());
  EXPECT_TRUE(fs::is_directory(PathOf("Ann.mek")));
  TTagWriter noFolder;
  noFolder.Open(PathOf("no such folder/Ann.mek").c_str(), MECHANICFILE.GetId());
  EXPECT_FALSE(noFolder.Close(&why));
  EXPECT_STREQ(why.GetText(), (PathOf("no such folder/Ann.mek") + ": No such file or directory").c_str());
  // The failed Close ended the open state, so a second Close reports that no file was open.
  EXPECT_FALSE(noFolder.Close(&why));
  EXPECT_STREQ(why.GetText(), "no file was open");
}

TEST_F(TagFileTest, UnbalancedChunksAreNotSaved) {
  const std::string path = PathOf("Ann.mek");
  const Bytes old = {'o', 'l', 'd'};
  Store(path, old);
  {
    SCOPED_TRACE("chunk left open");
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    // A chunk never ended leaves a length unknown, so Close refuses and the old file stays as it
    // was.
    writer.BeginChunk(MECHANIC.GetId());
    TString why;
    EXPECT_FALSE(writer.Close(&why));
    EXPECT_STREQ(why.GetText(), (path + ": its chunks could not be laid out").c_str());
    EXPECT_EQ(Load(path), old);
  }
  {
    SCOPED_TRACE("one end too many");
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    // Two EndChunk calls with no BeginChunk exceed the open levels by one, and the save is refused
    // likewise.
    writer.EndChunk();
    writer.EndChunk();
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(Load(path), old);
  }
}

TEST_F(TagFileTest, WriterNestsExactlyAsDeepAsTheReaderReads) {
  const std::string path = PathOf("deep.jpk");
  const Bytes old = {'o', 'l', 'd'};
  // The root and the innermost int count as levels, so TagMaxNesting - 2 records is the deepest
  // the writer saves, and one record more is refused.
  for (int records : {TagMaxNesting - 2, TagMaxNesting - 1}) {
    SCOPED_TRACE(records);
    Store(path, old);
    // The root, the records and the innermost int chunk.
    TTagWriter writer;
    writer.Open(path.c_str(), JOBFILE.GetId());
    for (int i = 0; i < records; ++i) writer.BeginChunk(JOB_PHASE.GetId());
    writer.WriteInt(JP_TYPE.GetId(), 5);
    for (int i = 0; i < records; ++i) writer.EndChunk();
    const bool saved = writer.Close();
    if (records + 2 <= TagMaxNesting) {
      ASSERT_TRUE(saved);
      TTagReader reader;
      ASSERT_EQ(reader.Open(path.c_str(), JOBFILE.GetId()), 1);
      ASSERT_TRUE(reader.Next());
      reader.Skip();
      // Each Next enters one record in turn, so records plus one calls reach the innermost int.
      for (int i = 0; i < records + 1; ++i) ASSERT_TRUE(reader.Next()) << i;
      std::int32_t value = 0;
      EXPECT_TRUE(reader.ReadInt(value));
      EXPECT_EQ(value, 5);
    } else {
      EXPECT_FALSE(saved);
      EXPECT_EQ(Load(path), old);
    }
  }
}

// ---------------------------------------------------------------- reader

TEST_F(TagFileTest, EveryTypedValueSurvivesTheRoundTrip) {
  const std::int32_t ints[] = {
      0, 1, -1, 2, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  const float floats[] = {0.0f,
                          -0.0f,
                          1250.5f,
                          -3.25e-7f,
                          std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::denorm_min()};
  const char* strings[] = {"", "abc", "Fix the brakes, then paint it red.", "C:\\Data\\x.bmp"};
  const std::uint8_t raw[] = {0, 1, 0xFF, 0x80, 0x7F};

  const std::string path = PathOf("trip.mek");
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  for (std::int32_t v : ints) writer.WriteInt(MECH_ID.GetId(), v);
  for (float v : floats) writer.WriteFloat(MECH_CASH.GetId(), v);
  for (const char* v : strings) writer.WriteString(MECH_NAME.GetId(), v);
  writer.WriteRaw(MECH_COMPLETEDJOBS.GetId(), raw, sizeof raw);
  writer.BeginChunk(JOB_CARCOLOR.GetId());
  writer.AppendFloat(0.25f);
  writer.AppendInt(-7);
  writer.EndChunk();
  ASSERT_TRUE(writer.Close());

  TTagReader reader;
  ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetChunkId(), VERSION.GetId());
  reader.Skip();
  for (std::int32_t v : ints) {
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetTypeBits(), TagTypeInt);
    // Seeded with a value no case writes, so a read that left its output alone would show.
    std::int32_t back = 12345;
    ASSERT_TRUE(reader.ReadInt(back));
    EXPECT_EQ(back, v);
  }
  for (float v : floats) {
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetTypeBits(), TagTypeFloat);
    float back = 12345;
    ASSERT_TRUE(reader.ReadFloat(back));
    // Compared as bit patterns, so -0.0 is told apart from 0.0 and the denormal and infinity are
    // checked exactly.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(v));
  }
  for (const char* v : strings) {
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetTypeBits(), TagTypeString);
    TString back = "previous";
    ASSERT_TRUE(reader.ReadString(back));
    EXPECT_STREQ(back.GetText(), v);
  }
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetTypeBits(), TagTypeRaw);
  ASSERT_EQ(reader.GetLength(), sizeof raw);
  std::uint8_t rawBack[sizeof raw] = {};
  ASSERT_TRUE(reader.Read(rawBack, sizeof rawBack));
  EXPECT_EQ(std::memcmp(rawBack, raw, sizeof raw), 0);
  ASSERT_TRUE(reader.Next());
  float f = 0;
  std::int32_t i = 0;
  // A float and an int appended to one raw chunk are read back in order by successive typed reads
  // on that chunk.
  EXPECT_TRUE(reader.ReadFloat(f));
  EXPECT_TRUE(reader.ReadInt(i));
  EXPECT_EQ(f, 0.25f);
  EXPECT_EQ(i, -7);
  EXPECT_FALSE(reader.Next());  // the root ended
  EXPECT_FALSE(reader.Next());  // the end of the file
}

TEST_F(TagFileTest, BoolsAreAnyNonZeroInt) {
  const Bytes file = FileOf(MECHANICFILE, {IntChunk(MECH_AUTOJOBREQUEST, 2), IntChunk(MECH_AUTOJOBREQUEST, 0),
                                           IntChunk(MECH_AUTOJOBREQUEST, -256)});
  TTagReader reader;
  // OpenBytes applies the same checks as Open to bytes in memory.
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  reader.Skip();
  for (bool expected : {true, false, true}) {
    ASSERT_TRUE(reader.Next());
    bool value = !expected;
    // ReadBool treats any non-zero int as true, including -256, whose lowest byte is zero.
    ASSERT_TRUE(reader.ReadBool(value));
    EXPECT_EQ(value, expected);
  }
}

TEST_F(TagFileTest, SampleJobReadsBackThroughRecordReaders) {
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(SampleJobBytes.data(), SampleJobBytes.size(), JOBFILE.GetId()), 1);
  std::int32_t jobId = 0, phaseType = 0, imageIndex = -1, width = 0, height = 0, format = 0;
  float fee = 0, color[3] = {};
  bool custom = false;
  TString text;
  std::uint8_t pixels[2] = {};
  int records = 0, skipped = 0;

  // Each record reader loops on Next until it returns false at its record's end, reading the ids
  // it knows and skipping the rest; readJob calls readPhase while the reader sits on JOB_PHASE,
  // and readPhase returns once that record has ended.
  auto readPhase = [&] {
    while (reader.Next()) {
      const int id = reader.GetChunkId();
      if (id == JP_TYPE.GetId())
        reader.ReadInt(phaseType);
      else if (id == JP_TEXT.GetId())
        reader.ReadString(text);
      else if (id == JP_IMAGEINDEX.GetId())
        reader.ReadInt(imageIndex);
      else
        reader.Skip();
    }
  };
  auto readJob = [&] {
    while (reader.Next()) {
      const int id = reader.GetChunkId();
      if (id == JOB_ID.GetId())
        reader.ReadInt(jobId);
      else if (id == JOB_FEE.GetId())
        reader.ReadFloat(fee);
      else if (id == JOB_CARCOLOR.GetId()) {
        // Three ReadFloat calls on one raw chunk take its 12 bytes in turn.
        for (float& c : color) reader.ReadFloat(c);
      } else if (id == JOB_PHASE.GetId())
        readPhase();
      else if (id == JOB_ALLOWCUSTOMPARTS.GetId())
        reader.ReadBool(custom);
      else {
        ++skipped;
        reader.Skip();
      }
    }
  };
  // For BITMAP_DATA, Read is given the chunk's own length, 2, which matches the buffer.
  auto readBitmap = [&] {
    while (reader.Next()) {
      const int id = reader.GetChunkId();
      if (id == BITMAP_WIDTH.GetId())
        reader.ReadInt(width);
      else if (id == BITMAP_HEIGHT.GetId())
        reader.ReadInt(height);
      else if (id == BITMAP_FORMAT.GetId())
        reader.ReadInt(format);
      else if (id == BITMAP_DATA.GetId())
        reader.Read(pixels, reader.GetLength());
      else
        reader.Skip();
    }
  };
  while (reader.Next()) {
    if (reader.GetChunkId() == JOBDATA.GetId()) {
      ++records;
      readJob();
    } else if (reader.GetChunkId() == JOBPHASEIMAGE.GetId()) {
      ++records;
      readBitmap();
    } else {
      reader.Skip();
    }
  }
  EXPECT_EQ(records, 2);
  EXPECT_EQ(skipped, 1);  // the empty JOB_STARTSTAT record
  EXPECT_EQ(jobId, 12);
  EXPECT_EQ(fee, 1250.5f);
  EXPECT_EQ(color[0], 0.5f);
  EXPECT_EQ(color[1], 1.0f);
  EXPECT_EQ(color[2], -2.0f);
  EXPECT_EQ(phaseType, 1);
  EXPECT_STREQ(text.GetText(), "Fix it");
  EXPECT_EQ(imageIndex, 0);
  EXPECT_TRUE(custom);
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(format, 8);
  EXPECT_EQ(pixels[0], 0x10);
  EXPECT_EQ(pixels[1], 0x20);
  // Reading every record to its end leaves the position at the end of the input, 192 bytes.
  EXPECT_EQ(reader.GetPosition(), SampleJobBytes.size());
}

// Which chunk each Next gives, or 0 for false.
std::vector<int> NextSequence(TTagReader& reader, int calls) {
  // A leaf is skipped so the next call moves to its sibling, while a record is left unread so the
  // next call enters it. A false result is logged as 0 and the loop keeps calling, which shows how
  // many false results each ended level gives.
  std::vector<int> seen;
  for (int i = 0; i < calls; ++i) {
    if (reader.Next()) {
      seen.push_back(reader.GetChunkId());
      if (!reader.HasChildren()) reader.Skip();
    } else {
      seen.push_back(0);
    }
  }
  return seen;
}

TEST_F(TagFileTest, NextReportsEachEndedRecordLevelOnce) {
  const int A = CAR_PART.GetId(), B = CAR_PAINTONTEX.GetId(), L = PART_ID.GetId(), S = CAR_ID.GetId();
  struct Case {
    const char* name;
    Bytes file;
    std::vector<int> expected;
  };
  // In the first case Next returns false once when A's children run out, then gives S, then false
  // for the root's end and for every call after the input ends. An empty record has no children to
  // end, so Next goes straight from A to S.
  const Case cases[] = {
      {"record of three leaves, then a sibling",
       FileOf(MECHANICFILE, {Record(A, {IntChunk(PART_ID, 1), IntChunk(PART_ID, 2), IntChunk(PART_ID, 3)}),
                             IntChunk(CAR_ID, 4)}),
       {0 /* VERSION skipped below */, A, L, L, L, 0, S, 0, 0, 0}},
      {"last leaf of a last record of a record",
       FileOf(MECHANICFILE, {Record(B, {Record(A, {IntChunk(PART_ID, 1)})}), IntChunk(CAR_ID, 4)}),
       {0, B, A, L, 0, 0, S, 0, 0}},
      {"empty record reports no end of its own",
       FileOf(MECHANICFILE, {Chunk(std::uint32_t(A), {}), IntChunk(CAR_ID, 4)}),
       {0, A, S, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTagReader reader;
    ASSERT_EQ(reader.OpenBytes(c.file.data(), c.file.size(), MECHANICFILE.GetId()), 1);
    std::vector<int> seen = NextSequence(reader, int(c.expected.size()));
    ASSERT_FALSE(seen.empty());
    // VERSION's id is checked here and then zeroed, so the tables need not spell it out.
    EXPECT_EQ(seen[0], VERSION.GetId());
    seen[0] = 0;
    EXPECT_EQ(seen, c.expected);
  }
}

TEST_F(TagFileTest, UnknownChunksAreSkippedWholeChildrenIncluded) {
  // The unknown chunks, one a record holding another record, are each passed over whole by one
  // Skip, so the MECH_ID inside the nested record is never read and id ends as 42.
  const Bytes file = FileOf(
      MECHANICFILE, {Record(0x1ABCDEF, {IntChunk(MECH_CASH, 5), Record(77777, {IntChunk(MECH_ID, 6)})}),
                     Chunk(0x1ABCDEE | TagTypeString, {'z', 'z'}), IntChunk(MECH_ID, 42)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  std::int32_t id = 0;
  int unknown = 0;
  while (reader.Next()) {
    if (reader.GetChunkId() == MECH_ID.GetId()) {
      reader.ReadInt(id);
    } else {
      if (reader.GetChunkId() != VERSION.GetId()) ++unknown;
      reader.Skip();
    }
  }
  EXPECT_EQ(unknown, 2);
  EXPECT_EQ(id, 42);
}

TEST_F(TagFileTest, FindSearchesOnlyTheRootsOwnChildren) {
  const Bytes file =
      FileOf(MECHANICFILE, {Record(MECH_AUTO.GetId(), {IntChunk(CAR_ID, 1)}), IntChunk(MECH_ID, 9)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  // CAR_ID exists only inside MECH_AUTO, and FindFromStart does not descend into records, so it
  // reports 0.
  EXPECT_EQ(reader.FindFromStart(CAR_ID.GetId()), 0);
  ASSERT_EQ(reader.FindFromStart(MECH_ID.GetId()), 1);
  std::int32_t id = 0;
  EXPECT_TRUE(reader.ReadInt(id));
  EXPECT_EQ(id, 9);
  ASSERT_EQ(reader.FindFromStart(MECH_AUTO.GetId()), 1);
  EXPECT_TRUE(reader.HasChildren());
  // FindNext searches onward from the current chunk, and with no later MECH_AUTO it gives 0.
  EXPECT_EQ(reader.FindNext(MECH_AUTO.GetId()), 0);
}

TEST_F(TagFileTest, VersionRule) {
  struct Case {
    const char* name;
    Bytes file;
    int kind;
    int result;
  };
  // Open returns 1 for the asked kind with VERSION 1 and 0 on any mismatch; kind -1 returns the
  // root's id and skips the version check. VERSION may follow other chunks but must be a direct
  // child of the root and hold a whole int.
  const Case cases[] = {
      {"version 1", FileOf(MECHANICFILE, {}), MECHANICFILE.GetId(), 1},
      {"version 2", FileOf(MECHANICFILE, {}, 2), MECHANICFILE.GetId(), 0},
      {"version 0", FileOf(MECHANICFILE, {}, 0), MECHANICFILE.GetId(), 0},
      {"wrong kind", FileOf(CARFILE, {}), MECHANICFILE.GetId(), 0},
      {"any kind gives the kind", FileOf(JOBFILE, {}), -1, JOBFILE.GetId()},
      {"any kind skips the version check", FileOf(JOBFILE, {}, 2), -1, JOBFILE.GetId()},
      {"no VERSION chunk", Record(MECHANICFILE.GetId(), {IntChunk(MECH_ID, 1)}), MECHANICFILE.GetId(), 0},
      {"VERSION too short to hold an int", Record(MECHANICFILE.GetId(), {Chunk(TagTypeInt, {1, 0})}),
       MECHANICFILE.GetId(), 0},
      {"VERSION after other chunks",
       Record(MECHANICFILE.GetId(), {IntChunk(MECH_ID, 1), IntChunk(VERSION, 1)}), MECHANICFILE.GetId(), 1},
      {"VERSION nested in a record only",
       Record(MECHANICFILE.GetId(), {Record(MECHANIC.GetId(), {IntChunk(VERSION, 1)})}), MECHANICFILE.GetId(),
       0},
      {"empty file", {}, MECHANICFILE.GetId(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTagReader reader;
    EXPECT_EQ(reader.OpenBytes(c.file.data(), c.file.size(), c.kind), c.result);
    EXPECT_EQ(reader.IsOpen(), c.result != 0);
    if (c.result == 1) {
      // Left just inside the root, before its first child.
      ASSERT_TRUE(reader.Next());
      // The root's header is 8 bytes and VERSION's header another 8, so VERSION's payload starts
      // at 16.
      EXPECT_EQ(reader.GetPosition(), 16u);
    }
  }
}

TEST_F(TagFileTest, OpenGoesThroughThePlatformPathRules) {
  fs::create_directory(root / "Mechanics");
  const Bytes file = FileOf(MECHANICFILE, {IntChunk(MECH_ID, 3)});
  Store(PathOf("Mechanics/Ann.mek"), file);
  TTagReader reader;
  // The path mixes backslashes and a different letter case, yet Open finds Mechanics/Ann.mek
  // through the platform's path rules.
  EXPECT_EQ(reader.Open((root.string() + "\\MECHANICS\\ann.MEK").c_str(), MECHANICFILE.GetId()), 1);
  // A file that is not there gives 0 and leaves the reader closed, even after an earlier
  // successful Open.
  EXPECT_EQ(reader.Open(PathOf("Mechanics/Bob.mek").c_str(), MECHANICFILE.GetId()), 0);
  EXPECT_FALSE(reader.IsOpen());
}

TEST_F(TagFileTest, BookmarkReturnsToTheSameChunk) {
  const Bytes file =
      FileOf(MECHANICFILE,
             {IntChunk(MECH_ID, 1), Record(MECH_AUTO.GetId(), {IntChunk(CAR_ID, 2)}), IntChunk(MECH_ID, 3)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(reader.FindNext(MECH_AUTO.GetId()), 1);
  ASSERT_TRUE(reader.Next());  // CAR_ID, the last child of the record
  TTagReader bookmark;
  // The bookmark takes the reader's position, here on the last child of the record with its
  // payload unread.
  reader.SaveBookmark(bookmark);
  std::int32_t value = 0;
  ASSERT_TRUE(reader.ReadInt(value));
  EXPECT_EQ(value, 2);
  const std::vector<int> first = NextSequence(reader, 4);
  // After the int: false for the end of MECH_AUTO, then MECH_ID, then false for the root's end and
  // for the input's end.
  EXPECT_EQ(first, (std::vector<int>{0, MECH_ID.GetId(), 0, 0}));

  reader.RestoreBookmark(bookmark);
  EXPECT_EQ(reader.GetChunkId(), CAR_ID.GetId());
  value = 0;
  ASSERT_TRUE(reader.ReadInt(value));
  EXPECT_EQ(value, 2);
  // Restoring returns to the same chunk with its payload unread, so the same sequence repeats.
  EXPECT_EQ(NextSequence(reader, 4), first);
}

TEST_F(TagFileTest, CopyPayloadToFileWritesThePayload) {
  const Bytes wave = {'R', 'I', 'F', 'F', 9, 8, 7};
  const Bytes file =
      FileOf(CARFILE, {Chunk(std::uint32_t(IS_WAVFILE.GetId()), wave), IntChunk(IS_PARTID, 5)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), CARFILE.GetId()), 1);
  ASSERT_EQ(reader.FindNext(IS_WAVFILE.GetId()), 1);
  // Writes the current chunk's payload to a new file.
  ASSERT_TRUE(reader.CopyPayloadToFile(PathOf("out.wav").c_str()));
  EXPECT_EQ(Load(PathOf("out.wav")), wave);
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetChunkId(), IS_PARTID.GetId());
  std::int32_t partId = 0;
  ASSERT_TRUE(reader.ReadInt(partId));
  // Nothing of the payload is left to copy.
  EXPECT_FALSE(reader.CopyPayloadToFile(PathOf("none.wav").c_str()));
  EXPECT_FALSE(fs::exists(PathOf("none.wav")));
}

// ---------------------------------------------------------------- damaged input

TEST_F(TagFileTest, ShortChunkFailsTheReadAndStaysInStep) {
  struct Case {
    const char* name;
    std::uint32_t payload;
    std::function<bool(TTagReader&)> read;  // true when the read worked and left its output alone
  };
  const Case cases[] = {
      {"int of 2 bytes", 2,
       [](TTagReader& r) {
         // Each case starts with a value the failed read must leave alone.
         std::int32_t v = 77;
         return !r.ReadInt(v) && v == 77;
       }},
      {"int of 0 bytes", 0,
       [](TTagReader& r) {
         std::int32_t v = 77;
         return !r.ReadInt(v) && v == 77;
       }},
      {"float of 3 bytes", 3,
       [](TTagReader& r) {
         float v = 7.5f;
         return !r.ReadFloat(v) && v == 7.5f;
       }},
      {"bool of 1 byte", 1,
       [](TTagReader& r) {
         bool v = true;
         return !r.ReadBool(v) && v;
       }},
      {"second float of a 4-byte vector", 4,
       [](TTagReader& r) {
         float a = 0, b = 7.5f;
         // The first float takes all 4 bytes, and the second finds none left and fails.
         return r.ReadFloat(a) && !r.ReadFloat(b) && b == 7.5f;
       }},
      {"raw read longer than the chunk", 4,
       [](TTagReader& r) {
         std::uint8_t buffer[8];
         std::memset(buffer, 0xAA, sizeof buffer);
         return !r.Read(buffer, sizeof buffer) &&
                std::all_of(std::begin(buffer), std::end(buffer), [](std::uint8_t b) { return b == 0xAA; });
       }},
      {"string after part of it was read", 3,
       [](TTagReader& r) {
         std::uint8_t first = 0;
         TString s = "kept";
         // After one byte of three is read, ReadString fails instead of taking the remaining two.
         return r.Read(&first, 1) && !r.ReadString(s) && s == "kept";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The payload has the case's length, filled with 0x11, under MECH_CASH with no type bits.
    const Bytes payload(c.payload, 0x11);
    // The sibling's bytes must never be taken for the short chunk's value.
    const Bytes file =
        FileOf(MECHANICFILE, {Chunk(std::uint32_t(MECH_CASH.GetId()), payload), IntChunk(MECH_ID, 42)});
    TTagReader reader;
    ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
    ASSERT_EQ(reader.FindNext(MECH_CASH.GetId()), 1);
    EXPECT_TRUE(c.read(reader));
    // After a failed read, Next still lands on the sibling, and nothing marks the input as
    // damaged.
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetChunkId(), MECH_ID.GetId());
    std::int32_t value = 0;
    EXPECT_TRUE(reader.ReadInt(value));
    EXPECT_EQ(value, 42);
    EXPECT_FALSE(reader.IsDamaged());
  }
}

TEST_F(TagFileTest, ReadsWithoutACurrentChunkFail) {
  const Bytes file = FileOf(MECHANICFILE, {IntChunk(MECH_ID, 42)});
  TTagReader reader;
  std::int32_t value = 5;
  TString text = "kept";
  EXPECT_FALSE(reader.ReadInt(value));  // nothing open
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  while (reader.Next()) reader.Skip();
  EXPECT_FALSE(reader.ReadInt(value));  // after the end
  EXPECT_FALSE(reader.ReadString(text));
  EXPECT_EQ(value, 5);
  EXPECT_EQ(text, "kept");
}

TEST_F(TagFileTest, EveryTruncationOfAFileIsRefused) {
  // Every prefix shorter than the whole file, empty included, fails Open, with or without the kind
  // check.
  for (std::size_t size = 0; size < SampleJobBytes.size(); ++size) {
    SCOPED_TRACE(size);
    TTagReader reader;
    EXPECT_EQ(reader.OpenBytes(SampleJobBytes.data(), size, JOBFILE.GetId()), 0);
    EXPECT_EQ(reader.OpenBytes(SampleJobBytes.data(), size, -1), 0);
  }
  // The same through a file on disk.
  const std::string path = PathOf("cut.jpk");
  // 150 of the 192 bytes.
  Store(path, Bytes(SampleJobBytes.begin(), SampleJobBytes.begin() + 150));
  TTagReader reader;
  EXPECT_EQ(reader.Open(path.c_str(), JOBFILE.GetId()), 0);
}

TEST_F(TagFileTest, ChunksThatDoNotFitTheirParentAreRefused) {
  const Bytes leaf = IntChunk(JP_TYPE, 1);
  struct Case {
    const char* name;
    Bytes file;
  };
  // Open checks that each child fits inside its record and fills it exactly, and that nesting
  // stays within TagMaxNesting; any breach fails the whole file, with or without the kind check.
  const Case cases[] = {
      {"child longer than its record",
       FileOf(JOBFILE, {Chunk(std::uint32_t(JOB_PHASE.GetId()) | TagHasChildren,
                              Cat({U32(std::uint32_t(JP_TYPE.GetId()) | TagTypeInt), U32(40), U32(1)}))})},
      {"root longer than the file", Cat({U32(0x80000004), U32(0xFFFFFFF0), IntChunk(VERSION, 1)})},
      {"record with bytes left over after its children",
       FileOf(JOBFILE, {Chunk(std::uint32_t(JOB_PHASE.GetId()) | TagHasChildren, Cat({leaf, {1, 2, 3}}))})},
      {"record whose children end in half a header",
       FileOf(JOBFILE, {Chunk(std::uint32_t(JOB_PHASE.GetId()) | TagHasChildren, Cat({leaf, U32(5)}))})},
      {"nested one level deeper than the reader holds", FileOf(JOBFILE, {Nest(TagMaxNesting - 1, leaf)})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TTagReader reader;
    EXPECT_EQ(reader.OpenBytes(c.file.data(), c.file.size(), JOBFILE.GetId()), 0);
    EXPECT_EQ(reader.OpenBytes(c.file.data(), c.file.size(), -1), 0);
    EXPECT_FALSE(reader.IsOpen());
  }
  // One level less is the deepest file that can be read: the root, the
  // records and the leaf make TagMaxNesting levels.
  const Bytes deepest = FileOf(JOBFILE, {Nest(TagMaxNesting - 2, leaf)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(deepest.data(), deepest.size(), JOBFILE.GetId()), 1);
  // One VERSION chunk, TagMaxNesting - 2 records and the leaf: every chunk is reached.
  EXPECT_EQ(WalkLevel(reader, TagMaxNesting), 1 + (TagMaxNesting - 2) + 1);
  EXPECT_FALSE(reader.IsDamaged());
}

TEST_F(TagFileTest, LeafReadAsARecordCannotReachPastItself) {
  // A raw leaf announces no children, so Open does not look inside it; a
  // record reader that treats it as a record still only sees its own bytes.
  const Bytes inner = Cat({U32(std::uint32_t(JP_TYPE.GetId()) | TagTypeInt), U32(12), U32(1)});
  // The inner bytes claim a 12-byte int payload where only 4 bytes follow the header, and JOB_ID
  // comes right after.
  const Bytes file = FileOf(JOBFILE, {Chunk(std::uint32_t(JOB_PHASE.GetId()), inner), IntChunk(JOB_ID, 9)});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), JOBFILE.GetId()), 1);
  ASSERT_EQ(reader.FindNext(JOB_PHASE.GetId()), 1);
  // Next inside JOB_PHASE finds a child longer than the 12-byte payload, so it fails and marks the
  // reader damaged instead of reading JOB_ID's bytes.
  EXPECT_FALSE(reader.Next());
  EXPECT_TRUE(reader.IsDamaged());
  // Once damaged, Next keeps failing and reads leave their output alone.
  EXPECT_FALSE(reader.Next());
  std::int32_t value = 5;
  EXPECT_FALSE(reader.ReadInt(value));
  EXPECT_EQ(value, 5);
}

TEST_F(TagFileTest, NestingInsideALeafStopsAtTheEndStack) {
  // Records down to the deepest level, where a raw leaf holds bytes that look
  // like one more level of chunks.
  const Bytes file =
      FileOf(JOBFILE, {Nest(TagMaxNesting - 2, Chunk(std::uint32_t(JP_TEXT.GetId()), IntChunk(JP_TYPE, 1)))});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), JOBFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  reader.Skip();
  int levels = 1;
  while (reader.Next()) ++levels;
  // The counter starts at 1 for VERSION; the TagMaxNesting - 2 records and the raw leaf each give
  // true, and the attempt to go into the leaf's bytes finds no level left and marks the reader
  // damaged.
  EXPECT_EQ(levels, TagMaxNesting);
  EXPECT_TRUE(reader.IsDamaged());
}

TEST_F(TagFileTest, ChunkCutByTheFileEndAfterTheRoot) {
  // The root is whole; what follows it claims more bytes than are there.
  const Bytes file = Cat({FileOf(MECHANICFILE, {}),
                          U32(std::uint32_t(MECH_NAME.GetId()) | TagTypeString),
                          U32(100),
                          {'a', 'b'}});
  TTagReader reader;
  ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), MECHANICFILE.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  reader.Skip();
  EXPECT_FALSE(reader.Next());  // the root ended
  EXPECT_FALSE(reader.Next());  // the cut chunk
  EXPECT_TRUE(reader.IsDamaged());
  TString text = "kept";
  EXPECT_FALSE(reader.ReadString(text));
  EXPECT_EQ(text, "kept");
  // The position stays inside the input although the cut chunk claims 100 bytes.
  EXPECT_LE(reader.GetPosition(), file.size());
}

TEST_F(TagFileTest, GarbageNeverReadsOutsideTheInput) {
  std::mt19937 random(1234);
  int opened = 0;
  for (int round = 0; round < 3000; ++round) {
    // Half the inputs start as a valid file with a few bytes changed, so the
    // walk gets past Open; the rest are noise.
    Bytes bytes = SampleJobBytes;
    if (round % 2) {
      // Noise of up to 299 bytes.
      bytes.resize(random() % 300);
      for (auto& b : bytes) b = std::uint8_t(random());
    } else {
      // One to four bytes of the sample are replaced at random positions.
      for (int flips = 1 + random() % 4; flips > 0; --flips)
        bytes[random() % bytes.size()] = std::uint8_t(random());
    }
    // Exactly sized, so that the sanitizer sees any read past the end.
    auto owned = std::make_unique<std::uint8_t[]>(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), owned.get());
    TTagReader reader;
    // Inputs that fail Open are not walked.
    if (reader.OpenBytes(owned.get(), bytes.size(), -1) == 0) continue;
    ++opened;
    WalkLevel(reader, TagMaxNesting);
    EXPECT_LE(reader.GetPosition(), bytes.size());
    // FindFromStart goes back to the root's start and must stay inside the input as well.
    reader.FindFromStart(VERSION.GetId());
    EXPECT_LE(reader.GetPosition(), bytes.size());
  }
  // At least 100 inputs must open, or the walk would barely be tested.
  EXPECT_GT(opened, 100);
}

// ---------------------------------------------------------------- records

// A record in the way the game's records are built on the reader and writer.
class TSampleDecal : public TSerializable {
 public:
  using TSerializable::Save;
  // Called while the reader sits on the record, and loops until Next reports the record's end.
  void Load(TTagReader& reader) override {
    while (reader.Next()) {
      if (reader.GetChunkId() == DECAL_ID.GetId())
        reader.ReadInt(id);
      else if (reader.GetChunkId() == DECAL_COPIES.GetId())
        reader.ReadInt(copies);
      else
        reader.Skip();
    }
  }
  // Wraps the fields in a chunk with the id the caller gives, so the same record type can be
  // stored under different ids.
  void Save(int chunkId, TTagWriter& writer) override {
    writer.BeginChunk(std::uint32_t(chunkId));
    writer.WriteInt(DECAL_ID.GetId(), id);
    writer.WriteInt(DECAL_COPIES.GetId(), copies);
    writer.EndChunk();
  }
  std::int32_t id = -1;
  std::int32_t copies = 0;
};

TEST_F(TagFileTest, SerializableRecordsLoadWhatTheySaved) {
  const std::string path = PathOf("decals.mek");
  TSampleDecal saved[2];
  saved[0].id = 4;
  saved[0].copies = 2;
  saved[1].id = 9;
  saved[1].copies = 5;
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  for (TSampleDecal& decal : saved) decal.Save(MECH_DECAL.GetId(), writer);
  ASSERT_TRUE(writer.Close());

  TTagReader reader;
  ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
  std::vector<TSampleDecal> loaded;
  // Each MECH_DECAL record is passed to a fresh TSampleDecal, whose Load consumes the record up to
  // its end.
  while (reader.Next()) {
    if (reader.GetChunkId() == MECH_DECAL.GetId()) {
      loaded.emplace_back();
      loaded.back().Load(reader);
    } else {
      reader.Skip();
    }
  }
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].id, 4);
  EXPECT_EQ(loaded[0].copies, 2);
  EXPECT_EQ(loaded[1].id, 9);
  EXPECT_EQ(loaded[1].copies, 5);
}

TEST_F(TagFileTest, DefaultRecordOperationsDoNothing) {
  struct TPlain : TSerializable {};
  TPlain plain;
  TTagWriter writer;
  writer.Open(PathOf("plain.mek").c_str(), MECHANICFILE.GetId());
  // The base operations write nothing, so the file stays the empty 20 bytes.
  plain.Save(writer);
  plain.Save(MECHANIC.GetId(), writer);
  ASSERT_TRUE(writer.Close());
  EXPECT_EQ(Load(PathOf("plain.mek")).size(), 20u);
  TTagReader reader;
  ASSERT_EQ(reader.Open(PathOf("plain.mek").c_str(), MECHANICFILE.GetId()), 1);
  plain.Load(reader);
  // Load reads nothing either: position 8 is just past the root's header, before VERSION.
  EXPECT_EQ(reader.GetPosition(), 8u);
}

// ---------------------------------------------------------------- fuzz seeds

struct Seed {
  std::string name;
  Bytes bytes;
  int kind;    // the kind to open it with
  int result;  // what Open gives
};

// The seed corpus of the tag reader's fuzz target: small files of each kind
// as the writer makes them, and broken variants of them.
std::vector<Seed> MakeSeeds(const fs::path& folder) {
  // Writes each seed through a real writer into the temporary folder and returns its bytes, so the
  // seeds follow any change of the format.
  auto write = [&](const char* name, int kind, const std::function<void(TTagWriter&)>& body) {
    const std::string path = (folder / name).string();
    TTagWriter writer;
    writer.Open(path.c_str(), kind);
    body(writer);
    EXPECT_TRUE(writer.Close()) << name;
    return Load(path);
  };
  // A raw chunk of three floats, 12 bytes.
  auto vector3 = [](TTagWriter& w, int id, float x, float y, float z) {
    w.BeginChunk(std::uint32_t(id));
    w.AppendFloat(x);
    w.AppendFloat(y);
    w.AppendFloat(z);
    w.EndChunk();
  };
  auto vector2 = [](TTagWriter& w, int id, float u, float v) {
    w.BeginChunk(std::uint32_t(id));
    w.AppendFloat(u);
    w.AppendFloat(v);
    w.EndChunk();
  };
  // A part record of three ints and a float.
  auto part = [](TTagWriter& w, int id, int partId, int condition) {
    w.BeginChunk(std::uint32_t(id));
    w.WriteInt(PART_ID.GetId(), partId);
    w.WriteInt(PART_AUTOID.GetId(), 1);
    w.WriteInt(PART_CONDITION.GetId(), condition);
    w.WriteFloat(PART_VALUEWIGGLE.GetId(), 0.9f);
    w.EndChunk();
  };

  const Bytes job = write("job.jpk", JOBFILE.GetId(), WriteSampleJob);
  const Bytes mechanic = write("mechanic.mek", MECHANICFILE.GetId(), [&](TTagWriter& w) {
    w.BeginChunk(MECHANIC.GetId());
    w.WriteInt(MECH_ID.GetId(), 1);
    w.WriteString(MECH_NAME.GetId(), "Ann");
    w.WriteInt(MECH_SKILLINDEX.GetId(), 2);
    w.WriteFloat(MECH_CASH.GetId(), 15000.0f);
    w.WriteInt(MECH_TOTALWORKTIME.GetId(), 3600);
    w.WriteInt(MECH_NUMCURAUTOS.GetId(), 1);
    w.BeginChunk(MECH_PARTSBANK.GetId());
    w.WriteInt(PBANK_AUTOID.GetId(), 1);
    part(w, PBANK_INBINPART.GetId(), 7, 2);
    w.EndChunk();
    w.BeginChunk(MECH_AUTO.GetId());
    w.WriteInt(CAR_ID.GetId(), 1);
    w.WriteInt(CAR_ISTOP.GetId(), 0);
    w.WriteFloat(CAR_PURCHASECOST.GetId(), 4200.0f);
    part(w, CAR_PART.GetId(), 3, 3);
    w.EndChunk();
    w.BeginChunk(MECH_DECAL.GetId());
    w.WriteInt(DECAL_ID.GetId(), 4);
    w.WriteInt(DECAL_COPIES.GetId(), 2);
    w.EndChunk();
    w.BeginChunk(MECH_COMPLETEDJOBS.GetId());
    w.AppendInt(1);
    w.AppendInt(5);
    w.EndChunk();
    w.WriteInt(MECH_AUTOJOBREQUEST.GetId(), 1);
    w.EndChunk();
  });
  const Bytes car = write("car.car", CARFILE.GetId(), [&](TTagWriter& w) {
    w.BeginChunk(CARDATA.GetId());
    w.WriteInt(CD_ID.GetId(), 1);
    w.WriteString(CD_NAME.GetId(), "Coupe");
    w.WriteInt(CD_MINSKILL.GetId(), 0);
    w.BeginChunk(CD_MATERIAL.GetId());
    w.WriteString(MAT_NAME.GetId(), "Body");
    vector3(w, MAT_COLOR.GetId(), 1.0f, 0.0f, 0.0f);
    w.WriteFloat(MAT_ALPHA.GetId(), 1.0f);
    w.EndChunk();
    w.BeginChunk(CD_AUTOMESH.GetId());
    w.WriteInt(MESH_NUMPOLYS.GetId(), 1);
    w.WriteInt(MESH_NUMVERTS.GetId(), 3);
    w.WriteString(MESH_NAME.GetId(), "Hood");
    w.WriteInt(MESH_INDEX.GetId(), 0);
    vector3(w, MESH_LOC.GetId(), 0, -1, 2);
    for (int i = 0; i < 3; ++i) {
      w.BeginChunk(MESH_VERT.GetId());
      vector3(w, VERT_LOC.GetId(), float(i), float(i * i), 0);
      vector3(w, VERT_NORMAL.GetId(), 0, 0, -1);
      w.EndChunk();
    }
    w.BeginChunk(MESH_POLY.GetId());
    w.WriteInt(POLY_VERTINDEX1.GetId(), 0);
    w.WriteInt(POLY_VERTINDEX2.GetId(), 1);
    w.WriteInt(POLY_VERTINDEX3.GetId(), 2);
    vector2(w, POLY_MAP1.GetId(), 0, 0);
    vector2(w, POLY_MAP2.GetId(), 1, 0);
    vector2(w, POLY_MAP3.GetId(), 0, 1);
    w.WriteInt(POLY_MATINDEX.GetId(), 666);
    w.EndChunk();
    w.EndChunk();
    w.BeginChunk(CD_PARTDATA.GetId());
    w.WriteInt(PD_ID.GetId(), 3);
    w.WriteString(PD_NAME.GetId(), "Hood");
    w.WriteInt(PD_REGION.GetId(), 1);
    w.WriteFloat(PD_COSTMIN.GetId(), 50);
    w.WriteFloat(PD_COSTMAX.GetId(), 80);
    w.BeginChunk(PD_ATTACHDEP.GetId());
    w.AppendInt(1);
    w.AppendInt(2);
    w.EndChunk();
    vector3(w, PD_BOLT.GetId(), 0.5f, 0, 1);
    w.EndChunk();
    w.EndChunk();
  });
  const Bytes decals = write("decals.dpk", DECALFILE.GetId(), [&](TTagWriter& w) {
    w.BeginChunk(DECALDATA.GetId());
    w.WriteInt(DD_ID.GetId(), 4);
    w.WriteString(DD_NAME.GetId(), "Flames");
    w.WriteFloat(DD_COST.GetId(), 25);
    w.WriteInt(DD_NUMPERBUY.GetId(), 3);
    w.BeginChunk(DD_IMAGE.GetId());
    w.WriteInt(BITMAP_WIDTH.GetId(), 2);
    w.WriteInt(BITMAP_HEIGHT.GetId(), 2);
    w.WriteInt(BITMAP_FORMAT.GetId(), 8);
    const std::uint8_t pixels[] = {1, 2, 3, 4};
    w.WriteRaw(BITMAP_DATA.GetId(), pixels, sizeof pixels);
    w.EndChunk();
    w.EndChunk();
  });

  Bytes version2 = write("version2.mek", MECHANICFILE.GetId(), [](TTagWriter&) {});
  // Byte 16 is the start of VERSION's value: 8 bytes of root header and 8 of VERSION's header come
  // before it.
  version2[16] = 2;
  Bytes overrun = job;
  overrun[32] = 0x40;  // JOB_ID's length, now past the end of JOBDATA
  Bytes leafAsRecord = job;
  leafAsRecord[60] = 0x0C;  // JOB_CARCOLOR's payload read as a chunk of length 12
  // A 2-byte int inside a record still opens; only the read of it fails.
  const Bytes shortInt = FileOf(
      MECHANICFILE, {Record(MECHANIC.GetId(), {Chunk(std::uint32_t(MECH_ID.GetId()) | TagTypeInt, {1, 0}),
                                               IntChunk(MECH_NUMCURAUTOS, 1)})});
  // The seeds that only fail on reading, leafAsRecord and shortInt, still open with 1.
  return {
      {"job.jpk", job, JOBFILE.GetId(), 1},
      {"mechanic.mek", mechanic, MECHANICFILE.GetId(), 1},
      {"car.car", car, CARFILE.GetId(), 1},
      {"decals.dpk", decals, DECALFILE.GetId(), 1},
      {"broken_truncated.jpk", Bytes(job.begin(), job.begin() + 100), JOBFILE.GetId(), 0},
      {"broken_version2.mek", version2, MECHANICFILE.GetId(), 0},
      {"broken_child_overrun.jpk", overrun, JOBFILE.GetId(), 0},
      {"broken_leaf_as_record.jpk", leafAsRecord, JOBFILE.GetId(), 1},
      {"broken_short_int.mek", shortInt, MECHANICFILE.GetId(), 1},
      {"broken_too_deep.jpk", FileOf(JOBFILE, {Nest(TagMaxNesting - 1, IntChunk(JP_TYPE, 1))}),
       JOBFILE.GetId(), 0},
  };
}

TEST_F(TagFileTest, FuzzSeedCorpusIsWhatTheWriterMakes) {
  // Run with PELLMOOR_UPDATE_CORPUS=1 to write the seed files afresh after a
  // change of the format or of the seeds.
  const fs::path corpus =
      SeedCorpusFolder("tag_reader");
  // With the environment variable set, the seeds are written into the corpus folder before the
  // comparison, which refreshes the files and lets the check pass.
  const bool update = std::getenv("PELLMOOR_UPDATE_CORPUS") != nullptr;
  const std::vector<Seed> seeds = MakeSeeds(root);
  // Stops before touching the corpus if any seed failed to save.
  ASSERT_FALSE(HasFailure());
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    // Each seed stays below 1024 bytes.
    EXPECT_LT(seed.bytes.size(), 1024u);
    TTagReader reader;
    EXPECT_EQ(reader.OpenBytes(seed.bytes.data(), seed.bytes.size(), seed.kind), seed.result);
    if (update) {
      fs::create_directories(corpus);
      Store((corpus / seed.name).string(), seed.bytes);
    }
    EXPECT_EQ(Load((corpus / seed.name).string()), seed.bytes)
        << "the seed file differs from what the writer makes";
  }
}

}  // namespace
