/*
 * Creates, paints, saves and loads a car. SetModel binds the car to a model's data and gives it a
 * fresh paint material, whose texture is filled with one random colour. DeletePaint undoes this,
 * first pointing the model's shared meshes away from that material. Load walks a CAR record,
 * rebuilding the parts and taking the saved paint texture; afterwards it flattens that paint to
 * its commonest texel when the paint was laid out for another paint map of the model. The texture
 * list puts the paint texture, when there is one, before the model's textures.
 */
#include "Src/auto.h"

#include <cstring>
#include <unordered_map>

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

// Gives every texel the value most texels hold (of equal counts the one
// that got there first): the colour the car was bought in, or the one most of it was
// sprayed, whatever paint map its spots were laid out for.
void FillWithCommonestTexel(TTexture& texture) {
  // Only 1 to 4 bytes per pixel fit the 32-bit key; any other size, or an empty texture, is left
  // as it is.
  const int bytes = texture.BytesPerPixel();
  if (bytes <= 0 || bytes > 4 || texture.Width() <= 0 || texture.Height() <= 0) return;
  const auto valueAt = [&](const std::uint8_t* pixel) {
    std::uint32_t value = 0;
    // Only the pixel's own bytes are copied into the zeroed value, so pixels compare by their raw
    // bytes.
    std::memcpy(&value, pixel, static_cast<std::size_t>(bytes));
    return value;
  };
  std::unordered_map<std::uint32_t, int> counts;
  std::uint32_t commonest = 0;
  int most = 0;
  for (int y = 0; y < texture.Height(); ++y) {
    const std::uint8_t* pixel = texture.Row(y);
    for (int x = 0; x < texture.Width(); ++x, pixel += bytes) {
      const std::uint32_t value = valueAt(pixel);
      const int count = ++counts[value];
      // Strictly greater keeps the first value to reach a count: for the row A A B B, A reaches 2
      // first, and B's later 2 does not replace it.
      if (count > most) most = count, commonest = value;
    }
  }
  for (int y = 0; y < texture.Height(); ++y) {
    std::uint8_t* pixel = texture.Row(y);
    for (int x = 0; x < texture.Width(); ++x, pixel += bytes)
      std::memcpy(pixel, &commonest, static_cast<std::size_t>(bytes));
  }
}

}  // namespace

TAuto::TAuto(int modelNumber) { SetModel(modelNumber); }

TAuto::TAuto() = default;

TAuto::~TAuto() {
  // The car deletes its own parts; afterwards the workshop, if there is one, is told to forget its
  // air ratchet's parts.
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
  // The texture list is cleared before the paint texture is deleted, so the list never holds a
  // pointer to the deleted texture.
  textures.Clear();
  delete paintMaterial->texture;
  delete paintMaterial;
  paintMaterial = nullptr;
}

void TAuto::SetModel(int modelNumber) {
  TAutoData* found = FindAutoData(modelNumber, true);
  // An unknown model is logged as fatal and leaves the car's model, paint and figures as they
  // were.
  if (!found) {
    FatalLog->Begin("Src\\auto", __LINE__)
        .Append("Couldn't find Auto with ModelNumber == ")
        .Append(modelNumber)
        .End();
    return;
  }
  // The old paint is removed while the old model is still set, so it is the old model's meshes
  // that get unmarked.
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
  // One random colour is painted into every texel of the 256 by 256 texture.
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
  // The margin is cached on the model and rebuilt whenever the paint texture's size differs from
  // the size it was built for; with no paint texture, it is built for 0 by 0.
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
  bool paintRead = false, haveLayout = false;
  std::int32_t layout = 0;
  // WalkCar hands over the model number, each part record and every other child; each part record
  // becomes a new part bound to it.
  WalkCar(
      reader, [this](int modelNumber) { SetModel(modelNumber); },
      [this](const TPartRecord& record) {
        auto part = new TPart;
        part->Bind(record);
        parts.Add(part);
      },
      [&](TTagReader& child) {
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
          // A paint chunk that does not read leaves only this child, keeping the paint that
          // SetModel made.
          if (!paint) return;
          if (VideoSystem) paint->Convert(VideoSystem->GetPixelFormat());
          textures.Clear();
          delete paintMaterial->texture;
          paintMaterial->texture = paint.release();
          BuildTextureList();
          paintRead = true;
        } else if (key == CAR_PAINTLAYOUT.GetId()) {
          haveLayout = child.ReadInt(layout);
        }
      });
  // The paint is checked only when both the texture and its layout were read; if either is
  // missing, the paint stays as it was read or made.
  if (paintRead && haveLayout) KeepPaintInItsLayout(static_cast<std::uint32_t>(layout));
}

void TAuto::KeepPaintInItsLayout(std::uint32_t layout) {
  if (model->LaysOutPaintFor(layout)) return;
  // Spots laid out for another paint map would land elsewhere on the car.
  FillWithCommonestTexel(*GetPaintTexture());
  if (InfoLog)
    InfoLog->Begin("Src\\auto", __LINE__)
        .Append("Car ")
        .Append(careerNumber)
        .Append(" (")
        .Append(model->name)
        .Append("): its paint was laid out for another paint map of the model")
        .Append("; it is shown in its own colour")
        .End();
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
  // The layout is written alongside the paint so that Load can tell which paint map the texels
  // were laid out for; with no model it is written as 0.
  if (TTexture* paint = GetPaintTexture()) {
    WriteTexture(writer, CAR_PAINTONTEX.GetId(), *paint);
    writer.WriteInt(CAR_PAINTLAYOUT.GetId(), static_cast<std::int32_t>(model ? model->paintLayout : 0));
  }
  writer.EndChunk();
}
