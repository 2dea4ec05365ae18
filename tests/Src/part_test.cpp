/*
 * Tests TPart and TPartsBank on the car model the CarModelTest fixture loads, which also gives a
 * scratch folder. A part's value, scrap value and repair cost come from its condition and value
 * wiggle. A new part draws its wiggle and takes its type's mesh. A part record read from a
 * mechanic file clamps its condition. The materials a part applies, and where its random paint
 * lands on the paint map, follow its condition and its triangle's texture coordinates. A bank
 * saves its bin and yard parts in order and moves only parts it holds.
 */
#include "Src/part.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "Src/auto.h"
#include "Src/carmodel_fixture.h"
#include "Src/condmaterial.h"
#include "Src/partsbank.h"
#include "Src/texelpaint.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/texture.h"
#include "platform/random.h"

namespace {

using PartTest = CarModelTest;

// With wiggle 0 the value falls 100, 70, 40, 0 as the condition falls from 3 to 0, while the
// repair cost climbs 0, 15, 30, 50; a wiggle of 0.1 at condition 3 gives 109 and 76 rather than
// 100 and 70.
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
    // The arguments are the model number 1, the part id 4 (the hood), the condition and the
    // wiggle, in the same order TPart's constructor takes its first three.
    part.Bind(1, 4, c.condition, c.wiggle);
    EXPECT_NEAR(part.GetValue(), c.value, 1e-4f);
    EXPECT_NEAR(part.GetScrapValue(), c.scrap, 1e-4f);
    EXPECT_NEAR(part.GetRepairCost(), c.repair, 1e-4f);
  }
}

