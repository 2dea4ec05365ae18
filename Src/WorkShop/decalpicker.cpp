/*
 * Runs the decal picker dialog. Load reads the dialog picture and builds nine image buttons from a
 * table. It lays out the decal grid and cuts the grid and preview backgrounds out of that picture.
 * Open points the grid at the current mechanic's decals and picks the first offered one. Clicks
 * reach the single picker in the workshop's decals panel through free callbacks that call Choose,
 * the page methods, the image transforms, Recolour, Accept or Close. Changes that alter what can
 * act call UpdateButtons, and all redrawing goes straight to the front and back buffers with the
 * mouse pointer hidden.
 */
#include "Src/WorkShop/decalpicker.h"

#include <algorithm>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/WorkShop/workshop.h"
#include "Src/blitfont.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/paintcolors.h"
#include "Src/pastefuncs.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "platform/kit/kitimage.h"

// Both rects are offsets within the dialog picture: Load crops them from the background as they
// stand and moves them by the dialog's top-left corner for screen use.
const TRect TDecalPicker::kGridArea(8, 30, 244, 214);
const TRect TDecalPicker::kPreviewArea(252, 30, 372, 150);

namespace {

// Over the car view.
const TPoint kPosition(5, 85);
// The preview leaves a margin inside its recess.
constexpr int kPreviewMargin = 4;
// The frame around the chosen cell: its distance from the cell and width.
constexpr int kChoiceGap = 3;
constexpr int kChoiceWidth = 2;
const TVector3 kChoiceColour(0.99f, 0.69f, 0.19f);

// Every callback reaches the one picker through the workshop, so WorkShop must exist whenever a
// picker button is clicked.
TDecalPicker& Picker() { return WorkShop->cameraPanel.decalsPanel.picker; }

// The cast holds because LayoutGrid is given this callback for the grid's decal buttons only.
void OnDecalClicked(TButton* button) { Picker().Choose(static_cast<TDecalButton*>(button)->decal); }
void OnPrevClicked(TButton*) { Picker().PrevPage(); }
void OnNextClicked(TButton*) { Picker().NextPage(); }
// Mirror and flip differ only in the flag passed to Mirror, and the turns only in the flag passed
// to Turn; only the preview is redrawn, since the chosen decal and its grid frame stay the same.
void OnMirrorClicked(TButton*) {
  Picker().image.Mirror(true);
  Picker().DrawPreview();
}
void OnFlipClicked(TButton*) {
  Picker().image.Mirror(false);
  Picker().DrawPreview();
}
void OnTurnLeftClicked(TButton*) {
  Picker().image.Turn(false);
  Picker().DrawPreview();
}
void OnTurnRightClicked(TButton*) {
  Picker().image.Turn(true);
  Picker().DrawPreview();
}
void OnRecolourClicked(TButton*) { Picker().Recolour(); }
void OnOkClicked(TButton*) { Picker().Accept(); }
void OnCancelClicked(TButton*) { Picker().Close(); }

// Some owned decal's type is not loaded: its pack is missing or damaged.
bool OwnsUnknownDecal() {
  // With no mechanic nothing is owned, so no warning is due.
  if (!CurrentMechanic) return false;
  for (const TDecal* decal : CurrentMechanic->decals)
    if (decal && !decal->type) return true;
  return false;
}

// Shifts a rect by a point to turn dialog-relative rects into screen rects; for example, kGridArea
// moved by (5, 85) becomes (13, 115, 249, 299).
TRect Moved(const TRect& r, TPoint by) {
  return TRect(r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y);
}

void SetEnabled(TButton& button, bool enabled) {
  const int state = enabled ? kButtonUp : kButtonDisabled;
  // A button already in the wanted state is left alone.
  if (button.state != state) button.SetState(state);
}

}  // namespace

TDecalPicker::TDecalPicker() {
  title = "Decals";
  blocksKeys = true;
}

TDecalPicker::~TDecalPicker() {
  // The buttons are members; the list must not be left pointing at them.
  ownButtons.Clear();
  children.Clear();
  // Both pictures are owned; if Load never ran they are still null and deleting them does nothing.
  delete gridBackground;
  delete previewBackground;
}

