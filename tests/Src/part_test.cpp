#include "Src/part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Src/auto.h"
#include "Src/carmodel_fixture.h"
#include "Src/condmaterial.h"
#include "Src/partsbank.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "engine/meshnode.h"
#include "platform/random.h"

namespace {

using PartTest = CarModelTest;

TEST_F(PartTest, PricesByConditionAndWiggle) {
  struct Case {
    int condition;
    float wiggle;
    float value, scrap, repair;
  };
  // The hood costs 10 to 100.
  const Case cases[] = {
      {3, 0.0f, 100.0f, 70.0f, 0.0f}, {2, 0.0f, 70.0f, 50.0f, 15.0f}, {1, 0.0f, 40.0f, 30.0f, 30.0f},
      {0, 0.0f, 0.0f, 10.0f, 50.0f},  {3, 0.1f, 109.0f, 76.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "condition " << c.condition << " wiggle " << c.wiggle);
    TPart part;
    part.Bind(1, 4, c.condition, c.wiggle);
    EXPECT_NEAR(part.GetValue(), c.value, 1e-4f);
    EXPECT_NEAR(part.GetScrapValue(), c.scrap, 1e-4f);
    EXPECT_NEAR(part.GetRepairCost(), c.repair, 1e-4f);
  }
}

TEST_F(PartTest, NewPartDrawsItsWiggleAndTakesItsTypesMesh) {
  plat::SeedRandom(3);
  TPart part(1, 4, 2);
  EXPECT_GE(part.valueWiggle, -0.1f);
  EXPECT_LE(part.valueWiggle, 0.1f);
  EXPECT_EQ(part.partData, Mustang()->FindPartData(4));
  EXPECT_EQ(part.meshNode, part.partData->meshNode);
  EXPECT_EQ(part.condition, 2);
}

TEST_F(PartTest, RecordRoundTripClampsConditionsAndKeepsAlwaysPerfectParts) {
  struct Case {
    int partId;
    int written;
    int read;
  };
  const Case cases[] = {{4, 1, 1}, {7, 1, 3}, {4, 9, 3}, {4, -2, 0}, {7, -2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "part " << c.partId << " condition " << c.written);
    const std::string path = folder / "part.mek";
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    writer.BeginChunk(static_cast<std::uint32_t>(CAR_PART.GetId()));
    writer.WriteFloat(PART_VALUEWIGGLE.GetId(), 0.05f);
    writer.WriteInt(PART_CONDITION.GetId(), c.written);
    writer.WriteInt(PART_AUTOID.GetId(), 1);
    writer.WriteInt(PART_ID.GetId(), c.partId);
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
    TTagReader reader;
    ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
    ASSERT_EQ(reader.FindFromStart(CAR_PART.GetId()), 1);
    TPart part;
    part.Load(reader);
    EXPECT_EQ(part.partData->id, c.partId);
    EXPECT_EQ(part.condition, c.read);
    EXPECT_FLOAT_EQ(part.valueWiggle, 0.05f);
  }
}

TEST_F(PartTest, LookFollowsTheCondition) {
  TAuto car(1);
  TPart worn;
  worn.Bind(1, 4, 2, 0.0f);
  worn.ApplyMaterials(car);
  TPolygon& polygon = worn.meshNode->mesh->polygons[0];
  EXPECT_EQ(polygon.material, &GetConditionMaterial(2)->partMaterial);
  TPart perfect;
  perfect.Bind(1, 4, 3, 0.0f);
  perfect.ApplyMaterials(car);
  // The hood's repaintable polygon takes the car's paint once it is perfect.
  EXPECT_EQ(polygon.material, car.paintMaterial);
}

TEST_F(PartTest, PerfectPartTakesItsMultimaterialInPolygonOrder) {
  TMeshNode node(3, 3);
  TMaterial a, b;
  TMultiMaterial multi;
  multi.materials.Add(&a);
  multi.materials.Add(&b);
  multi.switchList = {2, 3, TMultiMaterial::kSwitchListEnd};
  TPart part;
  part.Bind(1, 1, 3, 0.0f);
  part.meshNode = &node;
  part.multiMaterial = &multi;
  part.ApplyConditionMaterials();
  EXPECT_EQ(node.mesh->polygons[0].material, &a);
  EXPECT_EQ(node.mesh->polygons[1].material, &a);
  EXPECT_EQ(node.mesh->polygons[2].material, &b);
}

TEST_F(PartTest, BankSavesBinThenYardAndReadsBackInOrder) {
  const std::string path = folder / "bank.mek";
  {
    TPartsBank bank(1);
    bank.binParts.Add(new TPart(1, 4, 2));
    bank.binParts.Add(new TPart(1, 5, 1));
    bank.yardParts.Add(new TPart(1, 2, 0));
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    bank.Save(MECH_PARTSBANK.GetId(), writer);
    ASSERT_TRUE(writer.Close());
  }
  TTagReader reader;
  ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(reader.FindFromStart(MECH_PARTSBANK.GetId()), 1);
  TTagReader keys;
  reader.SaveBookmark(keys);
  std::vector<int> order;
  while (reader.Next()) {
    order.push_back(reader.GetChunkId());
    reader.Skip();
  }
  EXPECT_EQ(order, (std::vector<int>{PBANK_AUTOID.GetId(), PBANK_INBINPART.GetId(), PBANK_INBINPART.GetId(),
                                     PBANK_INYARDPART.GetId()}));
  reader.RestoreBookmark(keys);
  TPartsBank loaded;
  loaded.Load(reader);
  EXPECT_EQ(loaded.modelNumber, 1);
  ASSERT_EQ(loaded.binParts.GetCount(), 2u);
  EXPECT_EQ(loaded.binParts[0]->partData->id, 4);
  EXPECT_EQ(loaded.binParts[1]->partData->id, 5);
  ASSERT_EQ(loaded.yardParts.GetCount(), 1u);
  EXPECT_EQ(loaded.yardParts[0]->condition, 0);
}

TEST_F(PartTest, BankMovesOnlyPartsItHolds) {
  TPartsBank bank(1);
  auto* first = new TPart(1, 4, 2);
  auto* second = new TPart(1, 5, 2);
  bank.binParts.Add(first);
  bank.binParts.Add(second);
  TPart stranger(1, 1, 3);
  EXPECT_FALSE(bank.TakeFromBin(&stranger));
  EXPECT_FALSE(bank.TakeFromYard(first));
  ASSERT_TRUE(bank.TakeFromBin(first));
  EXPECT_FALSE(bank.TakeFromBin(first));
  ASSERT_EQ(bank.binParts.GetCount(), 1u);
  EXPECT_EQ(bank.binParts[0], second);
  bank.yardParts.Add(first);
  EXPECT_TRUE(bank.IsInYard(first));
  EXPECT_FALSE(bank.IsInBin(first));
}

}  // namespace
