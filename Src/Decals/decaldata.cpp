#include "Src/Decals/decaldata.h"

#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "engine/records.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr const char* kSource = "Src\\Decals\\decaldata";

int Id(const TTagKey& key) { return key.GetId(); }

}  // namespace

TDecalData::TDecalData() = default;

TDecalData::~TDecalData() = default;

bool TDecalData::HasPicture() const { return image && image->IsOk(); }

void TDecalData::Load(TTagReader& reader) {
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == Id(DD_ID)) {
      reader.ReadInt(id);
      reader.Skip();
    } else if (key == Id(DD_NAME)) {
      reader.ReadString(name);
      reader.Skip();
    } else if (key == Id(DD_COLORTYPE)) {
      reader.ReadInt(colorType);
      reader.Skip();
    } else if (key == Id(DD_NUMPERBUY)) {
      reader.ReadInt(copiesPerPurchase);
      reader.Skip();
    } else if (key == Id(DD_COST)) {
      reader.ReadFloat(cost);
      reader.Skip();
    } else if (key == Id(DD_IMAGE) && reader.HasChildren()) {
      // A picture the record refuses leaves none: a blank stand-in would be
      // sold and stamped as if it were the decal.
      auto picture = std::make_unique<TKitImage>();
      image.reset();
      if (ReadBitmapInto(reader, *picture)) image = std::move(picture);
    } else {
      reader.Skip();
    }
  }
  // A purchase must give at least one copy, and never pay the mechanic.
  if (copiesPerPurchase < 1 || !(cost >= 0.0f)) {
    if (InfoLog) {
      InfoLog->Begin(kSource, __LINE__)
          .Append("DecalData ")
          .Append(id)
          .Append(": ")
          .Append(copiesPerPurchase)
          .Append(" copies for ")
          .Append(cost)
          .Append(" taken as at least 1 copy for at least 0")
          .End();
    }
    if (copiesPerPurchase < 1) copiesPerPurchase = 1;
    if (!(cost >= 0.0f)) cost = 0.0f;
  }
}