void TDecalPicker::Load() {
  // The dialog picture comes first: it supplies the background and rect the rest depends on, and
  // the position is set before rect.TopLeft is read so every placement follows the dialog's final
  // place.
  TDialogBox::Load("Overlays\\Dialog\\DecalPicker.tga");
  SetPosition(kPosition);
  const TPoint at = rect.TopLeft();
  const struct {
    TImageButton* button;
    const char* up;
    const char* down;
    const char* disabled;
    TPoint place;
    TButtonCallback click;
  } buttons[] = {
      {&prevButton, "PrevUP.tga", "PrevDN.tga", "PrevDIS.tga", TPoint(10, 222), OnPrevClicked},
      {&nextButton, "NextUP.tga", "NextDN.tga", "NextDIS.tga", TPoint(76, 222), OnNextClicked},
      {&mirrorButton, "MirrorUP.tga", "MirrorDN.tga", "MirrorDIS.tga", TPoint(252, 156), OnMirrorClicked},
      {&flipButton, "FlipUP.tga", "FlipDN.tga", "FlipDIS.tga", TPoint(283, 156), OnFlipClicked},
      {&turnLeftButton, "TurnLeftUP.tga", "TurnLeftDN.tga", "TurnLeftDIS.tga", TPoint(314, 156),
       OnTurnLeftClicked},
      {&turnRightButton, "TurnRightUP.tga", "TurnRightDN.tga", "TurnRightDIS.tga", TPoint(345, 156),
       OnTurnRightClicked},
      {&recolourButton, "RecolourUP.tga", "RecolourDN.tga", "RecolourDIS.tga", TPoint(252, 188),
       OnRecolourClicked},
      {&okButton, "OkUP.tga", "OkDN.tga", "OkDIS.tga", TPoint(156, 222), OnOkClicked},
      {&cancelButton, "CancelUP.tga", "CancelDN.tga", "CancelUP.tga", TPoint(268, 222), OnCancelClicked},
  };
  // Clearing the list, and each button's images below, keeps a second Load from listing buttons or
  // pictures twice.
  ownButtons.Clear();
  for (const auto& each : buttons) {
    const TString folder("Overlays\\Dialog\\");
    each.button->images.Clear();
    each.button->Load((folder + each.up).GetText(), (folder + each.down).GetText(),
                      (folder + each.disabled).GetText());
    each.button->MoveTo(TPoint(at.x + each.place.x, at.y + each.place.y));
    each.button->clickCallback = each.click;
    ownButtons.Add(each.button);
  }
  const TRect gridRect = Moved(kGridArea, at);
  grid.LayoutGrid(gridRect, OnDecalClicked);
  delete gridBackground;
  // The crops use the dialog-relative rects because background is the dialog picture; the old
  // copies are deleted first so a repeated Load does not leak.
  gridBackground = new TKitImage(background->Crop(kGridArea));
  grid.background = gridBackground;
  delete previewBackground;
  previewBackground = new TKitImage(background->Crop(kPreviewArea));
  // The hint box is the preview area shrunk by the margin on every side, moved to the screen: 120
  // by 120 becomes 112 by 112.
  hintArea.rect = Moved(TRect(kPreviewArea.left + kPreviewMargin, kPreviewArea.top + kPreviewMargin,
                              kPreviewArea.right - kPreviewMargin, kPreviewArea.bottom - kPreviewMargin),
                        at);
  SetButtons({&grid});
}

void TDecalPicker::Open() {
  grid.page = 0;
  grid.SetDecalList(CurrentMechanic ? &CurrentMechanic->decals : nullptr);
  const std::vector<TDecal*> offered =
      CurrentMechanic ? OfferedDecals(CurrentMechanic->decals) : std::vector<TDecal*>();
  // With a decal whose pack is missing the preview first says so, rather
  // than showing the first decal.
  image.Init(offered.empty() || OwnsUnknownDecal() ? nullptr : offered.front());
  // With -1, the first Recolour lands on colour 0.
  colourIndex = -1;
  TDialogBox::Open();
  UpdateButtons();
  DrawGrid();
}

void TDecalPicker::Choose(TDecal* decal) {
  // A cell without a decal gives null, which leaves the choice as it was.
  if (!decal) return;
  image.Init(decal);
  colourIndex = -1;
  UpdateButtons();
  DrawPreview();
  // DrawGrid repaints the whole grid, which erases the old frame before the new cell is framed.
  DrawGrid();
}

void TDecalPicker::NextPage() {
  grid.NextPage();
  UpdateButtons();
  DrawGrid();
}

void TDecalPicker::PrevPage() {
  grid.PrevPage();
  UpdateButtons();
  DrawGrid();
}

void TDecalPicker::Recolour() {
  // Only a chosen decal whose type is loaded and allows recolouring can be recoloured;
  // UpdateButtons enables the button on the same terms.
  if (!image.decal || !image.decal->type || image.decal->type->colorType == TDecalData::NoRecolor) return;
  // From -1 the first press gives 0, and after the last paint colour the index wraps back to 0.
  colourIndex = (colourIndex + 1) % PaintColorCount;
  image.Recolor(PaintColorTable[colourIndex]);
  DrawPreview();
}

void TDecalPicker::Accept() {
  if (!image.decal || !image.workingImage) return;
  // The dialog is closed before the working picture goes to the spray can.
  Close();
  WorkShop->sprayCan.TakeDecal(&image);
}

