/*
 * Tests the car model data. Start makes both fixture models from their file headers only, and a
 * full load happens once and fills parts, meshes and sounds. The default sounds come from the
 * shared resource store and are given back. Damaged or inconsistent files leave a model unusable
 * with a logged reason, and the fuzz seed corpus must match what the writer makes. Models live in
 * AllAutoData and are reached through FindAutoData, whose true argument returns a fully loaded
 * model or null.
 */
#include "Src/autodata.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "Src/carmodel_fixture.h"
#include "Src/damaged_data_files.h"
#include "Src/globauto.h"
#include "Src/resourcer.h"
#include "base/tagreader.h"
#include "common/seed_corpus.h"
#include "engine/meshnode.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;

TEST_F(CarModelTest, StartMakesTheTwoModelsFromTheirHeadersOnly) {
  ASSERT_EQ(AllAutoData.GetCount(), 2u);
  EXPECT_EQ(AllAutoData[0]->modelNumber, 1);
  EXPECT_EQ(AllAutoData[0]->name, "Mustang");
  EXPECT_EQ(AllAutoData[0]->path, "Data\\Cars\\mustang.car");
  EXPECT_EQ(AllAutoData[1]->modelNumber, 2);
  EXPECT_EQ(AllAutoData[1]->minSkill, 2);
  EXPECT_EQ(CountLines(TLogCapture::Lines(), "AutoData created: \"Data\\Cars\\mustang.car\""), 1);
  EXPECT_EQ(CountLines(TLogCapture::Lines(), "Initing all AutoData.."), 1);

  TAutoData* model = FindAutoData(1, false);
  ASSERT_NE(model, nullptr);
  // Before a full load the model has header data only: no part types and no meshes.
  EXPECT_FALSE(model->loaded);
  EXPECT_EQ(model->partTypes.GetCount(), 0u);
  EXPECT_EQ(model->mainMeshes.GetCount(), 0u);
  // There is no model 3, so the result is null even when a full load is asked for.
  EXPECT_EQ(FindAutoData(3, true), nullptr);
}

TEST_F(CarModelTest, FullLoadHappensOnceAndFillsTheModel) {
  TAutoData* model = Mustang();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(FindAutoData(1, true), model);
  // The second lookup did not load again, so the loading line appears once.
  EXPECT_EQ(CountLines(TLogCapture::Lines(), "AutoData for \"Mustang\" loading full.."), 1);
  EXPECT_TRUE(model->loaded);
  ASSERT_EQ(model->partTypes.GetCount(), 8u);
  EXPECT_EQ(model->textures.GetCount(), 1u);
  EXPECT_EQ(model->mainMeshes.GetCount(), 12u);
  EXPECT_EQ(model->specMeshes.GetCount(), 12u);
  EXPECT_NE(model->specMeshes[0], nullptr);
  // specMeshes runs parallel to mainMeshes and is null where a main mesh has no spec mesh.
  EXPECT_EQ(model->specMeshes[1], nullptr);
  EXPECT_TRUE(model->hasModelMesh);

  const TPartData* starter = model->FindPartData(2);
  EXPECT_EQ(starter->name, "Starter");
  EXPECT_EQ(starter->modelNumber, 1);
  EXPECT_EQ(starter->special, 2);
  EXPECT_EQ(starter->attachDeps[0], 1);
  // The dependency list ends with -1.
  EXPECT_EQ(starter->attachDeps[1], -1);
  EXPECT_EQ(starter->meshIndex, 1);
  EXPECT_EQ(starter->meshNode, model->mainMeshes[1]);
  EXPECT_EQ(starter->meshNode->parent, model->mainNode);
  EXPECT_EQ(starter->bolts.GetCount(), 1u);
  EXPECT_FLOAT_EQ(starter->bolts[0]->y, 0.25f);
  EXPECT_EQ(model->specMeshes[0]->parent, model->specNode);

  // Only the region-2 part with a repaintable polygon collects it.
  EXPECT_EQ(model->FindPartData(4)->paintablePolygons.GetCount(), 1u);
  EXPECT_FALSE(model->FindPartData(4)->inCarView);
  EXPECT_EQ(model->FindPartData(1)->paintablePolygons.GetCount(), 0u);
  EXPECT_TRUE(model->FindPartData(8)->amea);
  EXPECT_TRUE(model->FindPartData(6)->custom);

  // The file sets none of the three sounds, and its ignition entry has no
  // WAVE: all come from the defaults.
  EXPECT_EQ(model->sounds.ignition, DefaultAutoSounds.ignition);
  EXPECT_EQ(model->sounds.noStarter, DefaultAutoSounds.noStarter);
  ASSERT_EQ(model->sounds.partSounds.GetCount(), 1u);
  EXPECT_EQ(model->sounds.partSounds[0]->partDataId, 3);
  EXPECT_EQ(model->sounds.partSounds[0]->sound, DefaultAutoSounds.ignition);
}

