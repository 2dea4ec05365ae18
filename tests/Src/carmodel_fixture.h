#pragma once
// Small car-model files written with the game's own record writers, and a
// test setting with the two game models loaded from them.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Src/cmdline.h"
#include "Src/game_globals.h"
#include "Src/globauto.h"
#include "Src/log_capture.h"
#include "Src/partdata.h"
#include "Src/resourcer.h"
#include "Src/sounddevice.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "common/temp_folder.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/records.h"
#include "engine/texture.h"

struct TPartSpec {
  int id;
  const char* name;
  int region;
  const char* mesh;
  std::vector<int> attach;
  std::vector<int> remove;
  int mutex = 0;
  bool custom = false;
  bool amea = false;
  int special = 0;
  float costMin = 10.0f;
  float costMax = 100.0f;
  bool inCarView = true;
};

struct TMeshSpec {
  const char* name;
  // Its polygon carries the no-material mark, so it takes the car's paint.
  bool paintable = false;
};

struct TCarModelSpec {
  int number = 1;
  const char* name = "Mustang";
  int minSkill = 0;
  std::vector<TPartSpec> parts;
  std::vector<TMeshSpec> meshes;
  std::vector<TMeshSpec> specMeshes;
  // Ignition sound entries without a WAVE of their own.
  std::vector<int> ignitionPartIds;
};

// Engine block 1 must lose starter 2 and fan 3 before it comes off; both
// need it on. Plugs 5 and racing plugs 6 (custom) share a mutex bit; the air
// filter 8 needs plugs 5, any alternative will do. The exhaust 7 is always
// perfect.
inline TCarModelSpec MustangSpec() {
  TCarModelSpec plan;
  plan.parts = {
      {1, "Engine block", 1, "engine", {}, {2, 3}},
      {2, "Starter", 1, "starter", {1}, {}, 0, false, false, 2},
      {3, "Fan", 1, "fan", {1}, {}, 0, false, false, 3},
      {4, "Hood", 2, "hood", {}, {}, 0, false, false, 0, 10.0f, 100.0f, false},
      {5, "Spark plugs", 1, "plugs", {}, {}, 1},
      {6, "Racing plugs", 1, "racingplugs", {}, {}, 1, true},
      {7, "Exhaust", 3, "exhaust", {}, {}, 0, false, false, 4},
      {8, "Air filter", 1, "airfilter", {5}, {}, 0, false, true},
  };
  plan.meshes = {{"engine"},  {"starter"},   {"fan"},     {"hood", true},   {"plugs"},   {"racingplugs"},
                 {"exhaust"}, {"airfilter"}, {"#0frame"}, {"$0body", true}, {"^0trunk"}, {"model"}};
  plan.specMeshes = {{"engine"}};
  plan.ignitionPartIds = {3};
  return plan;
}

inline TCarModelSpec CabSpec() {
  TCarModelSpec plan;
  plan.number = 2;
  plan.name = "Cab";
  plan.minSkill = 2;
  plan.meshes = {{"$0body", true}};
  return plan;
}

// One triangle, with material 0 of the file or the no-material mark.
inline void WriteTriangleMesh(TTagWriter& writer, int id, const TMeshSpec& mesh, int index,
                              const TPtrArray<TMaterial>& materials) {
  TMeshNode node(3, 1);
  node.name = mesh.name;
  node.mesh->vertices[1].position.Set(1.0f, 0.0f, 0.0f);
  node.mesh->vertices[2].position.Set(0.0f, 1.0f, 0.0f);
  TPolygon& polygon = node.mesh->polygons[0];
  for (int c = 0; c < 3; ++c) polygon.corners[c] = &node.mesh->vertices[c];
  polygon.material = mesh.paintable ? NoMaterialMark() : materials[0];
  WriteMesh(writer, id, node, index, materials);
}

inline void WriteCarModel(const std::string& path, const TCarModelSpec& plan) {
  TTexture texture("metal", 2, 2, 16, 0);
  TPtrArray<TTexture> textures;
  textures.Add(&texture);
  TMaterial material("metal", TVector3(0.5f, 0.5f, 0.5f));
  material.texture = &texture;
  TPtrArray<TMaterial> materials;
  materials.Add(&material);

  TTagWriter writer;
  writer.Open(path.c_str(), CARFILE.GetId());
  writer.BeginChunk(static_cast<std::uint32_t>(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), plan.number);
  writer.WriteString(CD_NAME.GetId(), plan.name);
  writer.WriteInt(CD_MINSKILL.GetId(), plan.minSkill);
  WriteTexture(writer, CD_TEXTURE.GetId(), texture);
  WriteMaterial(writer, CD_MATERIAL.GetId(), material, textures);
  for (const TPartSpec& p : plan.parts) {
    TPartData data;
    data.id = p.id;
    data.name = p.name;
    data.region = p.region;
    data.meshName = p.mesh;
    for (std::size_t i = 0; i < p.attach.size(); ++i) data.attachDeps[i] = p.attach[i];
    for (std::size_t i = 0; i < p.remove.size(); ++i) data.removeDeps[i] = p.remove[i];
    data.mutexBits = p.mutex;
    data.custom = p.custom;
    data.amea = p.amea;
    data.special = p.special;
    data.costMin = p.costMin;
    data.costMax = p.costMax;
    data.inCarView = p.inCarView;
    data.bolts.Add(new TVector3(0.5f, 0.25f, 0.0f));
    WritePartData(writer, CD_PARTDATA.GetId(), data, materials);
  }
  for (std::size_t j = 0; j < plan.meshes.size(); ++j)
    WriteTriangleMesh(writer, CD_AUTOMESH.GetId(), plan.meshes[j], static_cast<int>(j), materials);
  for (std::size_t j = 0; j < plan.specMeshes.size(); ++j)
    WriteTriangleMesh(writer, CD_SPECMESH.GetId(), plan.specMeshes[j], static_cast<int>(j), materials);
  for (int partId : plan.ignitionPartIds) {
    writer.BeginChunk(static_cast<std::uint32_t>(CD_SOUND_IGNITION.GetId()));
    writer.WriteInt(IS_PARTID.GetId(), partId);
    writer.EndChunk();
  }
  writer.EndChunk();
  EXPECT_TRUE(writer.Close());
}

// A working folder whose Data\Cars holds the two game models, sound off, the
// log in memory; the models are made as the game's start makes them.
class CarModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    SoundDevice.Release();
    SoundQuality = 0;
    std::filesystem::create_directories(folder / "Data/Cars");
    WriteModels();
    InitAllAutoData();
  }
  void TearDown() override {
    DeleteAllAutoData();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoundDevice.Release();
    SoundQuality = 3;
  }
  virtual void WriteModels() {
    WriteCarModel(folder / "Data/Cars/mustang.car", MustangSpec());
    WriteCarModel(folder / "Data/Cars/cab.car", CabSpec());
  }
  TAutoData* Mustang() { return FindAutoData(1, true); }

  WorkingFolder folder;
  TLogCapture log;
};
