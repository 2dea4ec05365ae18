// The sample car models, loaded through the game's own car-model loader with
// the software display open (gamedata_fixture.h): what each holds, that every car can be taken
// apart and put back together under the game's rules, and how it looks.

#include "tools/sampledata/cars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/part.h"
#include "Src/partcheck.h"
#include "Src/partdata.h"
#include "Src/shine.h"
#include "Src/texelpaint.h"
#include "cardraw.h"
#include "common/sample_models.h"
#include "engine/meshnode.h"
#include "engine/renderdevice.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/carkit.h"
#include "tools/sampledata/palette.h"

namespace {

using sampledata::kCabModel;
using sampledata::kMustangModel;

class SampleCars : public SampleGameData {
 protected:
  static std::vector<TPartData*> Types(const TAutoData& model) {
    std::vector<TPartData*> types;
    for (TPartData* type : model.partTypes) types.push_back(type);
    return types;
  }
};

class EachSampleCar : public SampleCars, public testing::WithParamInterface<int> {
 protected:
  TAutoData* Model() { return FindAutoData(GetParam(), true); }

  // One frame of the model's meshes as they are shown, seen from eye
  // towards target.
  static TKitImage Draw(TAutoData& model, const TVector3& eye, const TVector3& target) {
    DrawSampleModel(model, eye, target);
    return BackBuffer();
  }
};

TEST_F(SampleCars, TheGameFindsBothModelsByTheirHeaders) {
  ASSERT_EQ(AllAutoData.GetCount(), 2u);
  EXPECT_EQ(AllAutoData[0]->modelNumber, kMustangModel);
  EXPECT_STREQ(AllAutoData[0]->name.GetText(), "Mustang");
  EXPECT_EQ(AllAutoData[0]->minSkill, 0);
  EXPECT_EQ(AllAutoData[1]->modelNumber, kCabModel);
  EXPECT_STREQ(AllAutoData[1]->name.GetText(), "Cab");
  EXPECT_EQ(AllAutoData[1]->minSkill, 1);
}

TEST_F(SampleCars, TheTwoCarsDiffer) {
  TAutoData* mustang = FindAutoData(kMustangModel, true);
  TAutoData* cab = FindAutoData(kCabModel, true);
  ASSERT_TRUE(mustang && cab);
  const auto has = [](TAutoData* model, int id) {
    for (TPartData* type : model->partTypes)
      if (type->id == id) return true;
    return false;
  };
  // The coupe's V8 has two banks and sporty extras; the cab has four doors,
  // a roof sign and a meter.
  for (int id : {sampledata::kRightHead, sampledata::kHoodScoop, sampledata::kSpoiler})
    EXPECT_TRUE(has(mustang, id) && !has(cab, id)) << id;
  for (int id : {sampledata::kLeftRearDoor, sampledata::kTaxiSign, sampledata::kTaxiMeter})
    EXPECT_TRUE(has(cab, id) && !has(mustang, id)) << id;
}

TEST_P(EachSampleCar, EveryPartTypeIsComplete) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  ASSERT_TRUE(model->loaded);
  EXPECT_GE(model->partTypes.GetCount(), 50u);
  std::set<int> ids, regions;
  int starters = 0;
  for (TPartData* type : Types(*model)) {
    SCOPED_TRACE(type->name.GetText());
    EXPECT_TRUE(ids.insert(type->id).second);
    EXPECT_GE(type->region, 1);
    EXPECT_LE(type->region, 3);
    regions.insert(type->region);
    ASSERT_NE(type->meshNode, nullptr);
    EXPECT_GT(type->meshNode->mesh->polygonCount, 0);
    EXPECT_GT(type->costMin, 0.0f);
    EXPECT_GT(type->costMax, type->costMin);
    ASSERT_NE(type->multiMaterial, nullptr);
    EXPECT_GT(type->multiMaterial->materials.GetCount(), 0u);
    if (type->special == kPartSpecialStarter) {
      ++starters;
      EXPECT_EQ(type->region, 1);
    }
  }
  EXPECT_EQ(starters, 1);
  EXPECT_EQ(regions, (std::set<int>{1, 2, 3}));
  // Every dependency names a part type of the model.
  for (TPartData* type : Types(*model)) {
    for (int i = 0; i < TPartData::DependencyCount(type->attachDeps); ++i)
      EXPECT_TRUE(ids.count(type->attachDeps[i])) << type->name.GetText();
    for (int i = 0; i < TPartData::DependencyCount(type->removeDeps); ++i)
      EXPECT_TRUE(ids.count(type->removeDeps[i])) << type->name.GetText();
  }
}