TEST_F(CarModelTest, TheDefaultSoundsAreSharedSoundsOfTheSoundFolder) {
  struct Case {
    TVSound* sound;
    const char* path;
  };
  const Case cases[] = {
      {DefaultAutoSounds.noStarter, "Data\\Sound8\\engine\\false2.wav"},
      {DefaultAutoSounds.falseStart, "Data\\Sound8\\engine\\false1.wav"},
      {DefaultAutoSounds.ignition, "Data\\Sound8\\misc\\carstart.wav"},
  };
  for (const Case& c : cases) {
    const TResourceEntry* entry = Resourcer.FindByObject(c.sound);
    ASSERT_NE(entry, nullptr) << c.path;
    EXPECT_STREQ(entry->path.GetText(), c.path);
    EXPECT_EQ(entry->kind, kResourceSound);
    // Each default sound is loaded once and has a count of 1.
    EXPECT_EQ(entry->count, 1);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), std::string("Loading Resource: ") + c.path), 1);
  }
  // Given back at the end; the next detach frees them.
  DeleteAllAutoData();
  EXPECT_EQ(DefaultAutoSounds.ignition, nullptr);
  // Counts drop to 0, but the entries stay until DetachUnused frees them.
  for (const Case& c : cases) EXPECT_EQ(Resourcer.FindByObject(c.sound)->count, 0) << c.path;
  Resourcer.DetachUnused();
  for (const Case& c : cases) EXPECT_EQ(Resourcer.FindByObject(c.sound), nullptr) << c.path;
}

TEST_F(CarModelTest, RandomModelNumberCoversEveryModelAndStaysInRange) {
  std::set<int> seen;
  plat::SeedRandom(7);
  // 400 seeded draws give both model numbers and nothing else.
  for (int i = 0; i < 400; ++i) seen.insert(GetRandomModelNumber());
  EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

TEST_F(CarModelTest, FileThatCannotBeReadGivesAnEmptyModel) {
  // Damages a copy so the fixture's mustang.car stays whole.
  fs::copy_file("Data/Cars/mustang.car", "Data/Cars/broken.car");
  const TDataFileUnderTest broken("Data/Cars/broken.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    broken.Damage(damage);
    TLogCapture::Lines().clear();
    TAutoData model("Data\\Cars\\broken.car");
    model.LoadFull();
    EXPECT_EQ(model.modelNumber, 0);
    EXPECT_TRUE(model.name.IsEmpty());
    EXPECT_EQ(model.partTypes.GetCount(), 0u);
    // A failed read still marks the model loaded, with usable false, an empty name and model
    // number 0.
    EXPECT_TRUE(model.loaded);
    EXPECT_FALSE(model.usable);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file \"Data\\Cars\\broken.car\""), 1);
  }
}

// A file damaged after its header was read fails its full load: the file
// is named, and the model is neither found nor drawn any more.
TEST_F(CarModelTest, AFileDamagedAfterItsHeaderLeavesTheModelUnusable) {
  const TDataFileUnderTest mustang("Data/Cars/mustang.car");
  for (const TDataFileDamage& damage : DataFileDamages) {
    SCOPED_TRACE(damage.what);
    // Damages the file after start has already read its header.
    mustang.DamageAfterStart(damage);
    TLogCapture::Lines().clear();
    ASSERT_NE(FindAutoData(1, false), nullptr);
    // The full load fails and returns null.
    EXPECT_EQ(FindAutoData(1, true), nullptr);
    EXPECT_FALSE(AllAutoData[0]->usable);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), "Couldn't read car file \"Data\\Cars\\mustang.car\""), 1);
    // After the failure even a header-only lookup gives null, and random model numbers skip model
    // 1.
    EXPECT_EQ(FindAutoData(1, false), nullptr);
    EXPECT_EQ(UnusableCarFiles(), "Data\\Cars\\mustang.car");
    plat::SeedRandom(7);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(GetRandomModelNumber(), 2) << i;
  }
}

