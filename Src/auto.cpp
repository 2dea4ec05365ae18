#include "Src/auto.h"

#include "Src/autoworkshop.h"
#include "Src/globauto.h"
#include "Src/mechwalk.h"
#include "Src/paintcolors.h"
#include "Src/texelpaint.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "base/random.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/records.h"
#include "engine/texture.h"

TAutoWorkshop* AutoWorkshop = nullptr;

namespace {

constexpr int kPaintTextureSide = 256;
constexpr int kPaintTexturePixelType = 16;
// Unlit in the software device.
constexpr std::uint32_t kMaterialSoftwareUnlit = 0x800;

}  // namespace

TAuto::TAuto(int modelNumber) { SetModel(modelNumber); }

TAuto::TAuto() = default;

TAuto::~TAuto() {
  for (TPart*& part : parts) {
    delete part;
    part = nullptr;
  }
  parts.Clear();
  DeletePaint();
  if (AutoWorkshop) AutoWorkshop->ForgetRatchetParts();
}

void TAuto::DeletePaint() {
  if (!paintMaterial) return;
  // The model's meshes outlive the car: nothing may keep pointing at its
  // paint, on the fixed pieces nor on the parts' paintable polygons.
  if (model) {
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh) continue;
      TMesh& mesh = *node->mesh;
      for (int p = 0; p < mesh.polygonCount; ++p) {
        if (mesh.polygons[p].material == paintMaterial) mesh.polygons[p].material = NoMaterialMark();
      }
    }
  }
  textures.Clear();
  delete paintMaterial->texture;
  delete paintMaterial;
  paintMaterial = nullptr;
}

void TAuto::SetModel(int modelNumber) {
  TAutoData* found = FindAutoData(modelNumber, true);
  if (!found) {
    FatalLog->Begin("Src\\auto", __LINE__)
        .Append("Couldn't find Auto with ModelNumber == ")
        .Append(modelNumber)
        .End();
    return;
  }
  DeletePaint();
  model = found;
  finished = false;
  repairTime = 0;
  repairCost = 0.0f;
  purchaseCost = 0.0f;
  running = false;
  falseStart = false;
  MakePaint();
  BuildTextureList();
}

void TAuto::MakePaint() {
  TString name;
  name.Format("PaintOnTex%i", static_cast<int>(RandomFloat(99999.0f)));
  auto texture =
      new TTexture(name.GetText(), kPaintTextureSide, kPaintTextureSide, kPaintTexturePixelType, 0);
  paintMaterial = new TMaterial;
  paintMaterial->SetShadeColor(2);
  paintMaterial->SetShadeAlpha(0);
  paintMaterial->flags |= kMaterialTwoSided;
  if (SoftwareMode) paintMaterial->flags |= kMaterialSoftwareUnlit;
  paintMaterial->texture = texture;
  const TVector3 colour = RandomPaintColor();
  for (int y = 0; y < texture->Height(); ++y) {
    for (int x = 0; x < texture->Width(); ++x) PaintPixel(texture, colour, x, y);
  }
}

TTexture* TAuto::GetPaintTexture() const { return paintMaterial ? paintMaterial->texture : nullptr; }

const TPaintMargin& TAuto::PaintMargin() const {
  TPaintMargin& margin = model->paintMargin;
  const TTexture* texture = GetPaintTexture();
  const int width = texture ? texture->Width() : 0;
  const int height = texture ? texture->Height() : 0;
  if (!margin.BuiltFor(width, height)) margin.Build(model->mainMeshes, width, height);
  return margin;
}

void TAuto::BuildTextureList() {
  textures.Clear();
  if (TTexture* paint = GetPaintTexture()) textures.Add(paint);
  if (!model) return;
  for (TTexture* texture : model->textures) {
    if (texture) textures.Add(texture);
  }
}

void TAuto::Load(TTagReader& reader) {
  // The model must be known before parts and paint can be bound.
  WalkCar(
      reader, [this](int modelNumber) { SetModel(modelNumber); },
      [this](const TPartRecord& record) {
        auto part = new TPart;
        part->Bind(record.modelNumber, record.partId, record.condition, record.wiggle);
        parts.Add(part);
      },
      [this](TTagReader& child) {
        const int key = child.GetChunkId();
        std::int32_t value = 0;
        if (key == CAR_ISTOP.GetId()) {
          if (child.ReadInt(value)) finished = value != 0;
        } else if (key == CAR_REPAIRTIME.GetId()) {
          if (child.ReadInt(value)) repairTime = value;
        } else if (key == CAR_REPAIRCOST.GetId()) {
          child.ReadFloat(repairCost);
        } else if (key == CAR_PURCHASECOST.GetId()) {
          child.ReadFloat(purchaseCost);
        } else if (key == CAR_CAREERNUM.GetId()) {
          if (child.ReadInt(value)) careerNumber = value;
        } else if (key == CAR_PAINTONTEX.GetId()) {
          std::unique_ptr<TTexture> paint = ReadTexture(child);
          if (!paint) return;
          if (VideoSystem) paint->Convert(VideoSystem->GetPixelFormat());
          textures.Clear();
          delete paintMaterial->texture;
          paintMaterial->texture = paint.release();
          BuildTextureList();
        }
      });
}

void TAuto::Save(int chunkId, TTagWriter& writer) {
  writer.BeginChunk(static_cast<std::uint32_t>(chunkId) | TagTypeRaw);
  writer.WriteInt(CAR_ID.GetId(), model ? model->modelNumber : 0);
  writer.WriteInt(CAR_ISTOP.GetId(), finished ? 1 : 0);
  writer.WriteInt(CAR_REPAIRTIME.GetId(), repairTime);
  writer.WriteFloat(CAR_REPAIRCOST.GetId(), repairCost);
  writer.WriteFloat(CAR_PURCHASECOST.GetId(), purchaseCost);
  writer.WriteInt(CAR_CAREERNUM.GetId(), careerNumber);
  for (TPart* part : parts) {
    if (part) part->Save(CAR_PART.GetId(), writer);
  }
  if (TTexture* paint = GetPaintTexture()) WriteTexture(writer, CAR_PAINTONTEX.GetId(), *paint);
  writer.EndChunk();
}
