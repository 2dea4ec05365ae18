// The job records: a phase of a job's story and a condition on its car, as
// written byte for byte and as read back, hostile records included.
#include "engine/jobrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "common/temp_folder.h"
#include "engine/tag_bytes.h"
#include "engine/records.h"
#include "platform/kit/kitimage.h"

namespace {

using namespace tagbytes;

// A job file whose JOBDATA holds the chunks, then JOB_FEE as a marker.
Bytes JobFile(std::initializer_list<Bytes> chunks) {
  // The chunks are laid end to end; the marker goes last so a reader left out of step shows it.
  Bytes data;
  for (const Bytes& chunk : chunks) data.insert(data.end(), chunk.begin(), chunk.end());
  data = Cat({data, Int(JOB_ANXIETY, 77)});
  return Chunk(std::uint32_t(JOBFILE.GetId()) | TagHasChildren,
               Cat({Int(VERSION, 1), Chunk(std::uint32_t(JOBDATA.GetId()) | TagHasChildren, data)}));
}

class JobRecords : public ::testing::Test {
 protected:
  // Opens the bytes and stands on the first chunk inside JOBDATA.
  void At(const Bytes& file) {
    // Each helper asserts, so a failure ends the calling test at once.
    ASSERT_EQ(reader.OpenBytes(file.data(), file.size(), JOBFILE.GetId()), 1);
    ASSERT_EQ(reader.FindFromStart(JOBDATA.GetId()), 1);
    // Next steps into JOBDATA, onto its first child.
    ASSERT_TRUE(reader.Next());
  }

  // The marker after the record just read: the reader is still in step.
  void ExpectMarkerNext() {
    ASSERT_TRUE(reader.Next()) << "reader out of step";
    EXPECT_EQ(reader.GetChunkId(), JOB_ANXIETY.GetId());
    // Reading the marker's value of 77 shows the reader stopped on the right chunk boundary.
    std::int32_t value = 0;
    EXPECT_TRUE(reader.ReadInt(value));
    EXPECT_EQ(value, 77);
  }

  // The bytes of the root's payload after VERSION, as the body wrote them.
  Bytes Written(const std::function<void(TTagWriter&)>& body) {
    bool closed = false;
    const Bytes all = WrittenFile(folder / "written.jpk", JOBFILE.GetId(), body, closed);
    EXPECT_TRUE(closed);
    // A fixed 20-byte head before the records is dropped; a shorter file gives no bytes.
    const std::size_t head = 8 + 12;
    return all.size() > head ? Bytes(all.begin() + head, all.end()) : Bytes();
  }

