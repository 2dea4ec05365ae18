#pragma once
// A grid of part buttons that pages through more parts, or part types, than
// it has buttons. It draws its 3D thumbnails when its owner asks, inside the
// owner's device frame.

#include <memory>

#include "Src/container.h"
#include "Src/partbutton.h"
#include "base/ptrarray.h"
#include "engine/vector.h"

class TBlitFont;
class TTextArea;

enum : unsigned char {
  kPartListParts = 0,
  kPartListPartTypes = 1,
};

// Bits of TPartList::GetPageFlags.
enum : int {
  kPageFlagNext = 1,
  kPageFlagPrevious = 2,
};

class TPartList : public TPanel {
 public:
  TPartList();
  ~TPartList() override;

  // One grid of columns x rows cells in rect, gap pixels apart.
  void Layout(const TRect& area, int aColumns, int aRows, int gap, TButtonCallback click,
              TButtonCallback press);
  // Two grids side by side, paged as one spread: the left page's buttons
  // come first.
  void LayoutSpread(const TRect& left, const TRect& right, int aColumns, int aRows, int gap,
                    TButtonCallback click, TButtonCallback press);

  // Shows page + 1 in area after every fill.
  void ShowPageNumber(const TRect& area);

  void Clear();
  void AddPart(TPart* part);
  void AddPartType(TPartData* partType);
  // Recounts the pages, keeps the page within them and fills it.
  void Refill();
  void FillPage();
  bool NextPage();
  bool PrevPage();
  // kPageFlag... bits.
  int GetPageFlags() const;

  void HighlightPartType(int partTypeId);
  void ClearHighlights();

  // The dirty flag counts redraws, one per screen buffer: true sets 2, false
  // takes one off.
  void SetDirty(bool isDirty) override;
  virtual bool IsDirty() const;
  // Delivered only while the pointer is over the list: notes it. The owner
  // clears the note once the pointer has left.
  void OnFrame(TPoint point) override;

  // Inside a device frame: every thumbnail, caption and condition mark into
  // the back buffer.
  void Draw();
  // Part-type mode: the picture over its name, which lies on a band of its
  // own so that it never covers the picture, and a line round the part so
  // that it stands out from the ground whatever its colours.
  void DrawPartType(TPartButton* button);
  // The band at the bottom of the cell that holds the name's lines.
  TRect CaptionBand(const TRect& cell, const TString& name) const;
  void DrawConditionCorner(TPartButton* button);
  void DrawHighlightFrame(TPartButton* button);

  int ItemCount() const;

  TPtrArray<TPartButton> buttons{0, TPtrArray<TPartButton>::DeleteItem};
  TPtrArray<TPart> parts;
  TPtrArray<TPartData> partTypes;
  unsigned char mode = kPartListParts;
  TVector3 background{0.0f, 0.0f, 0.0f};
  // Part-type mode: the ground of the names' band (that of their font's
  // glyphs) and the line round each part.
  TVector3 captionGround{0.0f, 0.0f, 0.0f};
  TVector3 outline{0.0f, 0.0f, 0.0f};
  int columns = 0;
  int rows = 0;
  int page = 0;
  int lastPage = 0;
  unsigned char showPageNumber = 0;
  std::unique_ptr<TTextArea> pageNumberArea;
  unsigned char pointerInside = 0;
  int redrawCount = 0;
};

// A pixel of rect in a camera space centred on it: (x - centre x,
// -(y - centre y), centre y * scale).
TVector3 RectPointToCameraSpace(const TRect& rect, float scale, int x, int y);
