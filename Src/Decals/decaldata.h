#pragma once
// A decal type: a sticker the mechanic buys in the catalog, several copies
// per purchase, and puts on a car with the spray can. Decal types come from
// decal pack files (".dpk"; see globdecal.h), one DECALDATA record each.

#include <memory>

#include "base/tstring.h"

class TKitImage;
class TTagReader;

class TDecalData {
 public:
  // How recolouring works (TDecalImage::Recolor).
  enum { NoRecolor = 0, Tint = 1, NearWhite = 2 };

  TDecalData();
  ~TDecalData();
  TDecalData(const TDecalData&) = delete;
  TDecalData& operator=(const TDecalData&) = delete;

  // Reads the children of the current DECALDATA chunk.
  void Load(TTagReader& reader);
  // A type without a picture that could be read is damaged: it is neither
  // sold nor stamped.
  bool HasPicture() const;

  int id = 0;
  TString name{"Unnamed"};
  int colorType = NoRecolor;
  int copiesPerPurchase = 5;
  // Dollars per purchase.
  float cost = 10.0f;
  // Null when the record held no picture that could be read.
  std::unique_ptr<TKitImage> image;
};
