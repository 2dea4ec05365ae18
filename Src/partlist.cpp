/*
 * Pages a grid of part buttons over either a list of parts or a list of part types, whichever was
 * added to last. Layout builds the buttons, Refill works out the last page and fills the buttons
 * from the current page, and NextPage and PrevPage move between pages. Draw renders parts in one
 * pass over the list's viewport and then lays an orthographic overlay of condition corners and
 * highlight frames on them; part types are drawn cell by cell, each with a cleared picture, an
 * outline and a caption band. SetDirty keeps the list marked for two rounds after a change.
 */
#include "Src/partlist.h"

#include <algorithm>

#include "Src/blitfont.h"
#include "Src/condmaterial.h"
#include "Src/eventdispatcher.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/shapeoutline.h"
#include "Src/textarea.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/renderdevice.h"
#include "platform/kit/kitimage.h"

namespace {

// 1 / tan(pi/8): a bounding sphere at the thumbnail distance fills the view.
constexpr float kThumbnailFocal = 2.4142134f;
constexpr float kNear = 0.1f;
constexpr float kFar = 3000.0f;
constexpr float kOverlayFar = 500.0f;
constexpr float kCornerDepth = 100.0f;
constexpr float kFrameDepth = 10.0f;
const TVector3 kThumbnailAmbient(0.35f, 0.35f, 0.35f);
const TVector3 kOverlayAmbient(0.9f, 0.9f, 0.9f);
// A part type's name takes at most this many lines under its picture; the
// rest of a longer name is cut.
constexpr int kCaptionLines = 2;
constexpr std::uint32_t kLockBackBuffer = 2;
constexpr std::uint32_t kClearColour = 1;

// Starts a fatal log entry tagged with the given line.
TDebugger& Fatal(int line) { return FatalLog->Begin("Src\\partlist", line); }

bool ShowsDrawablePartType(const TPartButton* button) {
  const TPartData* type = button->partData;
  return type && type->meshNode && type->meshNode->mesh;
}

// DrawThumbnail dereferences the type's mesh without a check, so these tests must pass before it
// is called.
bool ShowsDrawablePart(const TPartButton* button) {
  const TPart* part = button->part;
  return part && part->meshNode && part->partData && part->partData->meshNode &&
         part->partData->meshNode->mesh;
}

TDeviceVertex OverlayVertex(float x, float y, float z, const TVector3& colour) {
  TDeviceVertex v{};
  v.x = x;
  v.y = y;
  v.z = z;
  // Faces the camera down -z, fully opaque and without texture coordinates.
  v.nz = -1.0f;
  v.r = colour.x;
  v.g = colour.y;
  v.b = colour.z;
  v.a = 1.0f;
  return v;
}

}  // namespace

TPartList::TPartList() = default;

TPartList::~TPartList() {
  // The children are the buttons, which the button list deletes.
  children.Clear();
}

void TPartList::Layout(const TRect& area, int aColumns, int aRows, int gap, TButtonCallback click,
                       TButtonCallback press) {
  rect = area;
  columns = aColumns;
  rows = aRows;
  const int width = area.Width();
  const int height = area.Height();
  // Example: width 300, gap 10 and three columns give (300 - 40) / 3 = 86-pixel cells.
  const int cellWidth =
      static_cast<int>(static_cast<float>(width - gap * (columns + 1)) / static_cast<float>(columns));
  const int cellHeight =
      static_cast<int>(static_cast<float>(height - gap * (rows + 1)) / static_cast<float>(rows));
  int x = area.left + gap;
  int y = area.top + gap;
  for (int i = 0; i < columns * rows; ++i) {
    auto* button = new TPartButton(this);
    buttons.SetAt(button, static_cast<unsigned int>(i));
    button->rect = TRect(x, y, x + cellWidth, y + cellHeight);
    button->clickCallback = click;
    button->pressCallback = press;
    children.Add(button);
    // The row wraps by width, not by column count: with left 0, cells start at 10 and 106, then
    // 202 + 96 = 298 is not below 300 - 10 - 86 = 204, so the next cell starts a new row.
    if (x + gap + cellWidth - area.left < width - gap - cellWidth) {
      x += gap + cellWidth;
    } else {
      x = area.left + gap;
      y += gap + cellHeight;
    }
  }
}

void TPartList::LayoutSpread(const TRect& left, const TRect& right, int aColumns, int aRows, int gap,
                             TButtonCallback click, TButtonCallback press) {
  Layout(right, aColumns, aRows, gap, click, press);
  Layout(left, aColumns, aRows, gap, click, press);
  // Doubling the rows makes a page count the cells of both halves, and the rect becomes the box
  // around both.
  rows = aRows * 2;
  rect = TRect(std::min(left.left, right.left), std::min(left.top, right.top),
               std::max(left.right, right.right), std::max(left.bottom, right.bottom));
}

void TPartList::ShowPageNumber(const TRect& area) {
  pageNumberArea = std::make_unique<TTextArea>(area.left, area.top, area.right, area.bottom);
  showPageNumber = 1;
}

