/*
 * Tests TWaveFile on WAVE bytes built with wave_bytes.h: a file written to disk, an entry stored
 * in a pack, and buffers given to OpenMemory. After opening, the tests check the format fields and
 * the sizes and duration worked out from them, read the data chunk through Read, and rewind with
 * SeekToData. Two tables drive parameterised suites. One holds broken files that must be refused
 * with a given error, leaving no format. The other holds files whose sizes promise more than they
 * hold, which must still play exactly the bytes present.
 */
#include "Src/wavefile.h"

#include <gtest/gtest.h>

#include <string>

#include "Src/wave_bytes.h"
#include "base/lstream.h"
#include "base/packwriter.h"
#include "common/temp_folder.h"

namespace {

using namespace wavetest;

// Each byte depends on its position (0 gives 5, 1 gives 18), so data read from a wrong offset does
// not match.
Bytes DataBytes(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t(i * 13 + 5);
  return b;
}

TEST(WaveFile, ReadsTheFormatAndTheDataOfAFileOnDisk) {
  WorkingFolder folder;
  // Stereo 16-bit at 22050 Hz gives a block of 2 * 16 / 8 = 4 bytes and 22050 * 4 = 88200 bytes a
  // second, so the 44100 data bytes last 500 ms.
  const Format format{.channels = 2, .rate = 22050, .bits = 16};
  const Bytes data = DataBytes(22050 * 4 / 2);
  WriteWholeFile(folder / "tone.wav", AsString(Wave(format, data)));

  TWaveFile wave;
  ASSERT_TRUE(wave.Open("tone.wav"));
  EXPECT_EQ(wave.error, 0);
  ASSERT_NE(wave.format, nullptr);
  EXPECT_EQ(wave.format->formatTag, WaveFormatPcm);
  EXPECT_EQ(wave.format->channels, 2);
  EXPECT_EQ(wave.format->samplesPerSec, 22050u);
  EXPECT_EQ(wave.format->bitsPerSample, 16);
  EXPECT_EQ(wave.format->BlockSize(), 18u);
  EXPECT_EQ(wave.blockAlign, 4);
  EXPECT_EQ(wave.bytesPerSecond, 88200);
  EXPECT_EQ(wave.dataSize, int(data.size()));
  EXPECT_EQ(wave.durationMs, 500);
  EXPECT_EQ(wave.bytesRead, 0);
  EXPECT_EQ(wave.SilenceByte(), 0);

  // The buffer has ten spare bytes, so the second Read asks for more than is left and must stop at
  // the chunk's end, giving 44100 - 1000 = 43100.
  Bytes read(data.size() + 10);
  EXPECT_EQ(wave.Read(read.data(), 1000), 1000u);
  EXPECT_EQ(wave.Read(read.data() + 1000, read.size() - 1000), data.size() - 1000);
  EXPECT_EQ(wave.Read(read.data(), 10), 0u) << "the data chunk is used up";
  read.resize(data.size());
  EXPECT_EQ(read, data);
  EXPECT_EQ(wave.bytesRead, wave.dataSize);

  ASSERT_TRUE(wave.SeekToData());
  EXPECT_EQ(wave.bytesRead, 0);
  Bytes again(4);
  EXPECT_EQ(wave.Read(again.data(), 4), 4u);
  EXPECT_EQ(again, Bytes(data.begin(), data.begin() + 4));
}

TEST(WaveFile, ReadsAnEntryOfAPack) {
  WorkingFolder folder;
  const Bytes data = DataBytes(300);
  TPackWriter writer;
  // An 8-bit mono entry in Sounds.dat, opened below as the pack's stem followed by the entry path;
  // 8-bit data is unsigned, so its silence byte is 0x80 where 16-bit gave 0.
  ASSERT_TRUE(writer.Add("music\\jingle.wav", Wave({.bits = 8}, data), PackCompressed));
  ASSERT_TRUE(writer.Write("Sounds.dat"));

  TWaveFile wave;
  ASSERT_TRUE(wave.Open("Sounds\\music\\jingle.wav"));
  EXPECT_EQ(wave.SilenceByte(), 0x80);
  Bytes read(300);
  EXPECT_EQ(wave.Read(read.data(), read.size()), 300u);
  EXPECT_EQ(read, data);
  ClosePack();
}

TEST(WaveFile, SkipsOtherChunksAndTheirPadding) {
  const Bytes data = DataBytes(5);
  TWaveFile wave;
  // The LIST payload of 3 bytes is padded to 4, so the reader must step over the pad byte to land
  // on the fmt chunk, and must skip fact as well.
  ASSERT_TRUE(wave.OpenMemory(Riff({Chunk("LIST", Bytes(3, 'x')), FormatChunk({.bits = 8}),
                                    Chunk("fact", Bytes(4, 0)), Chunk("data", data)})));
  Bytes read(5);
  EXPECT_EQ(wave.Read(read.data(), 5), 5u);
  EXPECT_EQ(read, data);
}

TEST(WaveFile, ANonPcmFormatKeepsItsExtraBytes) {
  // Sixteen bytes of non-PCM format, then an extra-size field of 2 and those two bytes, so the
  // format block is 16 + 2 + 2 = 20 bytes.
  Bytes fmt = FormatPayload({.tag = 2, .bits = 4, .avgBytes = 11155, .align = 256});
  Put16(fmt, 2);
  fmt.push_back(0xF4);
  fmt.push_back(0x01);
  TWaveFile wave;
  ASSERT_TRUE(wave.OpenMemory(Riff({Chunk("fmt ", fmt), Chunk("data", Bytes(256, 0))})));
  EXPECT_EQ(wave.format->formatTag, 2);
  EXPECT_EQ(wave.format->extraSize, 2);
  EXPECT_EQ(wave.format->BlockSize(), 20u);
  EXPECT_EQ(wave.format->extra, (Bytes{0xF4, 0x01}));
}

TEST(WaveFile, ALongFileAtATinyRateKeepsItsDurationInRange) {
  TWaveFile wave;
  // With avgBytes 1, the 2200000 data bytes last 2200000 s, which is 2.2e9 ms; that is more than
  // an int holds, so the duration is expected to stop at INT_MAX.
  ASSERT_TRUE(wave.OpenMemory(Wave({.bits = 8, .avgBytes = 1}, Bytes(2200000, 0x80))));
  EXPECT_EQ(wave.durationMs, 2147483647);
}

TEST(WaveFile, AFileThatIsNotThereCannotBeOpened) {
  WorkingFolder folder;
  TWaveFile wave;
  EXPECT_FALSE(wave.Open("missing.wav"));
  EXPECT_EQ(wave.error, WaveErrCannotOpen);
  EXPECT_EQ(wave.format, nullptr);
  // A null path is refused with the same error as a missing file.
  EXPECT_FALSE(wave.Open(nullptr));
  EXPECT_EQ(wave.error, WaveErrCannotOpen);
}

struct HostileCase {
  const char* name;
  Bytes bytes;
  int error;
};

// Lets gtest print a failing case by its name rather than by its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// A non-PCM format that declares extraSize extra bytes, while the chunk holds only extraPresent of
// them.
Bytes WithExtraSize(std::uint16_t extraSize, std::size_t extraPresent) {
  Bytes fmt = FormatPayload({.tag = 2});
  Put16(fmt, extraSize);
  fmt.insert(fmt.end(), extraPresent, 0);
  return Riff({Chunk("fmt ", fmt), Chunk("data", Bytes(4, 0))});
}

std::vector<HostileCase> HostileCases() {
  const Bytes fmt = FormatChunk({});
  const Bytes data = Chunk("data", Bytes(8, 0));
  // The RIFF of a lone fmt chunk is 12 + 8 + 16 = 36 bytes; cutting 4 leaves the chunk's declared
  // 16 bytes unfinished at the file end.
  Bytes formatCut = Riff({FormatChunk({})});
  formatCut.resize(formatCut.size() - 4);
  // ShorterThanARiffHeader has 11 bytes, one short of the 12-byte header; RiffTooShortForItsForm
  // declares 2 bytes, fewer than the 4 of the form id.
  return {
      {"Empty", {}, WaveErrNotWave},
      {"ShorterThanARiffHeader", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V'}, WaveErrNotWave},
      {"NotRiff",
       [] {
         // Turns "RIFF" into "RIFX".
         Bytes b = Wave({}, Bytes(8, 0));
         b[3] = 'X';
         return b;
       }(),
       WaveErrNotWave},
      {"RiffOfAnotherForm", Riff({fmt, data}, -1, "AVI "), WaveErrNotWave},
      {"RiffTooShortForItsForm", Riff({fmt, data}, 2), WaveErrCannotRead},
      {"NoFormatChunk", Riff({data}), WaveErrChunkNotFound},
      {"NoDataChunk", Riff({fmt}), WaveErrChunkNotFound},
      {"FormatShorterThanPcm", Riff({Chunk("fmt ", Bytes(14, 1)), data}), WaveErrCannotRead},
      {"FormatCutShortByTheFileEnd", formatCut, WaveErrCannotRead},
      // A chunk that runs past the end holds the rest of the file, so the
      // chunks after it are not there.
      {"FormatSwallowsTheData", Riff({Chunk("fmt ", FormatPayload({}), 4000), data}), WaveErrChunkNotFound},
      {"OtherChunkSwallowsTheRest", Riff({Chunk("LIST", Bytes(2, 0), 0x7FFFFFFF), fmt, data}),
       WaveErrChunkNotFound},
      {"NonPcmWithoutExtraSize", Riff({Chunk("fmt ", FormatPayload({.tag = 2})), data}), WaveErrCannotRead},
      {"NonPcmExtraBytesMissing", WithExtraSize(10, 2), WaveErrCannotRead},
      {"NoBytesPerSecond",
       [] {
         // Offset 28 follows the 12-byte RIFF header, the 8-byte chunk header, and 8 bytes of tag,
         // channels and rate.
         Bytes b = Wave({}, Bytes(8, 0));
         b[28] = b[29] = b[30] = b[31] = 0;  // the average bytes per second
         return b;
       }(),
       WaveErrNotWave},
  };
}

class WaveFileHostile : public ::testing::TestWithParam<HostileCase> {};

// A refused file must also leave Read and SeekToData with nothing to work on.
TEST_P(WaveFileHostile, IsRefusedWithItsError) {
  const HostileCase& c = GetParam();
  TWaveFile wave;
  EXPECT_FALSE(wave.OpenMemory(c.bytes));
  EXPECT_EQ(wave.error, c.error);
  EXPECT_EQ(wave.format, nullptr);
  char b[4];
  EXPECT_EQ(wave.Read(b, 4), 0u);
  EXPECT_FALSE(wave.SeekToData());
}

INSTANTIATE_TEST_SUITE_P(Table, WaveFileHostile, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ShortCase {
  const char* name;
  Bytes bytes;
  Bytes data;  // what there is to play
};

void PrintTo(const ShortCase& c, std::ostream* os) { *os << c.name; }

// Sizes that promise more than the file holds, as streaming writers, writers
// that leave out the pad byte and cut copies leave them.
std::vector<ShortCase> ShortCases() {
  // A byte a millisecond, so the duration counts the bytes.
  const Bytes fmt = FormatChunk({.rate = 1000, .bits = 8});
  const Bytes data = DataBytes(8);
  // Drops the last n bytes, as a truncated copy would, and leaves every declared size as it was.
  auto cut = [](Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
  };
  // Five bytes make an odd data chunk that Chunk pads to six; PadByteMissing then cuts only that
  // pad.
  const Bytes odd = DataBytes(5);
  const Bytes streamed = Riff({fmt, Chunk("data", data, 0xFFFFFFFF)}, 0xFFFFFFFF);
  // DataCutShort keeps 5 of the 8 data bytes and DataCutToNothing keeps none; DataPastTheRiffEnd
  // declares 9 data bytes while the RIFF size covers only the 8 written.
  return {
      {"RiffLongerThanTheFile", Riff({fmt, Chunk("data", data)}, 1000), data},
      {"RiffSizeOfAStreamingWriter", Riff({fmt, Chunk("data", data)}, 0xFFFFFFFF), data},
      {"BothSizesOfAStreamingWriter", streamed, data},
      {"PadByteMissing", cut(Riff({fmt, Chunk("data", odd)}), 1), odd},
      {"DataCutShort", cut(Riff({fmt, Chunk("data", data)}), 3), Bytes(data.begin(), data.end() - 3)},
      {"DataCutToNothing", cut(Riff({fmt, Chunk("data", data)}), 8), Bytes{}},
      {"DataPastTheRiffEnd", Riff({fmt, Chunk("data", data, 9)}), data},
      {"DataSizeHuge", Riff({fmt, Chunk("data", data, 0xFFFFFFF0)}), data},
  };
}

class WaveFileShort : public ::testing::TestWithParam<ShortCase> {};

TEST_P(WaveFileShort, PlaysTheBytesThatArePresent) {
  const ShortCase& c = GetParam();
  TWaveFile wave;
  ASSERT_TRUE(wave.OpenMemory(c.bytes));
  EXPECT_EQ(wave.error, 0);
  EXPECT_EQ(wave.dataSize, int(c.data.size()));
  EXPECT_EQ(wave.durationMs, int(c.data.size()));
  // The RIFF size is expected to be cut down to what the buffer holds.
  EXPECT_LE(wave.riffChunk.dataOffset + wave.riffChunk.size, c.bytes.size());
  Bytes read(c.data.size() + 4);
  EXPECT_EQ(wave.Read(read.data(), read.size()), c.data.size());
  read.resize(c.data.size());
  EXPECT_EQ(read, c.data);
  EXPECT_EQ(wave.error, 0) << "no read fell short";
  ASSERT_TRUE(wave.SeekToData());
  // After a rewind, BytesLeft counts the bytes present, not the size declared.
  EXPECT_EQ(wave.BytesLeft(), c.data.size());
}

INSTANTIATE_TEST_SUITE_P(Table, WaveFileShort, ::testing::ValuesIn(ShortCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A reader that was never opened reads nothing and gives 0 as silence, as a 16-bit file does.
TEST(WaveFile, ReadWithoutAFileGivesNothing) {
  TWaveFile wave;
  char b[4];
  EXPECT_EQ(wave.Read(b, 4), 0u);
  EXPECT_EQ(wave.SilenceByte(), 0);
}

}  // namespace