  TempFolder folder;
  TTagReader reader;
};

TEST_F(JobRecords, PhaseIsWrittenAsTypeTextAndImageIndex) {
  // The array deletes its items, so these images are freed with it.
  TPtrArray<TKitImage> images{0, TPtrArray<TKitImage>::DeleteItem};
  images.Add(new TKitImage(1, 1, 24));
  images.Add(new TKitImage(1, 1, 24));
  TJobPhase phase;
  phase.type = TJobPhase::Update;
  phase.text = "abc";
  phase.image = images[1];
  const Bytes written = Written([&](TTagWriter& w) { WriteJobPhase(w, JOB_PHASE.GetId(), phase, images); });
  // The image is written as its index in the list, here 1.
  EXPECT_EQ(written, Record(JOB_PHASE, {Int(JP_TYPE, 1), Text(JP_TEXT, "abc"), Int(JP_IMAGEINDEX, 1)}));
}

TEST_F(JobRecords, PhaseImageOutsideTheListIsWrittenAsTheListsCount) {
  TPtrArray<TKitImage> images{0, TPtrArray<TKitImage>::DeleteItem};
  images.Add(new TKitImage(1, 1, 24));
  TKitImage stranger(1, 1, 24);
  // An image not in the list, and a null one, are both written as the list's count, here 1.
  for (TKitImage* image : {&stranger, static_cast<TKitImage*>(nullptr)}) {
    TJobPhase phase;
    phase.image = image;
    const Bytes written = Written([&](TTagWriter& w) { WriteJobPhase(w, JOB_PHASE.GetId(), phase, images); });
    EXPECT_EQ(written, Record(JOB_PHASE, {Int(JP_TYPE, 0), Text(JP_TEXT, ""), Int(JP_IMAGEINDEX, 1)}));
  }
}

TEST_F(JobRecords, StatIsWrittenAsTypeSubjectAndCondition) {
  TJobStat stat;
  stat.type = TJobStat::RegionCondition;
  stat.subject = 2;
  stat.condition = 3;
  const Bytes written = Written([&](TTagWriter& w) { WriteJobStat(w, JOB_COMPLETESTAT.GetId(), stat); });
  // RegionCondition is written as type 1.
  EXPECT_EQ(written, Record(JOB_COMPLETESTAT, {Int(JS_TYPE, 1), Int(JS_SUBJECT, 2), Int(JS_CONDITION, 3)}));
}

TEST_F(JobRecords, WrittenRecordsReadBack) {
  TPtrArray<TKitImage> images{0, TPtrArray<TKitImage>::DeleteItem};
  images.Add(new TKitImage(1, 1, 24));
  TJobPhase phase;
  phase.type = TJobPhase::Completion;
  phase.text = "All done";
  phase.image = images[0];
  TJobStat stat;
  stat.subject = 41;
  stat.condition = 2;
  const std::string path = folder / "round.jpk";
  {
    TTagWriter writer;
    writer.Open(TString(path.c_str()), JOBFILE.GetId());
    writer.BeginChunk(std::uint32_t(JOBDATA.GetId()));
    WriteJobPhase(writer, JOB_PHASE.GetId(), phase, images);
    WriteJobStat(writer, JOB_STARTSTAT.GetId(), stat);
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
  }
  ASSERT_EQ(reader.Open(TString(path.c_str()), JOBFILE.GetId()), 1);
  ASSERT_EQ(reader.FindFromStart(JOBDATA.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  TJobPhase phaseRead;
  ReadJobPhase(reader, phaseRead);
  ASSERT_TRUE(reader.Next());
  TJobStat statRead;
  ReadJobStat(reader, statRead);
  EXPECT_EQ(phaseRead.type, TJobPhase::Completion);
  EXPECT_EQ(phaseRead.text, "All done");
  // Only the index is read back; the image pointer stays null.
  EXPECT_EQ(phaseRead.imageIndex, 0);
  EXPECT_EQ(phaseRead.image, nullptr);
  // The stat was left at its default type, PartCondition.
  EXPECT_EQ(statRead.type, TJobStat::PartCondition);
  EXPECT_EQ(statRead.subject, 41);
  EXPECT_EQ(statRead.condition, 2);
}

TEST_F(JobRecords, KeysInAnyOrderUnknownKeysSkippedMissingKeysKeepDefaults) {
  At(JobFile({Record(JOB_PHASE, {Int(JP_IMAGEINDEX, 4), Int(JS_TYPE, 9), Text(JP_TEXT, "Hi")}),
              Record(JOB_STARTSTAT, {Int(JS_CONDITION, 0), Record(JOB_PHASE, {Int(JS_TYPE, 5)})})}));
  TJobPhase phase;
  ReadJobPhase(reader, phase);
  // JS_TYPE is not a phase key, so its 9 is skipped and the expected type is Request.
  EXPECT_EQ(phase.type, TJobPhase::Request);
  EXPECT_EQ(phase.text, "Hi");
  EXPECT_EQ(phase.imageIndex, 4);
  ASSERT_TRUE(reader.Next());
  TJobStat stat;
  ReadJobStat(reader, stat);
  EXPECT_EQ(stat.type, TJobStat::PartCondition);
  EXPECT_EQ(stat.subject, 0);
  // An explicit zero overrides the default condition of -1.
  EXPECT_EQ(stat.condition, 0);
  ExpectMarkerNext();
}

// Short and long leaves, and a record that is a leaf: the record keeps what
// it had and the reader stays in step for the chunks after it.
TEST_F(JobRecords, HostileRecordsKeepDefaultsAndTheReaderInStep) {
  // Two bytes for an integer leaf: the value is ignored and type keeps 0.
  const Bytes shortType = Chunk(std::uint32_t(JS_TYPE.GetId()) | TagTypeInt, {1, 0});
  // Eight bytes for an integer leaf: the expected subject of 6 is the first four bytes, and the
  // rest is skipped.
  const Bytes longSubject = Chunk(std::uint32_t(JS_SUBJECT.GetId()) | TagTypeInt, Cat({U32(6), U32(7)}));
  struct Case {
    const char* name;
    Bytes record;
    int type, subject, condition;
  };
  // The default stat has type 0, subject 0 and condition -1, as the leaf case shows.
  const Case cases[] = {
      {"short int", Record(JOB_STARTSTAT, {shortType, Int(JS_CONDITION, 2)}), 0, 0, 2},
      {"long int", Record(JOB_STARTSTAT, {longSubject, Int(JS_CONDITION, 1)}), 0, 6, 1},
      {"leaf instead of record", Chunk(std::uint32_t(JOB_STARTSTAT.GetId()), U32(5)), 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    At(JobFile({c.record}));
    TJobStat stat;
    ReadJobStat(reader, stat);
    EXPECT_EQ(stat.type, c.type);
    EXPECT_EQ(stat.subject, c.subject);
    EXPECT_EQ(stat.condition, c.condition);
    ExpectMarkerNext();
    // Each case reopens the reader from the start.
    reader.Close();
  }
}

TEST_F(JobRecords, PhaseTextWithZeroBytesDropsThem) {
  // A text leaf of 'a', zero, 'b' is expected to read as "ab".
  At(JobFile({Record(JOB_PHASE, {Chunk(std::uint32_t(JP_TEXT.GetId()) | TagTypeString, {'a', 0, 'b'})})}));
  TJobPhase phase;
  ReadJobPhase(reader, phase);
  EXPECT_EQ(phase.text, "ab");
  ExpectMarkerNext();
}

}  // namespace