// Mode and page stay as they are, and the buttons keep their old entries until FillPage runs.
void TPartList::Clear() {
  parts.Clear();
  partTypes.Clear();
}

void TPartList::AddPart(TPart* part) {
  // Each add sets the mode, so adding parts after part types shows only the parts; the other list
  // is kept.
  mode = kPartListParts;
  parts.Add(part);
}

void TPartList::AddPartType(TPartData* partType) {
  mode = kPartListPartTypes;
  partTypes.Add(partType);
}

int TPartList::ItemCount() const {
  return static_cast<int>(mode == kPartListPartTypes ? partTypes.GetCount() : parts.GetCount());
}

void TPartList::Refill() {
  const int perPage = columns * rows;
  // Example: 10 items at 6 a page give lastPage 9 / 6 = 1; no items give -1 / perPage, which
  // truncates to 0, or to -1 at one a page, which is raised to 0 below.
  lastPage = perPage > 0 ? (ItemCount() - 1) / perPage : 0;
  if (lastPage < 0) lastPage = 0;
  // A page past the new end is pulled back to it.
  if (page > lastPage) page = lastPage;
  FillPage();
}

void TPartList::FillPage() {
  if (buttons.GetCount() == 0) {
    Fatal(123).Append("PartList with 0 PartButtons.").End();
    return;
  }
  // Every button is emptied first so cells past the last item show nothing.
  for (TPartButton* button : buttons) {
    button->part = nullptr;
    button->partData = nullptr;
  }
  const int count = ItemCount();
  // The first item of the page: page 2 with 6 cells starts at item 12.
  int item = page * columns * rows;
  for (TPartButton* button : buttons) {
    if (item >= count) break;
    if (mode == kPartListPartTypes) {
      button->partData = partTypes[static_cast<unsigned int>(item)];
    } else {
      button->part = parts[static_cast<unsigned int>(item)];
    }
    ++item;
  }
  SetDirty(true);
  if (showPageNumber) {
    TString number;
    // Pages are shown from 1 though counted from 0.
    number.Format("%i", page + 1);
    pageNumberArea->SetTextDefault(TinyWhiteFont, number, kAlignCentre, kAlignMiddle);
  }
}

bool TPartList::NextPage() {
  if (page >= lastPage) return false;
  ++page;
  FillPage();
  return true;
}

bool TPartList::PrevPage() {
  if (page <= 0) return false;
  --page;
  FillPage();
  return true;
}

int TPartList::GetPageFlags() const {
  int flags = 0;
  if (page != 0) flags |= kPageFlagPrevious;
  if (page != lastPage) flags |= kPageFlagNext;
  return flags;
}

void TPartList::HighlightPartType(int partTypeId) {
  for (TPartButton* button : buttons) {
    // Only buttons holding a part can match; part-type buttons are always cleared.
    button->highlight = button->part && button->part->partData && button->part->partData->id == partTypeId;
  }
}

void TPartList::ClearHighlights() {
  for (TPartButton* button : buttons) button->highlight = 0;
}

void TPartList::SetDirty(bool isDirty) {
  // A change sets two rounds; each SetDirty(false) takes one away, so the list stays dirty through
  // the first such call after a change.
  redrawCount = isDirty ? 2 : std::max(0, redrawCount - 1);
  dirty = redrawCount != 0;
}

bool TPartList::IsDirty() const { return redrawCount != 0; }

void TPartList::OnFrame(TPoint) { pointerInside = 1; }

void TPartList::Draw() {
  TRenderDevice* device = VideoSystem->GetDevice();
  const TMatrix4 identity = IdentityMatrix();
  device->SetClearColour(&background);
  device->ambient = kThumbnailAmbient;
  device->SetViewMatrix(&identity);

  if (mode == kPartListPartTypes) {
    for (TPartButton* button : buttons) {
      // In part-type mode each cell is cleared and drawn in its own viewport, with the lights
      // dropped after each one.
      device->SetClearColour(&background);
      device->SetViewport(button->rect.left, button->rect.top, button->rect.Width(), button->rect.Height());
      device->ClearAll();
      if (ShowsDrawablePartType(button)) DrawPartType(button);
      device->ClearLights();
    }
    return;
  }

  // Parts share one clear of the whole list and one projection set before the cells' viewports.
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  device->ClearAll();
  device->SetPerspective(kThumbnailFocal, 0.5f, kNear, kFar);
  for (TPartButton* button : buttons) {
    if (!ShowsDrawablePart(button)) continue;
    button->DrawThumbnail(button->part->partData, button->part->condition, button->rect);
    button->DrawCaption(TinyWhiteFont, button->part->partData->name, button->rect);
  }
  device->ClearLights();

  const float w = static_cast<float>(rect.Width());
  const float h = static_cast<float>(rect.Height());
  device->ambient = kOverlayAmbient;
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  // The view is centred on the list with y pointing up, the space RectPointToCameraSpace maps
  // into.
  device->SetOrthographic(-w / 2.0f, h / 2.0f, w / 2.0f, -h / 2.0f, kNear, kOverlayFar);
  device->SetWorldMatrix(&identity);
  const TPoint pointer = EventDispatcher.pointer.position;
  for (TPartButton* button : buttons) {
    if (!button->part) continue;
    DrawConditionCorner(button);
    // A frame is drawn when the button is highlighted or the pointer is inside its cell.
    if (button->highlight || button->rect.Contains(pointer)) DrawHighlightFrame(button);
  }
  device->ClearLights();
}

