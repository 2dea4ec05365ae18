// Showing a car: visibility, condition looks and paint on its model's shared
// meshes.
#include "Src/auto.h"
#include "Src/autoworkshop.h"
#include "Src/videosys.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"

namespace {

// The first character of the fixed pieces each region shows, by region.
constexpr char kRegionPrefix[4] = {'0', '#', '$', '^'};

// A TString copy of the node's name, for Left and indexing.
TString MeshName(const TMeshNode* node) { return TString(node->name.GetText()); }

// Null for an index outside the array, so a part type with no matching spec mesh just shows
// nothing there.
TMeshNode* MeshAt(const TPtrArray<TMeshNode>& meshes, int index) {
  if (index < 0 || static_cast<unsigned int>(index) >= meshes.GetCount()) return nullptr;
  return meshes[static_cast<unsigned int>(index)];
}

// Writes the paint into the model's own mesh polygons, so the last car painted decides what any
// car shown with this model looks like.
void PaintRepaintable(TMeshNode* node, TMaterial* paint) {
  if (!node->mesh) return;
  TMesh& mesh = *node->mesh;
  for (int p = 0; p < mesh.polygonCount; ++p) {
    if (IsRepaintableMaterial(mesh.polygons[p].material)) mesh.polygons[p].material = paint;
  }
}

}  // namespace

// Textures are uploaded before the repaint; only main meshes whose names begin "$0" take the
// paint.
void TAuto::ApplyPaint() {
  if (VideoSystem) textures.UploadAll(VideoSystem->GetDevice());
  for (TMeshNode* node : model->mainMeshes) {
    if (node && MeshName(node).Left(2) == "$0") PaintRepaintable(node, paintMaterial);
  }
}

// Everything is hidden first, so only the meshes of the chosen region stay visible.
void TAuto::ShowRegion(int region, bool detail) {
  for (TMeshNode* node : model->mainMeshes) {
    if (node) node->Hide();
  }
  for (TMeshNode* node : model->specMeshes) {
    if (node) node->Hide();
  }
  ShowRegionMeshes(region, detail);
}

void TAuto::ShowForWorkshop() { ShowRegion(AutoWorkshop ? AutoWorkshop->GetCurrentRegion() : 0, true); }

// Region filtering of parts needs the workshop; region 0 shows only types marked inCarView. Fixed
// pieces have '0' as their second character. In region 1 only those starting with '#' show, and a
// region outside 0..3 shows none of them. A spec mesh shows with detail, and for a part only when
// its condition is perfect.
void TAuto::ShowRegionMeshes(int region, bool detail) {
  for (TPart* part : parts) {
    if (!part || !part->partData) continue;
    const TPartData& type = *part->partData;
    if (region != 0 && AutoWorkshop && type.region != region) continue;
    if (region == 0 && !type.inCarView) continue;
    if (!type.meshNode) continue;
    part->ApplyMaterials(*this);
    if (TMeshNode* node = MeshAt(model->mainMeshes, type.meshIndex)) node->Show();
    if (detail && part->condition == kConditionPerfect) {
      if (TMeshNode* plan = MeshAt(model->specMeshes, type.meshIndex)) plan->Show();
    }
  }
  const bool knownRegion = region >= 0 && region < 4;
  for (unsigned int j = 0; j < model->mainMeshes.GetCount(); ++j) {
    TMeshNode* node = model->mainMeshes[j];
    if (!node) continue;
    const TString name = MeshName(node);
    if (name.GetLength() < 2 || name[1] != '0') continue;
    if (region != 0 && (!knownRegion || name[0] != kRegionPrefix[region])) continue;
    node->Show();
    if (detail) {
      if (TMeshNode* plan = MeshAt(model->specMeshes, static_cast<int>(j))) plan->Show();
    }
    PaintRepaintable(node, paintMaterial);
  }
}