TEST_P(EachSampleCar, ItHasFixedPiecesTexturesBoltsAndItsOwnEngineSound) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  std::set<std::string> fixed;
  for (TMeshNode* mesh : model->mainMeshes) {
    const std::string name = mesh->name.GetText();
    if (name.size() >= 2 && name[1] == '0') fixed.insert(name);
  }
  EXPECT_EQ(fixed, (std::set<std::string>{"#0bay", "$0body", "^0floor"}));
  EXPECT_TRUE(model->hasModelMesh);
  int overlays = 0;
  for (TMeshNode* plan : model->specMeshes) overlays += plan != nullptr;
  EXPECT_EQ(overlays, 6);  // four wheels, two bumpers
  EXPECT_GE(model->textures.GetCount(), 10u);
  int bolted = 0, painted = 0;
  for (TPartData* type : Types(*model)) {
    bolted += type->bolts.GetCount() > 0;
    painted += type->paintablePolygons.GetCount() > 0;
  }
  EXPECT_GE(bolted, 40);
  EXPECT_GE(painted, 8);
  ASSERT_GE(model->sounds.partSounds.GetCount(), 1u);
  for (TIgnitionSound* sound : model->sounds.partSounds) {
    EXPECT_NE(sound->partDataId, 0);
    EXPECT_NE(sound->sound, nullptr);
  }
}

// Takes every part off in an order the rules allow, then puts every one
// back, checking each step as the workshop would.
TEST_P(EachSampleCar, ACarComesApartCompletelyAndGoesBackTogether) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  unsigned int nonCustom = 0;
  for (TPartData* type : Types(*model)) nonCustom += !type->custom;
  ASSERT_EQ(car.parts.GetCount(), nonCustom);
  EXPECT_TRUE(car.IsRegionComplete(0));

  while (car.parts.GetCount() > 0) {
    TPart* removable = nullptr;
    for (TPart* part : car.parts) {
      TPartCheck check;
      if (car.CanRemove(*part, check)) {
        removable = part;
        break;
      }
    }
    ASSERT_NE(removable, nullptr) << car.parts.GetCount() << " parts stuck on the car";
    car.RemovePart(removable);
  }

  for (unsigned int added = 0; added < nonCustom; ++added) {
    int next = -1;
    for (TPartData* type : Types(*model)) {
      TPartCheck check;
      if (!type->custom && car.CanAttach(type->id, check)) {
        next = type->id;
        break;
      }
    }
    ASSERT_NE(next, -1) << "nothing can go on after " << added << " parts";
    const std::size_t before = car.parts.GetCount();
    car.AddPart(next, 3.0f, 0.0f, 999999, false);
    ASSERT_EQ(car.parts.GetCount(), before + 1);
  }
  EXPECT_TRUE(car.IsRegionComplete(0));
  EXPECT_EQ(car.GetWorstCondition(0), 3);
  car.StartEngine();
  EXPECT_TRUE(car.running);
  car.StopEngine();
}

TEST_P(EachSampleCar, TheRemovalRulesKeepDependantsOn) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  // Whatever needs a part to go on must come off before it.
  for (TPartData* type : Types(*model)) {
    for (int i = 0; i < TPartData::DependencyCount(type->attachDeps); ++i) {
      TPart* base = car.FindPart(type->attachDeps[i]);
      if (!base || !car.FindPart(type->id)) continue;
      TPartCheck check;
      EXPECT_FALSE(car.CanRemove(*base, check))
          << base->partData->name.GetText() << " under " << type->name.GetText();
    }
  }
}

TEST_F(SampleCars, TheCarburettorsAreAlternatives) {
  using namespace sampledata;
  ASSERT_NE(FindAutoData(kMustangModel, true), nullptr);
  TAuto car(kMustangModel);
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  TPartCheck check;
  EXPECT_FALSE(car.CanAttach(kFourBarrel, check));
  EXPECT_EQ(check.code, 5);
  // The air filter comes off first, then the carburettor.
  EXPECT_FALSE(car.CanRemove(*car.FindPart(kCarburettor), check));
  car.RemovePart(car.FindPart(kAirFilter));
  car.RemovePart(car.FindPart(kCarburettor));
  ASSERT_TRUE(car.CanAttach(kFourBarrel, check));
  car.AddPart(kFourBarrel, 3.0f, 0.0f, 999999, true);
  // The filter fits either carburettor.
  EXPECT_TRUE(car.CanAttach(kAirFilter, check));
  EXPECT_FALSE(car.CanAttach(kCarburettor, check));
  EXPECT_EQ(check.code, 5);
}