void TDecalPicker::UpdateButtons() {
  // Bit 1 of the grid's page flags enables Prev and bit 0 enables Next.
  const int flags = grid.GetPageFlags();
  SetEnabled(prevButton, (flags & 2) != 0);
  SetEnabled(nextButton, (flags & 1) != 0);
  // The transforms and OK need both a decal and its working picture; Recolour also needs a
  // recolourable type.
  const bool chosen = image.decal && image.workingImage;
  for (TImageButton* button : {&mirrorButton, &flipButton, &turnLeftButton, &turnRightButton})
    SetEnabled(*button, chosen);
  SetEnabled(recolourButton,
             chosen && image.decal->type && image.decal->type->colorType != TDecalData::NoRecolor);
  SetEnabled(okButton, chosen);
}

void TDecalPicker::OnRefresh() { DrawPreview(); }

void TDecalPicker::DrawGrid() {
  SendRefresh(&grid);
  const TDecalButton* chosen = nullptr;
  // If several cells show the chosen decal, the last one gets the frame.
  for (const TDecalButton* button : grid.buttons)
    if (button && button->decal && button->decal == image.decal) chosen = button;
  if (!chosen) return;
  const TRect& r = chosen->rect;
  // The frame is the cell grown by kChoiceGap on each side, drawn as four strips kChoiceWidth
  // wide; for a cell (100, 50, 140, 90) the outer edge is (97, 47, 143, 93) and the top strip is
  // (97, 47, 143, 49).
  const int l = r.left - kChoiceGap, t = r.top - kChoiceGap;
  const int right = r.right + kChoiceGap, bottom = r.bottom + kChoiceGap;
  const TRect edges[4] = {
      TRect(l, t, right, t + kChoiceWidth), TRect(l, bottom - kChoiceWidth, right, bottom),
      TRect(l, t, l + kChoiceWidth, bottom), TRect(right - kChoiceWidth, t, right, bottom)};
  TMousePointer& pointer = EventDispatcher.pointer;
  // The pointer is hidden while drawing straight into the buffers and shown again afterwards.
  pointer.Hide();
  for (const TRect& edge : edges) {
    FillScreenRect(kFrontBuffer, edge, kChoiceColour);
    FillScreenRect(kBackBuffer, edge, kChoiceColour);
  }
  pointer.Show();
}

void TDecalPicker::DrawPreview() {
  const TPoint at(rect.left + kPreviewArea.left, rect.top + kPreviewArea.top);
  TMousePointer& pointer = EventDispatcher.pointer;
  pointer.Hide();
  // Pasting the cropped background first wipes the previous preview or hint.
  PasteBitmapToScreen(kFrontBuffer, at, previewBackground);
  PasteBitmapToScreen(kBackBuffer, at, previewBackground);
  // Without a usable picture, the hint depends on two things: whether any decal is offered and
  // whether any owned decal's type is unknown.
  if (!image.decal || !image.workingImage) {
    const bool offered = CurrentMechanic && !OfferedDecals(CurrentMechanic->decals).empty();
    const bool unknown = OwnsUnknownDecal();
    const char* hint = "You have no decals. Buy them in the catalog.";
    if (unknown && offered) {
      hint =
          "The pack of some of your decals is missing or damaged. They are kept for when it is back. "
          "Choose a decal.";
    } else if (unknown) {
      hint = "The pack of your decals is missing or damaged. They are kept for when it is back.";
    } else if (offered) {
      hint = "Choose a decal.";
    }
    // Without the font, only the cleared recess is shown.
    if (TinyWhiteFont)
      TinyWhiteFont->DrawText(hint, hintArea.rect, kAlignCentre, kAlignMiddle, kGlyphKeyed, kDrawBoth);
    pointer.Show();
    return;
  }
  // A copy is scaled and converted so the working picture the spray can takes stays unchanged.
  TKitImage shown(*image.workingImage);
  // The longer side is fitted into the 112-pixel room: 224 by 112 becomes 112 by 56, and max(1,
  // ...) keeps a very thin picture at least one pixel wide.
  const int room = kPreviewArea.Width() - 2 * kPreviewMargin;
  const int side = std::max(shown.Width(), shown.Height());
  if (side > room) {
    shown.Resize(std::max(1, shown.Width() * room / side), std::max(1, shown.Height() * room / side));
  }
  shown.Convert(VideoSystem->GetPixelFormat());
  // The picture is centred in the whole preview area; 112 by 56 sits 4 pixels in from the left and
  // 32 from the top.
  const TPoint corner(at.x + (kPreviewArea.Width() - shown.Width()) / 2,
                      at.y + (kPreviewArea.Height() - shown.Height()) / 2);
  PasteKeyedBitmapToScreen(kFrontBuffer, corner, &shown);
  PasteKeyedBitmapToScreen(kBackBuffer, corner, &shown);
  pointer.Show();
}