TEST_F(PartTest, NewPartDrawsItsWiggleAndTakesItsTypesMesh) {
  // Seeding makes the drawn wiggle repeatable; the test checks only that it lies within plus or
  // minus 0.1.
  plat::SeedRandom(3);
  TPart part(1, 4, 2);
  EXPECT_GE(part.valueWiggle, -0.1f);
  EXPECT_LE(part.valueWiggle, 0.1f);
  // The type is found by id on the model, and the part points at that type's own mesh node, so
  // every part of the same type shares one mesh.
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
  // Part 4 keeps an in-range condition, clamps 9 to 3 and -2 to 0; part 7 reads back 3 whatever
  // condition was written.
  const Case cases[] = {{4, 1, 1}, {7, 1, 3}, {4, 9, 3}, {4, -2, 0}, {7, -2, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "part " << c.partId << " condition " << c.written);
    const std::string path = folder / "part.mek";
    TTagWriter writer;
    // The record is a CAR_PART chunk holding the wiggle, condition, model number and part id; Load
    // reads it only after FindFromStart has placed the reader on that chunk, and both Open and
    // FindFromStart report success as 1.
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
  // Both parts bind type 4 and so share the hood's mesh node; the reference taken here is the same
  // polygon the perfect part's ApplyMaterials overwrites below.
  TPolygon& polygon = worn.meshNode->mesh->polygons[0];
  EXPECT_EQ(polygon.material, &GetConditionMaterial(2)->partMaterial);
  TPart perfect;
  perfect.Bind(1, 4, 3, 0.0f);
  perfect.ApplyMaterials(car);
  // The hood's repaintable polygon takes the car's paint once it is perfect.
  EXPECT_EQ(polygon.material, car.paintMaterial);
}

// The device reads a texture as if it lay again beside itself on every
// side (a coordinate of 1 falls on texel 255 of 256), and the engine makes
// coordinates beyond 0..1 itself where it mends a wrap or a seam. A part's
// random paint lands on the texels the device shows: the hood's triangle
// moved by whole maps, or across the map's edges, takes the texels it takes
// inside the map moved as far round the map.
TEST_F(PartTest, RandomPaintWrapsRoundThePaintMapAsTheDeviceReadsIt) {
  TAuto car(1);
  TPart hood;
  hood.Bind(1, 4, 3, 0.0f);
  // The test rewrites this polygon's uv1 on the model's own part type, so exactly one paintable
  // polygon must be present for the checks to mean anything.
  ASSERT_EQ(hood.partData->paintablePolygons.GetCount(), 1u);
  TPolygon& polygon = *hood.partData->paintablePolygons[0];
  TTexture* paint = car.GetPaintTexture();
  const int width = paint->Width(), height = paint->Height();
  // Texels a coordinate of 1 spans.
  const int span = static_cast<int>(ShownSpan(width));
  // These checks make sure the span is a whole number of texels and the same both ways, so moving
  // by span texels adds exactly 1.0 to each coordinate.
  ASSERT_EQ(span, ShownSpan(width));
  ASSERT_EQ(ShownSpan(height), span);
  // The texels painted, as (x, y), with the triangle's corners moved by
  // (dx, dy) texels from (0.1, 0.402), (0.403, 0.402), (0.1, 0.701), off the
  // texels' corners.
  const auto painted = [&](int dx, int dy) {
    const float corners[3][2] = {{0.1f, 0.402f}, {0.403f, 0.402f}, {0.1f, 0.701f}};
    for (int c = 0; c < 3; ++c)
      polygon.uv1[c].Set(corners[c][0] + static_cast<float>(dx) / static_cast<float>(span),
                         corners[c][1] + static_cast<float>(dy) / static_cast<float>(span));
    // The margins are laid for the map as it now is.
    car.model->paintMargin = TPaintMargin();
    // Every texel is set to black first so that each run starts from the same map, and a texel
    // counts as painted only if its bytes differ from this snapshot.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) PaintPixel(paint, TVector3(0.0f, 0.0f, 0.0f), x, y);
    const std::vector<std::uint8_t> before(paint->Pixels(), paint->Pixels() + paint->PixelBytes());
    hood.ApplyRandomPaint(car);
    std::set<std::pair<int, int>> texels;
    const int bytes = paint->BytesPerPixel();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (std::memcmp(paint->PixelAt(x, y), &before[static_cast<std::size_t>((y * width + x) * bytes)],
                        static_cast<std::size_t>(bytes)) != 0)
          texels.insert({x, y});
    return texels;
  };
  // Seeding once makes the whole sequence of runs repeatable.
  plat::SeedRandom(5);
  const std::set<std::pair<int, int>> inside = painted(0, 0);
  // More than 2500 texels makes sure the triangle spans enough rows and columns for the shifted
  // comparisons to test the wrapping.
  ASSERT_GT(inside.size(), 2500u);
  // The second modulo lifts negatives into range: with a side of 256, -60 % 256 is -60 in C++, and
  // (-60 + 256) % 256 gives 196.
  const auto wrap = [](int t, int side) { return ((t % side) + side) % side; };
  // Whole maps each way, then across the right edge, the bottom edge, both,
  // and the left and top edges.
  const struct {
    int dx, dy;
  } moves[] = {
      {span, 0}, {-span, 0}, {0, span},  {0, -span},      {2 * span, -3 * span}, {-4 * span, 5 * span},
      {200, 0},  {0, 130},   {200, 130}, {200 - span, 0}, {0, 130 - span},       {-60, -120}};
  for (const auto& move : moves) {
    std::set<std::pair<int, int>> moved;
    // The expected set is the unmoved texels shifted by the move and wrapped on both axes; the
    // actual set is what painting the moved triangle changes.
    for (const auto& [x, y] : inside) moved.insert({wrap(x + move.dx, width), wrap(y + move.dy, height)});
    EXPECT_EQ(painted(move.dx, move.dy), moved) << "moved by " << move.dx << ", " << move.dy << " texels";
  }
}

// Each switch-list entry is the polygon index where the current material stops: 2 gives polygons 0
// and 1 to a, and 3 gives polygon 2 to b.
TEST_F(PartTest, PerfectPartTakesItsMultimaterialInPolygonOrder) {
  TMeshNode node(3, 3);
  TMaterial a, b;
  TMultiMaterial multi;
  multi.materials.Add(&a);
  multi.materials.Add(&b);
  multi.switchList = {2, 3, TMultiMaterial::kSwitchListEnd};
  TPart part;
  part.Bind(1, 1, 3, 0.0f);
  // Replacing the mesh node and multimaterial after Bind points ApplyConditionMaterials at this
  // local three-polygon node instead of the model's.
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
  // The bookmark keeps the position just inside the bank chunk, so Load can start from it after
  // the scan below has read past every key.
  reader.SaveBookmark(keys);
  std::vector<int> order;
  // Next with Skip walks the bank's direct children without entering them: the model number first,
  // then one key per bin part, then the yard part.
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
  // A part the bank never held, or one asked for from the wrong list, is refused and changes
  // nothing.
  EXPECT_FALSE(bank.TakeFromBin(&stranger));
  EXPECT_FALSE(bank.TakeFromYard(first));
  ASSERT_TRUE(bank.TakeFromBin(first));
  // Once taken, the part is gone from the bin, so a second take fails.
  EXPECT_FALSE(bank.TakeFromBin(first));
  ASSERT_EQ(bank.binParts.GetCount(), 1u);
  EXPECT_EQ(bank.binParts[0], second);
  // The part is still usable after TakeFromBin, and adding it to the yard moves it from one list
  // to the other.
  bank.yardParts.Add(first);
  EXPECT_TRUE(bank.IsInYard(first));
  EXPECT_FALSE(bank.IsInBin(first));
}

}  // namespace
