#pragma once
// One cell of a decal grid: a 48 x 48 thumbnail of a decal type over a
// 24-pixel label with its name, and, for an owned decal, the copies left.

#include <memory>

#include "Src/button.h"

class TDecal;
class TDecalData;
class TKitImage;
class TTextArea;

class TDecalButton : public TButton {
 public:
  static constexpr int kWidth = 48;
  static constexpr int kHeight = 72;
  static constexpr int kThumbSize = 48;
  // The label reaches this far into the gaps on either side, so that a name
  // of one long word is not broken between letters.
  static constexpr int kLabelOverhang = 4;
  // The copies left are drawn into the thumbnail's top left corner, no
  // wider than this.
  static constexpr int kCountWidth = kThumbSize / 2;

  TDecalButton();
  ~TDecalButton() override;

  // The label area follows: the 24-pixel strip under the thumbnail.
  void SetRect(const TRect& newRect);
  // Clears the decal; the thumbnail is rebuilt from the type's picture
  // (none without a type).
  void SetDecalData(TDecalData* newDecalData);
  // The decal's type, and the decal kept for its copy count.
  void SetDecal(TDecal* newDecal);
  // Into the front buffer: the name, the copies left and the thumbnail.
  void Draw();

  TDecal* decal = nullptr;
  TDecalData* decalData = nullptr;
  std::unique_ptr<TKitImage> thumbnail;
  void* reserved = nullptr;
  std::unique_ptr<TTextArea> labelArea;
};
