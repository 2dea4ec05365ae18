/*
 * Tests TPartData's part type record in a car file. Load reads the keys of a CD_PARTDATA chunk:
 * lists and typed values shorter than their type are cut short or skipped without losing step.
 * WritePartData writes the keys in a fixed order, and Load reads the same values back. LoadFrom
 * wraps whatever the test writes in a CD_PARTDATA chunk inside CARDATA, then checks that the
 * reader comes out on the CD_ID key that follows, so Load consumed exactly its own chunk.
 */
#include "Src/partdata.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "common/temp_folder.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/records.h"

namespace {

class PartDataTest : public ::testing::Test {
 protected:
  // A car file whose CARDATA holds one CD_PARTDATA made by body; the part
  // type is read back from it.
  void LoadFrom(const std::function<void(TTagWriter&)>& body) {
    const std::string path = folder / "part.car";
    TTagWriter writer;
    writer.Open(path.c_str(), CARFILE.GetId());
    writer.BeginChunk(static_cast<std::uint32_t>(CARDATA.GetId()));
    writer.BeginChunk(static_cast<std::uint32_t>(CD_PARTDATA.GetId()));
    body(writer);
    writer.EndChunk();
    // A sibling key after the part chunk lets the check below prove that Load stopped at the
    // chunk's end rather than reading on into CARDATA.
    writer.WriteInt(CD_ID.GetId(), 5);
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
    TTagReader reader;
    ASSERT_EQ(reader.Open(path.c_str(), CARFILE.GetId()), 1);
    ASSERT_EQ(reader.FindFromStart(CARDATA.GetId()), 1);
    ASSERT_TRUE(reader.Next());
    ASSERT_EQ(reader.GetChunkId(), CD_PARTDATA.GetId());
    // Load takes the material list so that multimaterial entries come back as pointers into it, as
    // the writer test checks with the second material.
    loaded.Load(reader, materials);
    // The reader is in step: the next key of CARDATA follows.
    ASSERT_TRUE(reader.Next());
    EXPECT_EQ(reader.GetChunkId(), CD_ID.GetId());
  }
  // The payload is the values back to back with no count, so a list's length comes only from the
  // chunk's length.
  static void Ints(TTagWriter& writer, int id, const std::vector<std::int32_t>& values) {
    writer.BeginChunk(static_cast<std::uint32_t>(id));
    for (std::int32_t v : values) writer.AppendInt(v);
    writer.EndChunk();
  }

