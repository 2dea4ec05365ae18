#include "tools/sampledata/carmodel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "tools/sampledata/carthumb.h"

namespace sampledata {

CarModel::CarModel(int number, const char* name, int minSkill)
    : number_(number),
      name_(name),
      minSkill_(minSkill),
      textures_(0, TPtrArray<TTexture>::DeleteItem),
      materials_(0, TPtrArray<TMaterial>::DeleteItem),
      parts_(0, TPtrArray<TPartData>::DeleteItem),
      meshes_(0, TPtrArray<TMeshNode>::DeleteItem) {}

CarModel::~CarModel() = default;

TTexture* CarModel::AddTexture(std::unique_ptr<TTexture> texture) {
  TTexture* kept = texture.release();
  textures_.Add(kept);
  return kept;
}

TMaterial* CarModel::AddMaterial(const char* name, float r, float g, float b, TTexture* texture,
                                 std::uint32_t flags) {
  auto* material = new TMaterial(name, TVector3(r, g, b), flags);
  material->texture = texture;
  materials_.Add(material);
  return material;
}

void CarModel::AddPart(const PartRules& rules, const char* meshName, const MeshBuilder& mesh,
                       const TVector3& pivot, const std::vector<TVector3>& bolts) {
  auto* part = new TPartData;
  part->id = rules.id;
  part->name = rules.name;
  part->region = rules.region;
  for (std::size_t i = 0; i < rules.attach.size() && i < kMaxPartDependencies; ++i)
    part->attachDeps[i] = rules.attach[i];
  for (std::size_t i = 0; i < rules.remove.size() && i < kMaxPartDependencies; ++i)
    part->removeDeps[i] = rules.remove[i];
  part->mutexBits = rules.mutex;
  part->custom = rules.custom;
  part->amea = rules.amea;
  part->special = rules.special;
  part->costMin = rules.costMin;
  part->costMax = rules.costMax;
  part->inCarView = rules.inCarView;
  part->meshName = meshName;
  MeshBuilder painted = mesh;
  const TVector2 island = painted.PaintIsland();
  // A spinning part turns about its mesh's own z, which must stay the
  // car's.
  TMatrix4 turn = IdentityMatrix();
  if (rules.special != kPartSpecialSpinner)
    turn = ThumbnailTurn(*painted.Build(meshName, pivot)->mesh, ToGameFrame(pivot).x >= 0.0f);
  for (const TVector3& bolt : bolts)
    part->bolts.Add(new TVector3(RotateByMatrix(ToGameFrame(bolt - pivot), turn)));
  part->multiMaterial = mesh.MultiMaterial();
  part->meshIndex = static_cast<int>(meshes_.GetCount());
  std::unique_ptr<TMeshNode> node = painted.Build(meshName, pivot, turn);
  if (island.x > 0 || island.y > 0) islands_.emplace_back(node.get(), island);
  part->meshNode = node.get();
  meshes_.Add(node.release());
  pivots_.push_back(pivot);
  turns_.push_back(turn);
  parts_.Add(part);
}

void CarModel::LayOutPaint() {
  // The game paints into a square of 256 texels and its part brush paints
  // a part's box grown by 16 texels: islands stand further apart than that.
  constexpr int kSide = 256, kGap = 20, kHeight = kSide / 2 - kGap;
  std::vector<std::size_t> order(islands_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return islands_[a].second.y > islands_[b].second.y; });
  std::vector<std::pair<int, int>> origin(islands_.size());
  float density = 64.0f;  // texels per metre
  for (; density > 4.0f; density -= 1.0f) {
    int x = 0, y = 0, rowHeight = 0;
    bool fits = true;
    for (const std::size_t i : order) {
      const int w = static_cast<int>(std::ceil(islands_[i].second.x * density)) + 1;
      const int h = static_cast<int>(std::ceil(islands_[i].second.y * density)) + 1;
      if (x > 0 && x + w > kSide) x = 0, y += rowHeight + kGap, rowHeight = 0;
      if (x + w > kSide || y + h > kHeight) {
        fits = false;
        break;
      }
      origin[i] = {x, y};
      x += w + kGap;
      rowHeight = std::max(rowHeight, h);
    }
    if (fits) break;
  }
  for (std::size_t i = 0; i < islands_.size(); ++i) {
    TMesh& mesh = *islands_[i].first->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      if (polygon.material != NoMaterialMark()) continue;
      for (int c = 0; c < polygon.cornerCount; ++c) {
        TVector2& uv = polygon.uv1[c];
        uv.Set((origin[i].first + 0.5f + uv.x * density) / kSide,
               (origin[i].second + 0.5f + uv.y * density) / kSide);
      }
    }
  }
}

void CarModel::AddMesh(const char* meshName, const MeshBuilder& mesh) {
  meshes_.Add(mesh.Build(meshName, TVector3(0, 0, 0)).release());
  pivots_.emplace_back(0, 0, 0);
  turns_.push_back(IdentityMatrix());
}

void CarModel::AddSpecMesh(const char* meshName, const MeshBuilder& mesh) {
  for (unsigned int j = 0; j < meshes_.GetCount(); ++j) {
    if (std::strcmp(meshes_[j]->name.GetText(), meshName) == 0) {
      // The overlay shares its part's pivot and turn, so the two move as
      // one.
      specMeshes_.emplace_back(static_cast<int>(j), mesh.Build(meshName, pivots_[j], turns_[j]));
      return;
    }
  }
}

void CarModel::AddIgnitionSound(int partId, std::vector<std::uint8_t> wave) {
  sounds_.emplace_back(partId, std::move(wave));
}

bool CarModel::Write(const std::string& path) const {
  TTagWriter writer;
  writer.Open(TString(path.c_str()), CARFILE.GetId());
  writer.BeginChunk(static_cast<std::uint32_t>(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), number_);
  writer.WriteString(CD_NAME.GetId(), name_.c_str());
  writer.WriteInt(CD_MINSKILL.GetId(), minSkill_);
  for (TTexture* texture : textures_) WriteTexture(writer, CD_TEXTURE.GetId(), *texture);
  for (TMaterial* material : materials_) WriteMaterial(writer, CD_MATERIAL.GetId(), *material, textures_);
  for (TPartData* part : parts_) WritePartData(writer, CD_PARTDATA.GetId(), *part, materials_);
  for (unsigned int j = 0; j < meshes_.GetCount(); ++j)
    WriteMesh(writer, CD_AUTOMESH.GetId(), *meshes_[j], static_cast<int>(j), materials_);
  for (const auto& [index, node] : specMeshes_)
    WriteMesh(writer, CD_SPECMESH.GetId(), *node, index, materials_);
  for (const auto& [partId, wave] : sounds_) {
    writer.BeginChunk(static_cast<std::uint32_t>(CD_SOUND_IGNITION.GetId()));
    writer.WriteInt(IS_PARTID.GetId(), partId);
    writer.WriteRaw(IS_WAVFILE.GetId(), wave.data(), wave.size());
    writer.EndChunk();
  }
  writer.EndChunk();
  return writer.Close();
}

}  // namespace sampledata
