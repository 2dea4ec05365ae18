#include "Src/auto.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Src/autodata.h"
#include "Src/autoworkshop.h"
#include "Src/carmodel_fixture.h"
#include "Src/texelpaint.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "platform/random.h"

namespace {

class AutoTest : public CarModelTest {
 protected:
  // Adds a part of the given type straight to the car's list and skips every check AddPart makes,
  // so tests can build states AddPart would refuse, such as racing plugs with nothing else on. The
  // list then holds the part, and TakePart hands it back.
  TPart* Put(TAuto& car, int id, int condition = 3) {
    auto* part = new TPart(1, id, condition);
    car.parts.Add(part);
    return part;
  }
  // The installed type ids as a set, so a comparison ignores the order of the list.
  static std::set<int> Installed(const TAuto& car) {
    std::set<int> ids;
    for (const TPart* part : car.parts) ids.insert(part->partData->id);
    return ids;
  }
  // Copies only the first count entries, the part of the record that a check has filled.
  static std::vector<int> Listed(const TPartCheck& check) {
    return std::vector<int>(check.ids, check.ids + check.count);
  }
};

TEST_F(AutoTest, NewCarHasItsModelAndAFreshPaint) {
  TAuto car(1);
  ASSERT_EQ(car.model, Mustang());
  ASSERT_NE(car.paintMaterial, nullptr);
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  // rfind from position 0 can only match at the start, so this checks that the name begins with
  // PaintOnTex and allows anything after it.
  EXPECT_EQ(std::string(paint->name.GetText()).rfind("PaintOnTex", 0), 0u);
  EXPECT_EQ(paint->Width(), 256);
  EXPECT_EQ(paint->PixelType(), 16);
  EXPECT_TRUE(car.paintMaterial->flags & kMaterialTwoSided);
  EXPECT_EQ(car.paintMaterial->shadeColor, 2);
  // The paint, then the model's one texture.
  EXPECT_EQ(car.textures.GetCount(), 2);
  EXPECT_TRUE(car.parts.GetCount() == 0);
}

TEST_F(AutoTest, AttachChecksGiveTheirCodeAndTheTypesThatExplainIt) {
  TAuto car(1);
  TPartCheck check;
  // Type 2 needs type 1, which is not on, so the record names 1.
  EXPECT_FALSE(car.CanAttach(2, check));
  EXPECT_EQ(check.code, kCheckMissingAttachDeps);
  EXPECT_EQ(Listed(check), std::vector<int>{1});

  Put(car, 1);
  // Once the dependency is on, the check passes but the code still reads kCheckMissingAttachDeps
  // with no ids. Callers must go by the result, not by the code.
  EXPECT_TRUE(car.CanAttach(2, check));
  EXPECT_EQ(check.code, kCheckMissingAttachDeps);
  EXPECT_EQ(check.count, 0);

  // A type already on is refused and names itself.
  EXPECT_FALSE(car.CanAttach(1, check));
  EXPECT_EQ(check.code, kCheckAlreadyOn);
  EXPECT_EQ(Listed(check), std::vector<int>{1});

  // Racing plugs are on: plugs conflict, and the air filter that needs
  // plugs takes the alternative.
  Put(car, 6);
  // The conflicting part already on is listed, here 6.
  EXPECT_FALSE(car.CanAttach(5, check));
  EXPECT_EQ(check.code, kCheckConflict);
  EXPECT_EQ(Listed(check), std::vector<int>{6});
  EXPECT_TRUE(car.CanAttach(8, check));

  // A broken part says so whatever the record held before.
  TPart broken;
  broken.Bind(1, 3, 0, 0.0f);
  check.code = kCheckConflict;
  check.count = 5;
  // Unlike CanAttach, this checks a part object. Its broken state replaces both the stale code and
  // the stale count, and the record lists only the part's own type, 3.
  EXPECT_FALSE(car.CanAttachPart(broken, check));
  EXPECT_EQ(check.code, kCheckBroken);
  EXPECT_EQ(Listed(check), std::vector<int>{3});
}

TEST_F(AutoTest, RemoveCheckListsInstalledDependants) {
  TAuto car(1);
  TPart* block = Put(car, 1);
  Put(car, 3);
  TPartCheck check;
  // Type 3 rests on type 1, so taking 1 off is refused and 3 is named.
  EXPECT_FALSE(car.CanRemove(*block, check));
  EXPECT_EQ(check.code, kCheckHasDependants);
  EXPECT_EQ(Listed(check), std::vector<int>{3});
  TPart loose(1, 5, 3);
  // A part the car does not hold cannot be removed, and the check lists no ids.
  EXPECT_FALSE(car.CanRemove(loose, check));
  EXPECT_EQ(check.count, 0);
}

TEST_F(AutoTest, CheckRecordKeepsAtMostSixteenIds) {
  TPartCheck check;
  check.Begin(kCheckHasDependants);
  // Ids past sixteen are dropped, not wrapped: ids 0 to 15 are kept and 16 to 19 are lost, so
  // ids[15] is 15.
  for (int i = 0; i < 20; ++i) check.List(i);
  EXPECT_EQ(check.count, 16);
  EXPECT_EQ(check.ids[15], 15);
}

TEST_F(AutoTest, AddPartBringsItsDependenciesAndHonoursTheLimit) {
  TAuto car(1);
  // The arguments are type, condition centre, spread, part limit and whether custom types may go
  // on. Adding 2 first puts its dependency 1 on, ahead of it in the list.
  EXPECT_TRUE(car.AddPart(2, 3.0f, 0.0f, 99, false));
  EXPECT_EQ(Installed(car), (std::set<int>{1, 2}));
  EXPECT_EQ(car.parts[0]->partData->id, 1);
  // Already on: true, nothing added.
  EXPECT_TRUE(car.AddPart(2, 3.0f, 0.0f, 99, false));
  EXPECT_EQ(car.parts.GetCount(), 2u);
  // Custom parts only when allowed; a conflict refuses.
  EXPECT_FALSE(car.AddPart(6, 3.0f, 0.0f, 99, false));
  EXPECT_TRUE(car.AddPart(6, 3.0f, 0.0f, 99, true));
  EXPECT_FALSE(car.AddPart(5, 3.0f, 0.0f, 99, false));
  // The result says whether the car holds fewer parts than the limit.
  EXPECT_FALSE(car.AddPart(3, 3.0f, 0.0f, 4, false));
  EXPECT_EQ(car.parts.GetCount(), 4u);

  // Reaching the limit while dependencies go on leaves the part itself off.
  TAuto other(1);
  // With a limit of 1, the dependency 1 fills the limit, so 2 stays off.
  EXPECT_FALSE(other.AddPart(2, 3.0f, 0.0f, 1, false));
  EXPECT_EQ(Installed(other), std::set<int>{1});
}

TEST_F(AutoTest, AddedConditionsFollowCentreAndSpread) {
  plat::SeedRandom(11);
  for (int i = 0; i < 30; ++i) {
    TAuto car(1);
    car.AddPart(1, 3.0f, 0.0f, 99, false);
    car.AddPart(5, 0.0f, 0.0f, 99, false);
    // With a spread of 0, each condition is exactly its centre in all 30 seeded runs.
    EXPECT_EQ(car.FindPart(1)->condition, 3);
    EXPECT_EQ(car.FindPart(5)->condition, 0);
  }
}

TEST_F(AutoTest, PopulateFillsByFraction) {
  plat::SeedRandom(5);
  TAuto full(1);
  // The last argument is the fraction of types to fill.
  full.PopulateRandom(3.0f, 0.0f, 1.0f);
  // Every non-custom type that can go on: plugs or racing plugs, never both.
  EXPECT_EQ(Installed(full), (std::set<int>{1, 2, 3, 4, 5, 7, 8}));
  TAuto none(1);
  none.PopulateRandom(3.0f, 0.0f, 0.0f);
  // Even at fraction 0 the car is not empty with this seed: one or two parts are on.
  EXPECT_GE(none.parts.GetCount(), 1u);
  EXPECT_LE(none.parts.GetCount(), 2u);
  // A model without part types gets nothing.
  TAuto cab(2);
  cab.PopulateRandom(3.0f, 0.0f, 1.0f);
  EXPECT_EQ(cab.parts.GetCount(), 0u);
}

TEST_F(AutoTest, RemovePartTakesItsDependantsAndOnlyItsOwnParts) {
  TAuto car(1);
  car.AddPart(2, 3.0f, 0.0f, 99, false);
  car.AddPart(3, 3.0f, 0.0f, 99, false);
  car.AddPart(5, 3.0f, 0.0f, 99, false);
  TPart stranger(1, 1, 3);
  // A part the car does not hold, and null, are both ignored, and the four parts 1, 2, 3 and 5
  // stay.
  car.RemovePart(&stranger);
  car.RemovePart(nullptr);
  EXPECT_EQ(car.parts.GetCount(), 4u);
  // Removing 1 also removes 2 and 3, which rest on it, and leaves only 5.
  car.RemovePart(car.FindPart(1));
  EXPECT_EQ(Installed(car), std::set<int>{5});
}

TEST_F(AutoTest, TakePartKeepsThePartAndClosesTheList) {
  TAuto car(1);
  TPart* block = Put(car, 1);
  TPart* plugs = Put(car, 5);
  TPart stranger(1, 3, 3);
  EXPECT_FALSE(car.TakePart(&stranger));
  // The part leaves the list without being deleted and the list closes up, so plugs moves to index
  // 0. The caller then owns block and deletes it.
  EXPECT_TRUE(car.TakePart(block));
  ASSERT_EQ(car.parts.GetCount(), 1u);
  EXPECT_EQ(car.parts[0], plugs);
  delete block;
}

TEST_F(AutoTest, RegionsAreCompleteWhenNothingMissingCouldGoOn) {
  TAuto car(1);
  // An empty car has region 1 incomplete, and with no parts the worst condition of region 0 reads
  // 3.
  EXPECT_FALSE(car.IsRegionComplete(1));
  EXPECT_EQ(car.GetWorstCondition(0), 3);
  // Adding 8 also brings plugs (5), so region 1 then holds 1, 2, 3, 5 and 8.
  car.AddPart(2, 3.0f, 0.0f, 99, false);
  car.AddPart(3, 3.0f, 0.0f, 99, false);
  car.AddPart(8, 3.0f, 0.0f, 99, false);
  EXPECT_TRUE(car.IsRegionComplete(1));
  // Region 2 still misses type 4, and region 0, the whole car, is therefore incomplete too.
  EXPECT_FALSE(car.IsRegionComplete(2));
  EXPECT_FALSE(car.IsRegionComplete(0));
  car.FindPart(3)->condition = 1;
  // The worst condition is the lowest in the region: setting 3 to 1 gives 1, while region 2, with
  // nothing of it on, still reads 3.
  EXPECT_EQ(car.GetWorstCondition(1), 1);
  EXPECT_EQ(car.GetWorstCondition(2), 3);
  // Racing plugs stand in for plugs; the missing plugs cannot go on.
  car.RemovePart(car.FindPart(5));
  car.RemovePart(car.FindPart(8));
  Put(car, 6);
  // Plugs are no longer counted missing, but the air filter 8 is missing and could go on, so the
  // region stays incomplete until 8 is added.
  EXPECT_FALSE(car.IsRegionComplete(1));
  car.AddPart(8, 3.0f, 0.0f, 99, false);
  EXPECT_TRUE(car.IsRegionComplete(1));
}

TEST_F(AutoTest, CarRecordRoundTripWithTheModelNumberLast) {
  // Writes a car, copies its record with CAR_ID moved to the end, and loads the copy. Load must
  // therefore not need the model number before the other keys.
  const std::string path = folder / "car.mek";
  std::string paintName;
  {
    TAuto car(1);
    car.AddPart(2, 3.0f, 0.0f, 99, false);
    car.AddPart(4, 1.0f, 0.0f, 99, false);
    car.finished = true;
    car.repairTime = 4500;
    car.repairCost = 12.5f;
    car.purchaseCost = 999.0f;
    car.careerNumber = 7;
    paintName = car.GetPaintTexture()->name.GetText();
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    car.Save(MECH_AUTO.GetId(), writer);
    ASSERT_TRUE(writer.Close());
  }
  // The same record with CAR_ID moved to the end.
  TTagReader reader;
  ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(reader.FindFromStart(MECH_AUTO.GetId()), 1);
  const std::string moved = folder / "moved.mek";
  {
    TTagWriter writer;
    writer.Open(moved.c_str(), MECHANICFILE.GetId());
    writer.BeginChunk(static_cast<std::uint32_t>(MECH_AUTO.GetId()));
    std::vector<int> keys;
    std::int32_t id = 0;
    // Each child's header word and payload are copied in turn, and CAR_ID's value is held back to
    // be written after all the others.
    while (reader.Next()) {
      keys.push_back(reader.GetChunkId());
      std::vector<char> payload(reader.GetLength());
      // Rebuilds the header word from id, type bits and the has-children flag, so each copied key
      // keeps its type.
      const std::uint32_t word = static_cast<std::uint32_t>(reader.GetChunkId()) | reader.GetTypeBits() |
                                 (reader.HasChildren() ? TagHasChildren : 0u);
      if (reader.GetChunkId() == CAR_ID.GetId()) {
        reader.ReadInt(id);
        continue;
      }
      reader.Read(payload.data(), reader.GetLength());
      // Child records are copied as they are, their headers inside.
      writer.BeginChunk(word);
      writer.Append(payload.data(), payload.size());
      writer.EndChunk();
    }
    writer.WriteInt(CAR_ID.GetId(), id);
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
    // The saved order is the model number first, then the flags and costs, one CAR_PART per part
    // (1, 2 and 4), then the paint texture and the paint layout.
    EXPECT_EQ(keys, (std::vector<int>{CAR_ID.GetId(), CAR_ISTOP.GetId(), CAR_REPAIRTIME.GetId(),
                                      CAR_REPAIRCOST.GetId(), CAR_PURCHASECOST.GetId(), CAR_CAREERNUM.GetId(),
                                      CAR_PART.GetId(), CAR_PART.GetId(), CAR_PART.GetId(),
                                      CAR_PAINTONTEX.GetId(), CAR_PAINTLAYOUT.GetId()}));
  }
  TTagReader again;
  ASSERT_EQ(again.Open(moved.c_str(), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(again.FindFromStart(MECH_AUTO.GetId()), 1);
  TAuto loaded;
  loaded.Load(again);
  ASSERT_EQ(loaded.model, Mustang());
  EXPECT_TRUE(loaded.finished);
  EXPECT_EQ(loaded.repairTime, 4500);
  EXPECT_FLOAT_EQ(loaded.repairCost, 12.5f);
  EXPECT_FLOAT_EQ(loaded.purchaseCost, 999.0f);
  EXPECT_EQ(loaded.careerNumber, 7);
  // Part 4 went on with centre 1 and spread 0, so its condition of 1 survives the round trip.
  EXPECT_EQ(Installed(loaded), (std::set<int>{1, 2, 4}));
  EXPECT_EQ(loaded.FindPart(4)->condition, 1);
  EXPECT_EQ(loaded.GetPaintTexture()->name.GetText(), paintName);
  // The paint plus the model's one texture, as for a new car.
  EXPECT_EQ(loaded.textures.GetCount(), 2);
}

// Paint saved for the model's paint map comes back as it was, and so does
// paint saved without saying which map it was laid out for, as records
// written without the key are read. Laid out for another map, its spots
// would land in other places: the car shows its own colour, the one most
// of its texels hold, and the log says why.
TEST_F(AutoTest, SavedPaintComesBackUnlessItWasLaidOutForAnotherPaintMap) {
  const std::string path = folder / "car.mek";
  // Copies the raw bytes of the paint texture so that loaded paint can be compared byte for byte.
  const auto texels = [](const TAuto& car) {
    const TTexture* paint = car.GetPaintTexture();
    return std::vector<std::uint8_t>(paint->Pixels(), paint->Pixels() + paint->PixelBytes());
  };
  std::vector<std::uint8_t> sprayed, ownColour;
  {
    TAuto car(1);
    car.careerNumber = 4;
    ownColour = texels(car);
    TTexture* paint = car.GetPaintTexture();
    // Sprays 64 texels of one row so that the saved paint differs from the car's own colour.
    for (int x = 0; x < 64; ++x) PaintPixel(paint, TVector3(0.9f, 0.1f, 0.2f), x, 9);
    sprayed = texels(car);
    ASSERT_NE(sprayed, ownColour);
    TTagWriter writer;
    writer.Open(path.c_str(), MECHANICFILE.GetId());
    car.Save(MECH_AUTO.GetId(), writer);
    ASSERT_TRUE(writer.Close());
  }
  // The same record without its paint map, as older saves have it.
  const std::string older = folder / "older.mek";
  {
    TTagReader reader;
    ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
    ASSERT_EQ(reader.FindFromStart(MECH_AUTO.GetId()), 1);
    TTagWriter writer;
    writer.Open(older.c_str(), MECHANICFILE.GetId());
    writer.BeginChunk(static_cast<std::uint32_t>(MECH_AUTO.GetId()));
    int layouts = 0;
    // Copies every child record except the paint layout, which it only counts.
    while (reader.Next()) {
      const std::uint32_t word = static_cast<std::uint32_t>(reader.GetChunkId()) | reader.GetTypeBits() |
                                 (reader.HasChildren() ? TagHasChildren : 0u);
      std::vector<char> payload(reader.GetLength());
      reader.Read(payload.data(), reader.GetLength());
      if (reader.GetChunkId() == CAR_PAINTLAYOUT.GetId()) {
        ++layouts;
        continue;
      }
      writer.BeginChunk(word);
      writer.Append(payload.data(), payload.size());
      writer.EndChunk();
    }
    writer.EndChunk();
    ASSERT_TRUE(writer.Close());
    // Exactly one layout key was saved and then left out.
    ASSERT_EQ(layouts, 1);
  }
  // Clears the captured log first so that each load's lines are checked on their own.
  const auto load = [&](const std::string& file) {
    TLogCapture::Lines().clear();
    TTagReader reader;
    EXPECT_EQ(reader.Open(file.c_str(), MECHANICFILE.GetId()), 1);
    EXPECT_EQ(reader.FindFromStart(MECH_AUTO.GetId()), 1);
    auto car = std::make_unique<TAuto>();
    car->Load(reader);
    return car;
  };
  const auto logged = [](const std::string& text) {
    for (const std::string& line : TLogCapture::Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_EQ(texels(*load(path)), sprayed);
  EXPECT_FALSE(logged("its own colour"));

  EXPECT_EQ(texels(*load(older)), sprayed);
  EXPECT_FALSE(logged("its own colour"));

  // The model's paint map laid out anew.
  TAutoData* model = Mustang();
  const std::uint32_t first = model->paintLayout;
  TPolygon* painted = nullptr;
  for (TMeshNode* node : model->mainMeshes)
    if (!painted && node && node->mesh && IsRepaintableMaterial(node->mesh->polygons[0].material))
      painted = &node->mesh->polygons[0];
  ASSERT_NE(painted, nullptr);
  // Moving one corner's texture coordinate by a quarter changes the model's fingerprint. The model
  // is shared with other tests, so this is undone at the end.
  painted->uv1[1].x += 0.25f;
  model->paintLayout = model->MeasurePaintLayout();
  EXPECT_NE(model->paintLayout, first);
  // The save names the old layout, which no longer matches, so the sprayed texels are dropped and
  // the log names the car by career number and model.
  EXPECT_EQ(texels(*load(path)), ownColour);
  EXPECT_TRUE(
      logged("Car 4 (Mustang): its paint was laid out for another paint map of the model; it is shown "
             "in its own colour"));
  // A save without the layout key is still taken as matching, so its spray comes back even after
  // the map changed.
  EXPECT_EQ(texels(*load(older)), sprayed);
  painted->uv1[1].x -= 0.25f;
  // Restoring the coordinate brings back the first fingerprint and leaves the model as it was
  // found.
  model->paintLayout = model->MeasurePaintLayout();
  EXPECT_EQ(model->paintLayout, first);
}

// The fingerprint of the paint map holds every corner's texture
// coordinates: a polygon of four corners whose last corner moves on the map
// lays the paint out anew.
TEST_F(AutoTest, EveryCornerOfAPaintPolygonCountsInThePaintMapsFingerprint) {
  TAutoData* model = Mustang();
  TPolygon* painted = nullptr;
  for (TMeshNode* node : model->mainMeshes)
    if (!painted && node && node->mesh && IsRepaintableMaterial(node->mesh->polygons[0].material))
      painted = &node->mesh->polygons[0];
  ASSERT_NE(painted, nullptr);
  // The painted polygon starts as a triangle.
  ASSERT_EQ(painted->cornerCount, 3);
  const std::uint32_t triangle = model->MeasurePaintLayout();
  TMeshVertex* corners[3];
  TVector2 uv[3];
  for (int c = 0; c < 3; ++c) corners[c] = painted->corners[c], uv[c] = painted->uv1[c];
  // Each call makes the polygon a quad again: it restores the first three corners and their
  // coordinates and adds a fourth corner, which reuses the first vertex but takes the given
  // coordinates. It then measures the layout.
  const auto makeQuad = [&](const TVector2& fourth) {
    painted->SetCornerCount(4);
    for (int c = 0; c < 3; ++c) painted->corners[c] = corners[c], painted->uv1[c] = uv[c];
    painted->corners[3] = corners[0];
    painted->uv1[3] = fourth;
    return model->MeasurePaintLayout();
  };
  const std::uint32_t quad = makeQuad(TVector2(0.25f, 0.5f));
  // Only the fourth corner's coordinates differ, yet the fingerprint changes, so all four corners
  // count.
  EXPECT_NE(makeQuad(TVector2(0.75f, 0.5f)), quad);
  // The same fourth coordinates give the same value, so the measure depends only on the current
  // layout.
  EXPECT_EQ(makeQuad(TVector2(0.25f, 0.5f)), quad);
  painted->SetCornerCount(3);
  for (int c = 0; c < 3; ++c) painted->corners[c] = corners[c], painted->uv1[c] = uv[c];
  // Back as a triangle, the fingerprint equals the first measure.
  EXPECT_EQ(model->MeasurePaintLayout(), triangle);
}

// The paint map's fingerprint holds which texels each paint face reads and
// nothing else: meshes and faces without paint may come before, between and
// among the paint faces without changing it. The indexed fingerprint saved
// by earlier builds counted their places. Each model is made of meshes of
// triangles, painted or not, a painted one at its own place on the map.
TEST_F(AutoTest, OnlyWhereThePaintFacesReadTheMapCountsInItsFingerprint) {
  struct TFace {
    bool paint;
    float u;
  };
  using TMeshes = std::vector<std::vector<TFace>>;
  TMaterial trim;
  // Builds a fresh model from the meshes. Each face is a triangle over vertices 0 to 2 of its
  // mesh; painted faces carry NoMaterialMark and the others trim, with a small coordinate triangle
  // at u. Returns both fingerprints.
  const auto measure = [&trim](const TMeshes& meshes) {
    TAutoData model("synthetic.car");
    for (const std::vector<TFace>& faces : meshes) {
      auto* node = new TMeshNode(3, static_cast<int>(faces.size()));
      for (std::size_t p = 0; p < faces.size(); ++p) {
        TPolygon& polygon = node->mesh->polygons[p];
        for (int c = 0; c < 3; ++c) polygon.corners[c] = &node->mesh->vertices[c];
        polygon.material = faces[p].paint ? NoMaterialMark() : &trim;
        polygon.uv1[0] = TVector2(faces[p].u, 0.5f);
        polygon.uv1[1] = TVector2(faces[p].u + 0.05f, 0.5f);
        polygon.uv1[2] = TVector2(faces[p].u, 0.55f);
      }
      model.mainMeshes.Add(node);
    }
    return std::pair{model.MeasurePaintLayout(), model.MeasureIndexedPaintLayout()};
  };
  // a, b and c are paint faces at distinct places, and none has no paint.
  const TFace a{true, 0.1f}, b{true, 0.3f}, c{true, 0.6f}, none{false, 0.9f};
  const auto [layout, indexed] = measure({{a, b}, {c}});
  const struct {
    const char* what;
    TMeshes meshes;
    bool sameLayout;
    bool sameIndexed;
  } cases[] = {
      {"the same faces", {{a, b}, {c}}, true, true},
      {"a mesh without paint after them", {{a, b}, {c}, {none}}, true, true},
      {"a mesh without paint before them", {{none, none}, {a, b}, {c}}, true, false},
      {"a mesh without paint between them", {{a, b}, {none}, {c}}, true, false},
      {"faces without paint among a mesh's paint faces", {{none, a, none, b}, {c}}, true, false},
      {"a paint face reading elsewhere", {{a, {true, 0.35f}}, {c}}, false, false},
      {"two paint faces reading each other's texels", {{b, a}, {c}}, false, false},
      {"one paint face more", {{a, b}, {c, c}}, false, false},
      {"a face's paint taken off", {{a, {false, 0.3f}}, {c}}, false, false},
  };
  for (const auto& k : cases) {
    const auto [caseLayout, caseIndexed] = measure(k.meshes);
    EXPECT_EQ(caseLayout == layout, k.sameLayout) << k.what;
    EXPECT_EQ(caseIndexed == indexed, k.sameIndexed) << k.what;
  }
}

TEST_F(AutoTest, CarRecordWithoutModelNumberBindsNothing) {
  const std::string path = folder / "car.mek";
  TTagWriter writer;
  writer.Open(path.c_str(), MECHANICFILE.GetId());
  writer.BeginChunk(static_cast<std::uint32_t>(MECH_AUTO.GetId()));
  writer.WriteInt(CAR_CAREERNUM.GetId(), 3);
  writer.EndChunk();
  // A record after the car's lets the test check that Load stops at the end of the car record.
  writer.WriteInt(MECH_CASH.GetId(), 1);
  ASSERT_TRUE(writer.Close());
  TTagReader reader;
  ASSERT_EQ(reader.Open(path.c_str(), MECHANICFILE.GetId()), 1);
  ASSERT_EQ(reader.FindFromStart(MECH_AUTO.GetId()), 1);
  TAuto car;
  car.Load(reader);
  EXPECT_EQ(car.model, nullptr);
  // The reader is left just past the car record, so the next key is the cash.
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetChunkId(), MECH_CASH.GetId());
}

// Reports a chosen current region and counts calls to ForgetRatchetParts, so tests can see when a
// car lets go of what the workshop holds.
class WorkshopStandIn : public TAutoWorkshop {
 public:
  int GetCurrentRegion() const override { return region; }
  void ForgetRatchetParts() override { ++forgotten; }
  int region = 1;
  int forgotten = 0;
};

TEST_F(AutoTest, ShowingARegionShowsItsPartsAndFixedPieces) {
  TAuto car(1);
  car.AddPart(2, 3.0f, 0.0f, 99, false);
  car.AddPart(4, 2.0f, 0.0f, 99, false);
  TAutoData* model = car.model;
  auto visible = [&] {
    std::set<std::string> names;
    for (TMeshNode* node : model->mainMeshes)
      if (node->IsVisible()) names.insert(node->name.GetText());
    return names;
  };
  WorkshopStandIn workshop;
  // ShowForWorkshop reads the region from the global workshop, here 1.
  AutoWorkshop = &workshop;
  car.ShowForWorkshop();
  // Region 1 shows its installed parts and its fixed piece, while the hood (type 4, region 2)
  // stays hidden.
  EXPECT_EQ(visible(), (std::set<std::string>{"engine", "starter", "#0frame"}));
  EXPECT_TRUE(model->specMeshes[0]->IsVisible());
  car.ShowRegion(2, false);
  EXPECT_EQ(visible(), (std::set<std::string>{"hood", "$0body"}));
  // Showing region 2 gives mesh 9 the car's paint material.
  EXPECT_EQ(model->mainMeshes[9]->mesh->polygons[0].material, car.paintMaterial);
  // The spec mesh shown for region 1 is hidden for region 2.
  EXPECT_FALSE(model->specMeshes[0]->IsVisible());
  AutoWorkshop = nullptr;
  // The whole car leaves out the hood, which is not drawn in the car view.
  car.ShowRegion(0, false);
  EXPECT_EQ(visible(), (std::set<std::string>{"engine", "starter", "#0frame", "$0body", "^0trunk"}));
}

TEST_F(AutoTest, DeletedCarLeavesNoPointerToItsPaint) {
  WorkshopStandIn workshop;
  AutoWorkshop = &workshop;
  TAutoData* model = Mustang();
  {
    TAuto car(1);
    car.AddPart(4, 3.0f, 0.0f, 99, false);
    car.ShowRegion(0, false);
    // Puts the car's paint on the hood mesh.
    car.FindPart(4)->ApplyMaterials(car);
    EXPECT_EQ(model->mainMeshes[3]->mesh->polygons[0].material, car.paintMaterial);
  }
  AutoWorkshop = nullptr;
  // The car's destructor asks the workshop once to forget ratchet parts and sets the meshes it
  // painted back to NoMaterialMark. The shared model then holds no pointer into the deleted car.
  EXPECT_EQ(workshop.forgotten, 1);
  EXPECT_EQ(model->mainMeshes[3]->mesh->polygons[0].material, NoMaterialMark());
  EXPECT_EQ(model->mainMeshes[9]->mesh->polygons[0].material, NoMaterialMark());
}

TEST_F(AutoTest, EngineStartStatesFollowTheStarterAndRegionOne) {
  TAuto car(1);
  // With no parts, starting does nothing.
  car.StartEngine();
  EXPECT_FALSE(car.running);
  EXPECT_FALSE(car.falseStart);

  car.AddPart(2, 3.0f, 0.0f, 99, false);
  // The starter is on but region 1 is incomplete, so the start is false.
  car.StartEngine();
  EXPECT_TRUE(car.falseStart);
  EXPECT_FALSE(car.running);
  // With sound off nothing plays, so the start is over at once.
  EXPECT_FALSE(car.UpdateEngine());
  car.StopEngine();
  EXPECT_FALSE(car.falseStart);

  car.AddPart(3, 3.0f, 0.0f, 99, false);
  car.AddPart(8, 3.0f, 0.0f, 99, false);
  // Region 1 complete and in good condition lets the engine run.
  car.StartEngine();
  EXPECT_TRUE(car.running);
  car.FindPart(8)->condition = 1;
  // One region-1 part at condition 1 makes the start false again.
  car.StartEngine();
  EXPECT_TRUE(car.falseStart);
  car.StopEngine();
}

TEST_F(AutoTest, ShakeAlternatesAndStopPutsTheMeshesBack) {
  TAuto car(1);
  TMeshNode* engine = car.model->mainMeshes[0];
  TMeshNode* fan = car.model->mainMeshes[2];
  const TVector3 start = engine->position;
  plat::SeedRandom(2);
  // Idle (neither flag set): the shake runs on its own.
  ASSERT_TRUE(car.UpdateEngine());
  const TVector3 moved = engine->position;
  EXPECT_GT((moved - start).LengthSquared(), 0.0f);
  // The world matrix follows the moved position at once.
  EXPECT_FLOAT_EQ(engine->worldMatrix[3].x, moved.x);
  ASSERT_TRUE(car.UpdateEngine());
  EXPECT_NEAR((engine->position - start).LengthSquared(), 0.0f, 1e-10f);
  EXPECT_EQ(car.shake.LengthSquared(), 0.0f);
  // The spinning fan has turned twice by a tenth of a turn about z.
  EXPECT_NEAR(fan->localRotation[0].x, std::cos(2 * 0.6283185f), 1e-5f);
  ASSERT_TRUE(car.UpdateEngine());
  car.StopEngine();
  // After three updates the engine is displaced, and StopEngine puts it back.
  EXPECT_NEAR((engine->position - start).LengthSquared(), 0.0f, 1e-10f);
}

}  // namespace
