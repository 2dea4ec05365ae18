/*
 * Assembles one car in memory and writes it as a single tagged file. Textures, materials, parts
 * and meshes live in owning pointer arrays. pivots_ and turns_ grow in step with meshes_, one
 * entry per main mesh, so AddSpecMesh can give an overlay the pivot and turn of the main mesh it
 * finds by name. Each main mesh with paint faces is also queued in painted_ for LayOutPaint, which
 * needs every mesh to be added first. Write then emits the header values, textures, materials,
 * parts, main meshes, overlays and sounds, in that order.
 */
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
  // release moves ownership out of the unique_ptr and into textures_; the caller keeps only a raw
  // pointer.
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
  // Dependency lists longer than kMaxPartDependencies are cut short without notice.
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
  // A spinning part turns about its mesh's own z, which must stay the
  // car's.
  TMatrix4 turn = IdentityMatrix();
  // For any part that does not spin, a throwaway build with no turn is measured for its thumbnail
  // turn. The flag is true for a pivot on the game's +x, the car's left: building x -0.5 becomes
  // 50 after ToGameFrame negates it.
  if (rules.special != kPartSpecialSpinner)
    turn = ThumbnailTurn(*mesh.Build(meshName, pivot)->mesh, ToGameFrame(pivot).x >= 0.0f);
  // A bolt is made relative to the pivot in the building frame, then scaled and turned like the
  // vertices. Bolt (0.5, 0, -1) with pivot (0.5, 0, -1.2) gives (0, 0, 0.2), which becomes (0, 0,
  // 20) before the turn.
  for (const TVector3& bolt : bolts)
    part->bolts.Add(new TVector3(RotateByMatrix(ToGameFrame(bolt - pivot), turn)));
  part->multiMaterial = mesh.MultiMaterial();
  // The index is read before the node is added, so it is the slot the node takes in meshes_; the
  // pushes to pivots_ and turns_ below keep that index valid for them too.
  part->meshIndex = static_cast<int>(meshes_.GetCount());
  std::unique_ptr<TMeshNode> node = mesh.Build(meshName, pivot, turn);
  AddPaintedMesh(node.get(), mesh);
  // The part keeps a raw pointer; meshes_ owns the node.
  part->meshNode = node.get();
  meshes_.Add(node.release());
  pivots_.push_back(pivot);
  turns_.push_back(turn);
  parts_.Add(part);
}

void CarModel::AddPaintedMesh(TMeshNode* node, const MeshBuilder& mesh) {
  PaintCharts charts = mesh.UnfoldedPaint();
  // Meshes without paint faces stay out of the paint layout.
  if (!charts.pieces.empty()) painted_.push_back({node, std::move(charts)});
}

// The atlas returns the density it chose; zero or less means the paint faces did not fit.
bool CarModel::LayOutPaint() { return LayOutPaintAtlas(painted_, kPaintTextureSide) > 0.0f; }

void CarModel::AddMesh(const char* meshName, const MeshBuilder& mesh) {
  // Fixed pieces keep the origin as pivot and no turn, so their vertices keep their car positions.
  std::unique_ptr<TMeshNode> node = mesh.Build(meshName, TVector3(0, 0, 0));
  AddPaintedMesh(node.get(), mesh);
  meshes_.Add(node.release());
  pivots_.emplace_back(0, 0, 0);
  turns_.push_back(IdentityMatrix());
}

void CarModel::AddSpecMesh(const char* meshName, const MeshBuilder& mesh) {
  // The first main mesh of that name wins; when none matches, the overlay is dropped. Overlays
  // never enter painted_.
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
  // Every record nests in this one chunk, which is closed just before Close.
  writer.BeginChunk(static_cast<std::uint32_t>(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), number_);
  writer.WriteString(CD_NAME.GetId(), name_.c_str());
  writer.WriteInt(CD_MINSKILL.GetId(), minSkill_);
  // Textures go first and materials next, because the material and mesh writers are given
  // textures_ and materials_ to refer into.
  for (TTexture* texture : textures_) WriteTexture(writer, CD_TEXTURE.GetId(), *texture);
  for (TMaterial* material : materials_) WriteMaterial(writer, CD_MATERIAL.GetId(), *material, textures_);
  for (TPartData* part : parts_) WritePartData(writer, CD_PARTDATA.GetId(), *part, materials_);
  for (unsigned int j = 0; j < meshes_.GetCount(); ++j)
    WriteMesh(writer, CD_AUTOMESH.GetId(), *meshes_[j], static_cast<int>(j), materials_);
  for (const auto& [index, node] : specMeshes_)
    WriteMesh(writer, CD_SPECMESH.GetId(), *node, index, materials_);
  // Each sound is a chunk of its own that holds the part type and the raw wave bytes.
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