void TPartList::DrawPartType(TPartButton* button) {
  TRenderDevice* device = VideoSystem->GetDevice();
  const TString& name = button->partData->name;
  const TRect& cell = button->rect;
  // The caption band sits at the bottom of the cell and the picture fills what is above it.
  const TRect caption = CaptionBand(cell, name);
  // The picture keeps a pixel of ground all round for its outline.
  const TRect picture(cell.left, cell.top, cell.right, caption.top);
  const TRect view(picture.left + 1, picture.top + 1, picture.right - 1, picture.bottom - 1);
  if (view.Width() > 0 && view.Height() > 0) {
    device->SetViewport(view.left, view.top, view.Width(), view.Height());
    // The projection takes its aspect from the viewport it is set with.
    device->SetPerspective(kThumbnailFocal, 1.0f, kNear, kFar);
    button->DrawThumbnail(button->partData, kConditionPerfect, view);
    // The outline is drawn into the back buffer only when the lock succeeds.
    if (TKitImage* back = device->Lock(kLockBackBuffer)) {
      OutlineShapes(back, picture, outline);
      device->Unlock();
    }
  }
  device->SetClearColour(&captionGround);
  device->SetViewport(caption.left, caption.top, caption.Width(), caption.Height());
  // The caption band gets its own ground colour before the black text goes on.
  device->Clear(kClearColour);
  button->DrawCaption(TinyBlackFont, name, caption);
}

TRect TPartList::CaptionBand(const TRect& cell, const TString& name) const {
  TString lines[TBlitFont::MaxLines];
  // Example: a name broken into three lines keeps two, so the band is two average line heights; a
  // name that breaks into no lines still gets one.
  const int count = std::min(TinyBlackFont->BreakLines(name, cell.Width(), lines), kCaptionLines);
  return TRect(cell.left, cell.bottom - TinyBlackFont->GetAverageHeight() * std::max(count, 1), cell.right,
               cell.bottom);
}

void TPartList::DrawConditionCorner(TPartButton* button) {
  TRenderDevice* device = VideoSystem->GetDevice();
  TConditionMaterial* condition = GetConditionMaterial(button->part->condition);
  // The corner is a triangle 13.33 wide and 10 high hanging from the cell's top-left.
  const TVector3 corner = RectPointToCameraSpace(rect, 0.0f, button->rect.left, button->rect.top);
  TDeviceVertex triangle[3] = {OverlayVertex(corner.x + 13.33f, corner.y, kCornerDepth, condition->colour),
                               OverlayVertex(corner.x, corner.y, kCornerDepth, condition->colour),
                               OverlayVertex(corner.x, corner.y - 10.0f, kCornerDepth, condition->colour)};
  device->SetMaterial(&condition->listMaterial);
  device->DrawPolygon(triangle, 3);
}

void TPartList::DrawHighlightFrame(TPartButton* button) {
  TRenderDevice* device = VideoSystem->GetDevice();
  TConditionMaterial* condition = GetConditionMaterial(button->part->condition);
  const TVector3 a = RectPointToCameraSpace(rect, 0.0f, button->rect.left, button->rect.top);
  const TVector3 b = RectPointToCameraSpace(rect, 0.0f, button->rect.right, button->rect.bottom);
  const TVector3& c = condition->colour;
  // Line-list pairs: the top, right, bottom and left edges of the cell.
  TDeviceVertex edges[8] = {
      OverlayVertex(a.x, a.y, kFrameDepth, c), OverlayVertex(b.x, a.y, kFrameDepth, c),
      OverlayVertex(b.x, a.y, kFrameDepth, c), OverlayVertex(b.x, b.y, kFrameDepth, c),
      OverlayVertex(b.x, b.y, kFrameDepth, c), OverlayVertex(a.x, b.y, kFrameDepth, c),
      OverlayVertex(a.x, b.y, kFrameDepth, c), OverlayVertex(a.x, a.y, kFrameDepth, c),
  };
  device->SetMaterial(&condition->listMaterial);
  device->DrawLineList(edges, 8);
}

TVector3 RectPointToCameraSpace(const TRect& area, float scale, int x, int y) {
  const float centreX = static_cast<float>(area.left + area.right) / 2.0f;
  const float centreY = static_cast<float>(area.top + area.bottom) / 2.0f;
  // Example: an area 0..200 by 0..100 has its centre at (100, 50), so the point (0, 0) maps to
  // (-100, 50), and z is centreY times scale, 0 for a scale of 0.
  return TVector3(static_cast<float>(x) - centreX, -(static_cast<float>(y) - centreY), centreY * scale);
}