// The whole car drawn by the software device from the front three-quarter
// view.
TEST_P(EachSampleCar, TheWholeCarFillsTheViewInItsPaint) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  const int paintIndex = GetParam() == kMustangModel ? 0 : 5;  // signal red, taxi yellow
  TTexture* paint = car.GetPaintTexture();
  ASSERT_NE(paint, nullptr);
  for (int y = 0; y < paint->Height(); ++y)
    for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, PaintColorTable[paintIndex], x, y);
  car.ShowRegion(0, true);
  car.ApplyPaint();

  // From the front, off to the car's right and a little above.
  const TKitImage picture = Draw(*model, TVector3(-330.0f, 170.0f, -360.0f), TVector3(0.0f, 55.0f, 0.0f));

  // The paint's palette family: the colour itself and its four shades.
  const sampledata::Palette& palette = sampledata::GamePalette();
  const auto isPaint = [&](int index) {
    const sampledata::Rgb& c = palette[static_cast<std::size_t>(index)];
    const TVector3& want = PaintColorTable[paintIndex];
    const float r = c.r / 255.0f, g = c.g / 255.0f, b = c.b / 255.0f;
    const float total = r + g + b, wantTotal = want.x + want.y + want.z;
    if (total < 0.05f) return false;
    return std::abs(r / total - want.x / wantTotal) < 0.08f &&
           std::abs(g / total - want.y / wantTotal) < 0.08f;
  };
  int covered = 0, painted = 0, left = 640, right = 0, top = 480, bottom = 0;
  std::set<int> colours;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int index = picture.Row(y)[x];
      if (index == 0) continue;
      ++covered;
      colours.insert(index);
      painted += isPaint(index);
      left = std::min(left, x), right = std::max(right, x), top = std::min(top, y),
      bottom = std::max(bottom, y);
    }
  }
  Keep(picture, GetParam() == kMustangModel ? "mustang" : "cab");
  Keep(Draw(*model, TVector3(150.0f, 150.0f, 420.0f), TVector3(0.0f, 60.0f, 150.0f)),
       GetParam() == kMustangModel ? "mustang-rear" : "cab-rear");
  EXPECT_GT(covered, 640 * 480 / 10);
  EXPECT_GT(painted, covered / 5);
  EXPECT_GE(colours.size(), 40u);
  // Wider than tall, well inside the frame.
  EXPECT_GT(right - left, bottom - top);
  EXPECT_GT(left, 0);
  EXPECT_LT(right, 639);
}

// The engine bay as region 1 shows it: every other part taken off, the
// bay's fixed piece and the engine's parts seen from above the nose.
TEST_P(EachSampleCar, TheEngineBayShowsItsParts) {
  TAutoData* model = Model();
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  for (bool removed = true; removed;) {
    removed = false;
    for (TPart* part : car.parts) {
      TPartCheck check;
      if (part->partData->region != 1 && car.CanRemove(*part, check)) {
        car.RemovePart(part);
        removed = true;
        break;
      }
    }
  }
  for (TPart* part : car.parts) ASSERT_EQ(part->partData->region, 1);
  car.ShowRegion(1, true);
  car.ApplyPaint();
  const TKitImage picture = Draw(*model, TVector3(-190.0f, 250.0f, -170.0f), TVector3(0.0f, 45.0f, -150.0f));
  int covered = 0;
  std::set<int> colours;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      covered += picture.Row(y)[x] != 0;
      colours.insert(picture.Row(y)[x]);
    }
  }
  Keep(picture, GetParam() == kMustangModel ? "mustang-bay" : "cab-bay");
  EXPECT_GT(covered, 640 * 480 / 10);
  EXPECT_GE(colours.size(), 30u);
}

INSTANTIATE_TEST_SUITE_P(BothModels, EachSampleCar, testing::Values(kMustangModel, kCabModel),
                         SampleModelName);

}  // namespace
