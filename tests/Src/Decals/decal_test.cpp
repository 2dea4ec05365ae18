// The decals a mechanic owns: made from a type, and kept in the DECAL record.
#include "Src/Decals/decal.h"

#include <gtest/gtest.h>

#include "Src/Decals/decaldata.h"
#include "base/tagreader.h"
#include "common/temp_folder.h"
#include "decal_fixture.h"

namespace {

using namespace decaltest;

class Decals : public ::testing::Test {
 protected:
  Decals() {
    first = loaded.Add(3);
    first->copiesPerPurchase = 4;
    second = loaded.Add(9);
    second->copiesPerPurchase = 6;
  }

  // A mechanic file whose MECHANIC record holds what the body writes.
  void Write(const std::function<void(TTagWriter&)>& body) {
    TTagWriter writer;
    writer.Open(TString(path.c_str()), MECHANICFILE.GetId());
    writer.BeginChunk(std::uint32_t(MECHANIC.GetId()));
    body(writer);
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
  }

  // The first MECH_DECAL of the file, loaded.
  TDecal ReadBack() {
    TTagReader reader;
    EXPECT_EQ(reader.Open(TString(path.c_str()), MECHANICFILE.GetId()), 1);
    EXPECT_EQ(reader.FindFromStart(MECHANIC.GetId()), 1);
    TDecal decal;
    while (reader.Next()) {
      if (reader.GetChunkId() == MECH_DECAL.GetId())
        decal.Load(reader);
      else
        reader.Skip();
    }
    return decal;
  }

  TempFolder folder;
  std::string path = folder / "decal.mek";
  TDecalLog log;
  TLoadedDecals loaded;
  TDecalData* first = nullptr;
  TDecalData* second = nullptr;
};

TEST_F(Decals, ANewDecalHasItsTypesCopiesPerPurchase) {
  const TDecal decal(9);
  EXPECT_EQ(decal.type, second);
  EXPECT_EQ(decal.copies, 6);
  const TDecal unknown(55);
  EXPECT_EQ(unknown.type, first);
  EXPECT_EQ(unknown.copies, 4);
}

TEST_F(Decals, TheRecordIsIdThenCopies) {
  TDecal decal(9);
  decal.copies = 2;
  Write([&](TTagWriter& w) { decal.Save(MECH_DECAL.GetId(), w); });
  const Bytes bytes = ReadBytes(path);
  // Root (8), VERSION (12), MECHANIC header (8), then the DECAL record.
  ASSERT_EQ(bytes.size(), 8u + 12u + 8u + 8u + 12u + 12u);
  const Bytes record(bytes.begin() + 28, bytes.end());
  const Bytes expected{0x81, 0x05, 0x00, 0x80, 24, 0, 0, 0,               // MECH_DECAL 1409 with children
                       0x40, 0x06, 0x00, 0x20, 4,  0, 0, 0, 9, 0, 0, 0,   // DECAL_ID 1600
                       0x41, 0x06, 0x00, 0x20, 4,  0, 0, 0, 2, 0, 0, 0};  // DECAL_COPIES 1601
  EXPECT_EQ(record, expected);
  const TDecal back = ReadBack();
  EXPECT_EQ(back.type, second);
  EXPECT_EQ(back.copies, 2);
}

// A null expected type is an id that no loaded type has: the decal keeps the
// id it was saved with.
TEST_F(Decals, LoadingBindsTheTypeAfterReadingKeysInAnyOrder) {
  struct Case {
    const char* name;
    std::function<void(TTagWriter&)> decal;
    int typeId;
    bool known;
    int copies;
  };
  const Case cases[] = {
      {"copies first",
       [](TTagWriter& w) {
         w.WriteInt(DECAL_COPIES.GetId(), 7);
         w.WriteInt(DECAL_ID.GetId(), 9);
       },
       9, true, 7},
      {"no copies keeps the type's", [](TTagWriter& w) { w.WriteInt(DECAL_ID.GetId(), 9); }, 9, true, 6},
      {"unknown id kept with its copies",
       [](TTagWriter& w) {
         w.WriteInt(DECAL_ID.GetId(), 77);
         w.WriteInt(DECAL_COPIES.GetId(), 2);
       },
       77, false, 2},
      {"unknown id without copies is one copy", [](TTagWriter& w) { w.WriteInt(DECAL_ID.GetId(), 77); }, 77,
       false, 1},
      {"no id is id 0, which no type has", [](TTagWriter& w) { w.WriteInt(DECAL_COPIES.GetId(), 1); }, 0,
       false, 1},
      {"unknown keys skipped",
       [](TTagWriter& w) {
         w.WriteString(DD_NAME.GetId(), "stray");
         w.WriteInt(DECAL_ID.GetId(), 9);
       },
       9, true, 6},
      {"no copies left is one copy",
       [](TTagWriter& w) {
         w.WriteInt(DECAL_ID.GetId(), 9);
         w.WriteInt(DECAL_COPIES.GetId(), -3);
       },
       9, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write([&](TTagWriter& w) {
      w.BeginChunk(std::uint32_t(MECH_DECAL.GetId()));
      c.decal(w);
      w.EndChunk();
    });
    const TDecal back = ReadBack();
    EXPECT_EQ(back.type, c.known ? (c.typeId == 9 ? second : first) : nullptr);
    EXPECT_EQ(back.typeId, c.typeId);
    EXPECT_EQ(back.copies, c.copies);
  }
}

// A pack that is damaged or gone must not turn the player's decals into
// another kind for good: the decal is saved as it was read, and takes its
// type again once the pack is back.
TEST_F(Decals, AnUnknownIdIsSavedUnchangedAndBindsWhenItsTypeIsBack) {
  Write([](TTagWriter& w) {
    w.BeginChunk(std::uint32_t(MECH_DECAL.GetId()));
    w.WriteInt(DECAL_ID.GetId(), 77);
    w.WriteInt(DECAL_COPIES.GetId(), 2);
    w.EndChunk();
  });
  const Bytes original = ReadBytes(path);
  TDecal unknown = ReadBack();
  ASSERT_EQ(unknown.type, nullptr);
  EXPECT_EQ(TDecalLog::Lines().back(), "Decal 77 is not loaded; kept as it is");
  Write([&](TTagWriter& w) { unknown.Save(MECH_DECAL.GetId(), w); });
  EXPECT_EQ(ReadBytes(path), original);

  TDecalData* back = loaded.Add(77);
  const TDecal bound = ReadBack();
  EXPECT_EQ(bound.type, back);
  EXPECT_EQ(bound.copies, 2);
}

// With no pack loaded at all the profile's decals are kept, not fatal.
TEST_F(Decals, WithNoTypeLoadedADecalIsKept) {
  DeleteAllDecalData();
  Write([](TTagWriter& w) {
    w.BeginChunk(std::uint32_t(MECH_DECAL.GetId()));
    w.WriteInt(DECAL_ID.GetId(), 9);
    w.WriteInt(DECAL_COPIES.GetId(), 3);
    w.EndChunk();
  });
  const TDecal kept = ReadBack();
  EXPECT_EQ(kept.type, nullptr);
  EXPECT_EQ(kept.typeId, 9);
  EXPECT_EQ(kept.copies, 3);
}

}  // namespace
