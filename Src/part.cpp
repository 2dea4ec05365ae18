/*
 * Binds a part to its model's part type and derives money figures and mesh materials from that
 * type's cost range, the part's condition and its value wiggle. A bind, through the constructor,
 * Bind or Load, must come before the value methods, which read partData without a check. The mesh
 * node and multimaterial are the type's own, so materials applied through one part change the mesh
 * that every part of that type draws.
 */
#include "Src/part.h"

#include <algorithm>

#include "Src/auto.h"
#include "Src/condmaterial.h"
#include "Src/globauto.h"
#include "Src/mechwalk.h"
#include "Src/paintmargin.h"
#include "base/debugger.h"
#include "base/random.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/meshnode.h"
#include "engine/texture.h"

TPart::TPart(int modelNumber, int partId, int aCondition) {
  Bind(modelNumber, partId, aCondition, RandomFloat(0.2f) - 0.1f);
}

void TPart::Bind(int modelNumber, int partId, int aCondition, float wiggle) {
  // The true argument has FindAutoData load the model when it is not yet in memory; a missing
  // model is logged as fatal and the part stays unbound.
  TAutoData* model = FindAutoData(modelNumber, true);
  if (!model) {
    FatalLog->Begin("Src\\part", __LINE__)
        .Append("Couldn't find Auto with ModelNumber == ")
        .Append(modelNumber)
        .End();
    return;
  }
  partData = model->FindPartData(partId);
  // An unknown part id leaves partData null and the other fields as they were.
  if (!partData) return;
  // Always-perfect types ignore the given condition; others are clamped, so 5 becomes 3 and -1
  // becomes 0.
  condition = partData->special == kPartSpecialAlwaysPerfect
                  ? kConditionPerfect
                  : std::clamp(aCondition, int{kConditionBroken}, int{kConditionPerfect});
  valueWiggle = wiggle;
  meshNode = partData->meshNode;
  multiMaterial = partData->multiMaterial.get();
}

float TPart::GetValue() const {
  if (condition == kConditionBroken) return 0.0f;
  const float min = partData->costMin;
  const float max = partData->costMax;
  // Example: min 100, max 400, wiggle 0 and condition 2 give 100 + 300 * 2/3 = 300; only negative
  // results are cut, so a positive wiggle can lift a value above max.
  const float value = min + (1.0f + valueWiggle) * (max - min) * (static_cast<float>(condition) / 3.0f);
  return value < 0.0f ? 0.0f : value;
}

float TPart::GetScrapValue() const {
  const float min = partData->costMin;
  const float max = partData->costMax;
  const float scrapTop = min + (max - min) * static_cast<float>(0.6666666666666666);
  // Like GetValue but toward a top two thirds up the range, and a broken part keeps min: min 100,
  // max 400 and condition 2 give 100 + 200 * 2/3 = 233.3.
  const float value = min + (1.0f + valueWiggle) * (scrapTop - min) * (static_cast<float>(condition) / 3.0f);
  return value < 0.0f ? 0.0f : value;
}

float TPart::GetRepairCost() const {
  // Half the gap to costMax: a value of 300 under a max of 400 costs 50.
  const float cost = (partData->costMax - GetValue()) * 0.5f;
  return cost < 0.0f ? 0.0f : cost;
}

void TPart::ApplyConditionMaterials() {
  if (!meshNode || !meshNode->mesh) return;
  TMesh& mesh = *meshNode->mesh;
  if (condition < kConditionPerfect) {
    TMaterial* look = &GetConditionMaterial(condition)->partMaterial;
    for (int p = 0; p < mesh.polygonCount; ++p) mesh.polygons[p].material = look;
    return;
  }
  // Without a multimaterial, a perfect part's polygons keep whatever materials they already hold.
  if (!multiMaterial || multiMaterial->materials.GetCount() == 0) return;
  // Material i covers the polygons up to the running count in switch list
  // entry i; the last material keeps the rest.
  const unsigned int last = multiMaterial->materials.GetCount() - 1;
  const std::vector<int>& switches = multiMaterial->switchList;
  unsigned int i = 0;
  for (int p = 0; p < mesh.polygonCount; ++p) {
    mesh.polygons[p].material = multiMaterial->materials[i];
    // Example: switch list {4, 10} with three materials gives polygons 0-3 material 0, 4-9
    // material 1 and the rest material 2; the i < last test holds the index on the last material.
    if (i < last && i < switches.size() && switches[i] == p + 1) ++i;
  }
}

void TPart::ApplyMaterials(const TAuto& car) {
  ApplyConditionMaterials();
  // Paint goes on after the condition materials so it overrides the multimaterial on paintable
  // polygons; parts below perfect show no paint.
  if (condition != kConditionPerfect || !partData) return;
  for (TPolygon* polygon : partData->paintablePolygons) {
    if (polygon) polygon->material = car.paintMaterial;
  }
}

void TPart::ApplyRandomPaint(TAuto& car) {
  ApplyConditionMaterials();
  const TVector3 colour(RandomFloat(0.99f), RandomFloat(0.99f), RandomFloat(0.99f));
  if (partData && car.model) {
    // The texels the device shows on each triangle, with the margins beyond
    // them, so no edge keeps an earlier colour.
    TTexture* paint = car.GetPaintTexture();
    const TPaintMargin& margin = car.PaintMargin();
    for (TPolygon* polygon : partData->paintablePolygons)
      if (polygon) margin.PaintPolygon(paint, *polygon, colour);
  }
  // The paint lands in the car's texture whatever the condition, but ApplyMaterials shows it only
  // on a perfect part.
  ApplyMaterials(car);
}

void TPart::Bind(const TPartRecord& record) {
  Bind(record.modelNumber, record.partId, record.condition, record.wiggle);
}

void TPart::Load(TTagReader& reader) { Bind(ReadPartRecord(reader)); }

void TPart::Save(int chunkId, TTagWriter& writer) {
  writer.BeginChunk(static_cast<std::uint32_t>(chunkId) | TagTypeRaw);
  writer.WriteInt(PART_ID.GetId(), partData ? partData->id : 0);
  writer.WriteInt(PART_AUTOID.GetId(), partData ? partData->modelNumber : 0);
  writer.WriteInt(PART_CONDITION.GetId(), condition);
  writer.WriteFloat(PART_VALUEWIGGLE.GetId(), valueWiggle);
  writer.EndChunk();
}

int FindPartInList(const TPtrArray<TPart>& list, const TPart* part) {
  if (!part) return -1;
  for (unsigned int i = 0; i < list.GetCount(); ++i) {
    if (list[i] == part) return static_cast<int>(i);
  }
  return -1;
}

bool TakePartFromList(TPtrArray<TPart>& list, const TPart* part) {
  const int at = FindPartInList(list, part);
  if (at < 0) return false;
  const unsigned int count = list.GetCount();
  // Example: taking B from [A, B, C] shifts C into slot 1, nulls slot 2 and shrinks the list to
  // [A, C]; only the first match is taken.
  for (unsigned int i = static_cast<unsigned int>(at); i + 1 < count; ++i) list[i] = list[i + 1];
  list[count - 1] = nullptr;
  list.SetSize(count - 1);
  return true;
}