  TempFolder folder;
  TPtrArray<TMaterial> materials;
  TPartData loaded;
};

TEST_F(PartDataTest, DefaultsBeforeAnyKey) {
  TPartData data;
  // A fresh type has id and region -1, is shown in the car view, is not custom, and has empty
  // attach and remove lists.
  EXPECT_EQ(data.id, -1);
  EXPECT_EQ(data.region, -1);
  EXPECT_TRUE(data.inCarView);
  EXPECT_FALSE(data.custom);
  EXPECT_EQ(TPartData::DependencyCount(data.attachDeps), 0);
  EXPECT_EQ(TPartData::DependencyCount(data.removeDeps), 0);
}

TEST_F(PartDataTest, LongRemoveListKeepsSixteenAndLeavesTheAttachListAlone) {
  std::vector<std::int32_t> twenty;
  // Twenty remove ids, 100 to 119, are written; only the first sixteen, 100 to 115, are kept.
  for (int i = 0; i < 20; ++i) twenty.push_back(100 + i);
  LoadFrom([&](TTagWriter& w) {
    Ints(w, PD_ATTACHDEP.GetId(), {3, 7});
    Ints(w, PD_REMOVEDEP.GetId(), twenty);
  });
  EXPECT_EQ(TPartData::DependencyCount(loaded.removeDeps), 16);
  EXPECT_EQ(loaded.removeDeps[15], 115);
  EXPECT_EQ(TPartData::DependencyCount(loaded.attachDeps), 2);
  EXPECT_EQ(loaded.attachDeps[1], 7);
  // The slot after the last attach id holds -1, which ends the list DependencyCount counts.
  EXPECT_EQ(loaded.attachDeps[2], -1);
}

TEST_F(PartDataTest, TypedReadsTakeNoMoreThanTheChunkHolds) {
  LoadFrom([&](TTagWriter& w) {
    // A bolt of two floats, one of three with a spare byte, an id of two
    // bytes, a dependency list of 6 bytes.
    w.BeginChunk(static_cast<std::uint32_t>(PD_BOLT.GetId()));
    w.AppendFloat(1.0f);
    w.AppendFloat(2.0f);
    w.EndChunk();
    w.BeginChunk(static_cast<std::uint32_t>(PD_BOLT.GetId()));
    w.AppendFloat(4.0f);
    w.AppendFloat(5.0f);
    w.AppendFloat(6.0f);
    w.Append("x", 1);
    w.EndChunk();
    // A two-byte id is too short for an int, so the id keeps its default -1.
    w.WriteRaw(PD_ID.GetId(), "\x07\x00", 2);
    w.BeginChunk(static_cast<std::uint32_t>(PD_ATTACHDEP.GetId()));
    w.AppendInt(9);
    w.Append("\x01\x00", 2);
    w.EndChunk();
    w.WriteString(PD_NAME.GetId(), "Hood");
  });
  // The first bolt, 8 bytes, is too short for three floats and is skipped; the second, 13 bytes,
  // yields 4, 5, 6 with the spare byte ignored. The six-byte attach chunk yields one id, and the
  // name still reads after all the short chunks.
  ASSERT_EQ(loaded.bolts.GetCount(), 1u);
  EXPECT_FLOAT_EQ(loaded.bolts[0]->z, 6.0f);
  EXPECT_EQ(loaded.id, -1);
  EXPECT_EQ(TPartData::DependencyCount(loaded.attachDeps), 1);
  EXPECT_EQ(loaded.name, "Hood");
}

TEST_F(PartDataTest, WriterPutsTheKeysInOrderAndReadsBackTheSame) {
  TMaterial first, second;
  materials.Add(&first);
  materials.Add(&second);
  TMeshNode node(3, 1);
  node.name = "hood01";
  TPartData data;
  data.id = 4;
  data.name = "Hood";
  data.custom = true;
  data.region = 2;
  // The mesh name set here differs from the node's name; the reader gets "hood01" back, so the
  // writer takes the name from the mesh node when one is set.
  data.meshName = "other";
  data.meshNode = &node;
  data.costMin = 12.5f;
  data.costMax = 80.0f;
  data.attachDeps[0] = 3;
  data.attachDeps[1] = 7;
  data.removeDeps[0] = 2;
  data.mutexBits = 6;
  data.amea = true;
  data.inCarView = false;
  data.special = 3;
  data.bolts.Add(new TVector3(1.0f, 2.0f, 3.0f));
  data.bolts.Add(new TVector3(4.0f, 5.0f, 6.0f));
  data.multiMaterial = std::make_unique<TMultiMaterial>();
  data.multiMaterial->materials.Add(&second);
  data.multiMaterial->switchList = {1, TMultiMaterial::kSwitchListEnd};

  // WritePartData writes into a separate file; each leaf key is copied raw into the chunk LoadFrom
  // opened, so Load reads exactly what the writer produced.
  LoadFrom([&](TTagWriter& w) {
    // The writer makes the CD_PARTDATA chunk itself; its children are
    // unwrapped here by writing them inside ours.
    const std::string path = folder / "written.car";
    TTagWriter inner;
    inner.Open(path.c_str(), CARFILE.GetId());
    WritePartData(inner, CD_PARTDATA.GetId(), data, materials);
    ASSERT_TRUE(inner.Close());
    TTagReader reader;
    ASSERT_EQ(reader.Open(path.c_str(), CARFILE.GetId()), 1);
    ASSERT_EQ(reader.FindFromStart(CD_PARTDATA.GetId()), 1);
    std::vector<int> keys;
    std::vector<std::uint32_t> lengths;
    while (reader.Next()) {
      keys.push_back(reader.GetChunkId());
      lengths.push_back(reader.GetLength());
      std::vector<char> payload(reader.GetLength());
      // The only key with children is the multimaterial; rather than copy its nested chunks, the
      // test skips it and writes the same multimaterial again into w.
      if (reader.HasChildren()) {
        reader.Skip();
        WriteMultiMaterial(w, PD_MULTIMAT.GetId(), *data.multiMaterial, materials);
        continue;
      }
      reader.Read(payload.data(), reader.GetLength());
      w.WriteRaw(keys.back(), payload.data(), payload.size());
    }
    const std::vector<int> order = {
        PD_ID.GetId(),        PD_NAME.GetId(),      PD_CUSTOM.GetId(),  PD_REGION.GetId(),
        PD_MESHNAME.GetId(),  PD_COSTMIN.GetId(),   PD_COSTMAX.GetId(), PD_ATTACHDEP.GetId(),
        PD_REMOVEDEP.GetId(), PD_MUTEXCSET.GetId(), PD_AMEA.GetId(),    PD_VIC.GetId(),
        PD_SPECIAL.GetId(),   PD_BOLT.GetId(),      PD_BOLT.GetId(),    PD_MULTIMAT.GetId()};
    EXPECT_EQ(keys, order);
    ASSERT_EQ(lengths.size(), order.size());
    // The attach list 3, 7, -1 is two ids.
    EXPECT_EQ(lengths[7], 8u);
    EXPECT_EQ(lengths[8], 4u);
  });
  EXPECT_EQ(loaded.id, 4);
  EXPECT_EQ(loaded.name, "Hood");
  EXPECT_TRUE(loaded.custom);
  EXPECT_EQ(loaded.region, 2);
  EXPECT_EQ(loaded.meshName, "hood01");
  EXPECT_FLOAT_EQ(loaded.costMin, 12.5f);
  EXPECT_FLOAT_EQ(loaded.costMax, 80.0f);
  EXPECT_EQ(loaded.attachDeps[1], 7);
  EXPECT_EQ(loaded.attachDeps[2], -1);
  EXPECT_EQ(loaded.removeDeps[0], 2);
  EXPECT_EQ(loaded.mutexBits, 6);
  EXPECT_TRUE(loaded.amea);
  EXPECT_FALSE(loaded.inCarView);
  EXPECT_EQ(loaded.special, 3);
  ASSERT_EQ(loaded.bolts.GetCount(), 2u);
  EXPECT_FLOAT_EQ(loaded.bolts[1]->x, 4.0f);
  ASSERT_NE(loaded.multiMaterial, nullptr);
  ASSERT_EQ(loaded.multiMaterial->materials.GetCount(), 1u);
  // The multimaterial's entry resolves back to the same material object through the material list,
  // not a copy.
  EXPECT_EQ(loaded.multiMaterial->materials[0], &second);
}

}  // namespace
