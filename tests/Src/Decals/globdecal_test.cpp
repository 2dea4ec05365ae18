// Decal types loaded from the decal packs on disk, looked up by id, and
// deleted at shut-down.
#include "Src/Decals/globdecal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "base/tagreader.h"
#include "common/temp_folder.h"
#include "decal_fixture.h"

namespace {

using namespace decaltest;

// Each test gets a fresh working folder that already holds Data/Decals, so a test only writes the
// packs it needs. The log and loaded members come from the decal fixture; the tests read the log
// through Lines() and Has().
class DecalPacks : public ::testing::Test {
 protected:
  DecalPacks() { std::filesystem::create_directories(folder.Path() + "/Data/Decals"); }

  // Gives the path of a pack file inside the working folder's Data/Decals, for writing packs the
  // loader will find.
  std::string Pack(const std::string& name) const { return folder / ("Data/Decals/" + name); }

  WorkingFolder folder;
  TDecalLog log;
  TLoadedDecals loaded;
};

// The upper-case ".DPK" extension is accepted, while notes.txt and a folder named folder.dpk add
// nothing. So the count is 3: two types from A.DPK and one from b.dpk, with A.DPK's types coming
// first.
TEST_F(DecalPacks, EveryPackOnDiskIsLoadedInNameOrder) {
  WritePack(Pack("b.dpk"),
            {{.id = 7, .name = "Flames", .colorType = 2, .copies = 3, .cost = 25.5f, .side = 2}});
  WritePack(Pack("A.DPK"), {{.id = 4, .side = 2}, {.id = 5, .name = "Stripe", .side = 3}});
  WriteWholeFile(Pack("notes.txt"), "not a pack");
  std::filesystem::create_directories(Pack("folder.dpk"));

  LoadAllDecalData();

  ASSERT_EQ(AllDecalData.GetCount(), 3u);
  EXPECT_EQ(AllDecalData[0]->id, 4);
  EXPECT_EQ(AllDecalData[1]->id, 5);
  const TDecalData& flames = *AllDecalData[2];
  EXPECT_EQ(flames.id, 7);
  EXPECT_EQ(flames.name, "Flames");
  // The colorType value 2 written to the pack is read back as NearWhite.
  EXPECT_EQ(flames.colorType, TDecalData::NearWhite);
  EXPECT_EQ(flames.copiesPerPurchase, 3);
  EXPECT_FLOAT_EQ(flames.cost, 25.5f);
  ASSERT_NE(flames.image, nullptr);
  // A side of 2 in the spec gives a picture 2 pixels wide.
  EXPECT_EQ(flames.image->Width(), 2);
  EXPECT_EQ(flames.image->PixelAt(1, 1)[2], 111);
  // The opening line and the closing "..Done" bracket the load in the log.
  EXPECT_EQ(log.Lines().front(), "Loading all DecalData..");
  EXPECT_EQ(log.Lines().back(), "..Done");
}

// Only the id and a picture are written, so the test expects the name "Unnamed", NoRecolor, 5
// copies per purchase and a cost of 10.
TEST_F(DecalPacks, ATypeWithOnlyIdAndImageTakesTheDefaults) {
  WritePack(Pack("one.dpk"), {{.id = 12, .side = 1}});
  LoadAllDecalData();
  ASSERT_EQ(AllDecalData.GetCount(), 1u);
  const TDecalData& type = *AllDecalData[0];
  EXPECT_EQ(type.name, "Unnamed");
  EXPECT_EQ(type.colorType, TDecalData::NoRecolor);
  EXPECT_EQ(type.copiesPerPurchase, 5);
  EXPECT_FLOAT_EQ(type.cost, 10.0f);
  ASSERT_NE(type.image, nullptr);
}

TEST_F(DecalPacks, WithoutPacksNothingIsLoadedAndNoDoneLine) {
  LoadAllDecalData();
  EXPECT_EQ(AllDecalData.GetCount(), 0u);
  // With no pack found there is no "..Done" line.
  EXPECT_EQ(log.Lines(), std::vector<std::string>{"Loading all DecalData.."});
}

// Files that are not decal packs, or are damaged, give no types and no crash;
// the other packs still load. Each of them is named in the log, and a decal
// the profile owns whose type is missing names them too.
TEST_F(DecalPacks, UnusablePacksAreSkippedAndNamed) {
  WritePack(Pack("good.dpk"), {{.id = 1, .side = 1}});
  // An empty file, plain text, a tagged file of the job kind and a good pack cut short by 5 bytes
  // are each unreadable in a different way.
  WriteWholeFile(Pack("empty.dpk"), "");
  WriteWholeFile(Pack("text.dpk"), "hello, this is not a tagged file");
  {
    TTagWriter writer;
    writer.Open(TString(Pack("job.dpk").c_str()), JOBFILE.GetId());
    WriteDecalType(writer, {.id = 2});
    ASSERT_TRUE(writer.Close());
  }
  Bytes cut = ReadBytes(Pack("good.dpk"));
  cut.resize(cut.size() - 5);
  WriteWholeFile(Pack("cut.dpk"), std::string(cut.begin(), cut.end()));

  LoadAllDecalData();
  ASSERT_EQ(AllDecalData.GetCount(), 1u);
  EXPECT_EQ(AllDecalData[0]->id, 1);
  // Listed in the order the loader reports them, which is also the order of the expected joined
  // list.
  const char* unreadable[] = {"cut.dpk", "empty.dpk", "job.dpk", "text.dpk"};
  std::string all;
  for (const char* name : unreadable) {
    // Logged paths are relative to the working folder and use backslash separators.
    const std::string path = std::string("Data\\Decals\\") + name;
    EXPECT_TRUE(log.Has("Couldn't read decal pack \"" + path + "\"")) << name;
    all += (all.empty() ? "" : ", ") + path;
  }
  EXPECT_FALSE(log.Has("Couldn't read decal pack \"Data\\Decals\\good.dpk\""));
  // UnreadableDecalPacks joins the names with ", ", e.g. "Data\Decals\cut.dpk,
  // Data\Decals\empty.dpk, ...".
  EXPECT_EQ(UnreadableDecalPacks(), all.c_str());
  // A mechanic file is written that owns a decal of id 5. No pack provides id 5, so loading this
  // decal must report the unreadable packs.
  TDecal owned;
  {
    TTagWriter writer;
    writer.Open(TString((folder / "owned.tag").c_str()), MECHANICFILE.GetId());
    writer.BeginChunk(std::uint32_t(MECHANIC.GetId()));
    writer.BeginChunk(std::uint32_t(MECH_DECAL.GetId()));
    writer.WriteInt(DECAL_ID.GetId(), 5);
    writer.WriteInt(DECAL_COPIES.GetId(), 2);
    writer.EndChunk();
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
  }
  TTagReader reader;
  // Open and FindFromStart report success as 1.
  ASSERT_EQ(reader.Open(TString((folder / "owned.tag").c_str()), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(reader.FindFromStart(MECHANIC.GetId()), 1);
  ASSERT_TRUE(reader.Next());
  owned.Load(reader);
  reader.Close();
  // The decal is kept as it is, and the message repeats the same joined list of unreadable packs.
  EXPECT_EQ(log.Lines().back(),
            "Decal 5 is not loaded (decal packs that cannot be read: " + all + "); kept as it is");
  DeleteAllDecalData();
  // Deleting the decal data also clears the list of unreadable packs.
  EXPECT_EQ(UnreadableDecalPacks(), "");
}

// A purchase gives at least one copy and never pays the mechanic.
TEST_F(DecalPacks, NoCopiesOrANegativeCostAreMended) {
  // Copies 0 becomes 1 and the positive cost 3 is kept. In worse.dpk, -4 copies becomes 1 and a
  // cost of -50 becomes 0, and the raw values are logged.
  WritePack(Pack("odd.dpk"), {{.id = 1, .copies = 0, .cost = 3.0f, .side = 1}});
  {
    TTagWriter writer;
    writer.Open(TString(Pack("worse.dpk").c_str()), DECALFILE.GetId());
    writer.BeginChunk(std::uint32_t(DECALDATA.GetId()));
    writer.WriteInt(DD_ID.GetId(), 2);
    writer.WriteInt(DD_NUMPERBUY.GetId(), -4);
    writer.WriteFloat(DD_COST.GetId(), -50.0f);
    // worse.dpk gets a 1 x 1 picture so that the type is kept and only its copies and cost are
    // mended.
    WriteBitmap(writer, DD_IMAGE.GetId(), *Picture(1, 1));
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
  }
  LoadAllDecalData();
  ASSERT_EQ(AllDecalData.GetCount(), 2u);
  EXPECT_EQ(AllDecalData[0]->copiesPerPurchase, 1);
  EXPECT_FLOAT_EQ(AllDecalData[0]->cost, 3.0f);
  EXPECT_EQ(AllDecalData[1]->copiesPerPurchase, 1);
  EXPECT_FLOAT_EQ(AllDecalData[1]->cost, 0.0f);
  EXPECT_TRUE(log.Has("DecalData 2: -4 copies for -50"));
}

// A type without a picture that can be read is damaged: left out, so it is
// neither sold nor stamped, and named in the log. The pack's other types
// load.
TEST_F(DecalPacks, ATypeWhosePictureCannotBeReadIsLeftOut) {
  {
    TTagWriter writer;
    writer.Open(TString(Pack("odd.dpk").c_str()), DECALFILE.GetId());
    WriteDecalType(writer, {.id = 1, .side = 2});
    // A picture far larger than any the game takes.
    writer.BeginChunk(std::uint32_t(DECALDATA.GetId()));
    writer.WriteInt(DD_ID.GetId(), 2);
    writer.BeginChunk(std::uint32_t(DD_IMAGE.GetId()));
    // The picture declares 100000 x 100000 pixels but carries only 3 bytes of data.
    writer.WriteInt(BITMAP_WIDTH.GetId(), 100000);
    writer.WriteInt(BITMAP_HEIGHT.GetId(), 100000);
    writer.WriteInt(BITMAP_FORMAT.GetId(), 24);
    writer.WriteRaw(BITMAP_DATA.GetId(), "\1\2\3", 3);
    writer.EndChunk();
    writer.EndChunk();
    // No picture at all.
    WriteDecalType(writer, {.id = 3, .name = "Ghost"});
    ASSERT_TRUE(writer.Close());
  }
  LoadAllDecalData();
  ASSERT_EQ(AllDecalData.GetCount(), 1u);
  EXPECT_EQ(AllDecalData[0]->id, 1);
  EXPECT_TRUE(AllDecalData[0]->HasPicture());
  for (const char* id : {"2", "3"})
    EXPECT_TRUE(log.Has(std::string("DecalData ") + id +
                        " in \"Data\\Decals\\odd.dpk\" has no picture that can be read"))
        << id;
}

// FindDecalData returns the type with a matching id. An unknown id such as 99 falls back to the
// first type loaded.
TEST_F(DecalPacks, FindDecalDataGivesTheIdOrTheFirstType) {
  TDecalData* first = loaded.Add(3);
  TDecalData* second = loaded.Add(8);
  EXPECT_EQ(FindDecalData(8), second);
  EXPECT_EQ(FindDecalData(3), first);
  EXPECT_EQ(FindDecalData(99), first);
}

TEST_F(DecalPacks, DeleteAllDecalDataEmptiesTheList) {
  loaded.Add(1);
  loaded.Add(2);
  DeleteAllDecalData();
  EXPECT_EQ(AllDecalData.GetCount(), 0u);
  const std::vector<std::string> expected{"Deleting all DecalData..", "..Done"};
  EXPECT_EQ(log.Lines(), expected);
}

// Used as the debugger callback. Level 1 is treated as fatal: the line is written and flushed to
// stderr, then _Exit(4) ends the process without running destructors, which gives the death test a
// known exit code. Other levels are ignored.
void FatalToStderr(int level, TDebugger* log) {
  if (level != 1) return;
  std::fputs(log->line, stderr);
  std::fflush(stderr);
  std::_Exit(4);
}

// The threadsafe style runs the death test in a freshly started process. The expected message is a
// regular expression, so the final dot is escaped.
TEST(DecalDeathTest, FindingATypeWithNoneLoadedIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        CreateDebugger(FatalToStderr);
        FindDecalData(0);
      },
      ::testing::ExitedWithCode(4), "Must have at least one decaldata loaded\\.");
}

}  // namespace