TEST_F(CarModelTest, DependencyListsThatNeverEndOrNameNoPartTypeRefuseTheModel) {
  struct Case {
    const char* what;
    std::vector<TPartSpec> parts;
    const char* line;
  };
  const Case cases[] = {
      {"itself", {{1, "A", 1, "a", {1}, {}}}, "PartData 1 depends on itself"},
      {"attach cycle",
       {{1, "A", 1, "a", {2}, {}}, {2, "B", 1, "b", {3}, {}}, {3, "C", 1, "c", {1}, {}}},
       "PartData 1 depends on itself"},
      {"remove cycle",
       {{1, "A", 1, "a", {}, {2}}, {2, "B", 1, "b", {}, {1}}},
       "PartData 1 depends on itself"},
      {"unknown id", {{1, "A", 1, "a", {9}, {}}}, "PartData 1 depends on a PartData the model does not have"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCarModelSpec plan = CabSpec();
    plan.parts = c.parts;
    WriteCarModel(folder / "Data/Cars/odd.car", plan);
    TLogCapture::Lines().clear();
    TAutoData model("Data\\Cars\\odd.car");
    // The model is usable until the full load finds the bad dependencies.
    EXPECT_TRUE(model.usable);
    model.LoadFull();
    EXPECT_EQ(model.partTypes.GetCount(), 0u);
    EXPECT_FALSE(model.usable);
    EXPECT_EQ(CountLines(TLogCapture::Lines(), std::string("AutoData for \"Cab\" refused: ") + c.line), 1);
  }
  // A diamond is not a cycle.
  TCarModelSpec plan = CabSpec();
  // 1 needs 2 and 3, and both need 4: 4 is reached twice, but no path leads back.
  plan.parts = {{1, "A", 1, "a", {2, 3}, {}},
                {2, "B", 1, "b", {4}, {}},
                {3, "C", 1, "c", {4}, {}},
                {4, "D", 1, "d", {}, {}}};
  WriteCarModel(folder / "Data/Cars/odd.car", plan);
  TAutoData model("Data\\Cars\\odd.car");
  model.LoadFull();
  EXPECT_EQ(model.partTypes.GetCount(), 4u);
  EXPECT_TRUE(model.usable);
}

TEST_F(CarModelTest, ModelMeshIsShownAndHidden) {
  TAutoData* model = Mustang();
  TMeshNode* mesh = model->FindModelMesh();
  // The model mesh is the last main mesh, index 11.
  ASSERT_EQ(mesh, model->mainMeshes[11]);
  model->HideModelMesh();
  EXPECT_FALSE(mesh->IsVisible());
  model->ShowModelMesh();
  EXPECT_TRUE(mesh->IsVisible());
}

TEST_F(CarModelTest, BakedShadingIsTheNormalAgainstAGreyLight) {
  TAutoData* model = Mustang();
  model->BakeVertexShading();
  // The triangle lies in the z = 0 plane, so its normal is (0, 0, +-1).
  const TMeshVertex& vertex = model->mainMeshes[0]->mesh->vertices[0];
  EXPECT_FLOAT_EQ(vertex.colour.x, 0.5f);
  EXPECT_FLOAT_EQ(vertex.colour.z, 0.5f);
}

// Run with PELLMOOR_UPDATE_CORPUS=1 to write the seed files afresh after a
// change of the format or of the fixtures.
TEST_F(CarModelTest, FuzzSeedCorpusIsWhatTheWriterMakes) {
  const fs::path corpus = SeedCorpusFolder("car_model");
  const bool update = std::getenv("PELLMOOR_UPDATE_CORPUS") != nullptr;
  TCarModelSpec cyclic = CabSpec();
  // Two parts that need each other.
  cyclic.parts = {{1, "A", 1, "a", {2}, {}}, {2, "B", 1, "b", {1}, {2}}};
  const std::pair<const char*, TCarModelSpec> seeds[] = {
      {"mustang.car", MustangSpec()}, {"cab.car", CabSpec()}, {"cyclic.car", cyclic}};
  for (const auto& [name, plan] : seeds) {
    SCOPED_TRACE(name);
    const std::string made = folder / name;
    WriteCarModel(made, plan);
    const std::string bytes = ReadWholeFile(made);
    // Each seed file must stay under 8192 bytes.
    EXPECT_LT(bytes.size(), 8192u);
    // The corpus is written only when the variable is set, and then compared either way, so an
    // update run passes.
    if (update) {
      fs::create_directories(corpus);
      WriteWholeFile((corpus / name).string(), bytes);
    }
    EXPECT_TRUE(ReadWholeFile((corpus / name).string()) == bytes)
        << "the seed file differs from what the writer makes";
  }
}

}  // namespace
