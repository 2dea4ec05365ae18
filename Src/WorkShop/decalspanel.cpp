/*
 * Builds and runs the spray can's palette. The constructor splits the panel rect into a brush row
 * on top and a colour grid below, leaving 20 pixels at the bottom for the Decals button. Load
 * creates the brush and colour buttons as two radio groups; their press callbacks set the spray
 * can's brush or colour and record the pressed button in the panel. Enable and Disable set every
 * button's state, and OnRefresh reads the Decals button's state to choose the background. The
 * decal picker is loaded last.
 */
#include "Src/WorkShop/decalspanel.h"

#include "Src/WorkShop/workshop.h"
#include "Src/paintcolors.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr int kBrushRowHeight = 28;
constexpr int kColourColumns = 3;
constexpr int kColourRows = 9;

TDecalsPanel& Panel() { return WorkShop->cameraPanel.decalsPanel; }

// The cast holds because only brush buttons, radio group 1, use this callback; colour buttons use
// group 2 and the callback below.
void OnBrushPressed(TButton* button) {
  auto* brush = static_cast<TBrushButton*>(button);
  WorkShop->sprayCan.SetBrush(brush->brush, brush->size, brush->part);
  Panel().selectedBrush = brush;
}

void OnColourPressed(TButton* button) {
  auto* swatch = static_cast<TColourButton*>(button);
  WorkShop->sprayCan.SetColour(swatch->colour);
  Panel().selectedColour = swatch;
}

void OnDecalsClicked(TButton*) { Panel().picker.Open(); }

}  // namespace

TDecalsPanel::TDecalsPanel() {
  // The rect is 119 by 135: the brush row covers 227 to 255, the colour grid 255 to 342, and a
  // brush is 22 pixels square.
  rect = TRect(387, 227, 506, 362);
  brushArea = TRect(rect.left, rect.top, rect.right, rect.top + kBrushRowHeight);
  colourArea = TRect(rect.left, brushArea.bottom, rect.right, rect.bottom - 20);
  brushSize = kBrushRowHeight - 6;
}

TDecalsPanel::~TDecalsPanel() {
  // The children are the buttons: the lists and the members delete them.
  children.Clear();
  // The children are cleared first because the buttons are owned by the lists and the members.
  delete bare;
}

void TDecalsPanel::Load() {
  tray = Resourcer.LoadBitmap("Overlays\\DecalsPanel.tga", true);
  TKitImage* workshop = Resourcer.LoadBitmap("WorkShop.tga", true);
  delete bare;
  // The workshop piece under the panel is shown in place of the tray while the panel is disabled.
  bare = new TKitImage(workshop->Crop(rect));
  Resourcer.Unref(workshop);
  decalsButton.Load("Overlays\\DecalsUP.tga", "Overlays\\DecalsDN.tga", "Overlays\\DecalsDN.tga");
  decalsButton.MoveTo(TPoint(rect.left + 19, rect.bottom - 23));
  TKitImage* screen = Resourcer.LoadBitmap("WorkShop.tga", true);
  // The Decals button's disabled picture is the workshop background under it, owned through
  // croppedImages.
  auto* bare = new TKitImage(screen->Crop(decalsButton.rect));
  Resourcer.Unref(screen);
  decalsButton.croppedImages.Add(bare);
  decalsButton.images[kButtonDisabled] = bare;
  decalsButton.clickCallback = OnDecalsClicked;
  children.Add(&decalsButton);

  const struct {
    const char* name;
    int size;
  } brushes[kBrushCount] = {{"Small.tga", 0}, {"Medium.tga", 1}, {"Large.tga", 2}, {"Part.tga", 0}};
  // The four cells are centred on the row: the panel centre 387 + 59.5 truncates to 446, and half
  // of 4 × (22 + 3) is 50, so the first brush starts at 396.
  const int left = static_cast<int>(static_cast<int>(brushArea.left + brushArea.Width() * 0.5) -
                                    (brushSize + kBrushSpacing) * 0.5 * kBrushCount);
  TRect area(left, brushArea.top + 3, left + brushSize, brushArea.top + 3 + brushSize);
  for (const auto& each : brushes) {
    auto* button = new TBrushButton;
    brushButtons.Add(button);
    button->SetRadioGroup(this, 1, OnBrushPressed);
    children.Add(button);
    TString path("Pointers\\Brushes\\");
    path += each.name;
    button->Setup(area, Resourcer.LoadBitmap(path.GetText(), true), each.size);
    // The part brush is recognised by its file name; its size is 0.
    button->part = TString(each.name) == "Part.tga";
    button->LoadPressSound();
    area = TRect(area.left + brushSize + kBrushSpacing, area.top, area.right + brushSize + kBrushSpacing,
                 area.bottom);
  }

  // Three columns by nine rows give the 27 colours in row order: cells are (119 − 8) / 3 = 37 wide
  // and (87 − 20) / 9 = 7 high, and index 4 lands in column 1, row 1.
  const int cellWidth = (colourArea.Width() - kColourSpacing * 4) / kColourColumns;
  const int cellHeight = (colourArea.Height() - kColourSpacing * 10) / kColourRows;
  for (int i = 0; i < kColourCount; ++i) {
    const int column = i % kColourColumns;
    const int row = i / kColourColumns;
    auto* button = new TColourButton;
    colourButtons.Add(button);
    button->SetRadioGroup(this, 2, OnColourPressed);
    const int x = colourArea.left + kColourSpacing + (cellWidth + kColourSpacing) * column;
    const int y = colourArea.top + kColourSpacing + (cellHeight + kColourSpacing) * row;
    button->Setup(TRect(x, y, x + cellWidth, y + cellHeight), PaintColorTable[i]);
    button->LoadPressSound();
    children.Add(button);
  }
  picker.Load();
}

void TDecalsPanel::Enable() {
  TSprayCan& can = WorkShop->sprayCan;
  // The can only gets the first brush and colour while it has no brush; selectedBrush and
  // selectedColour stay null, so no button shows pressed until one is pressed.
  if (!can.brush && brushButtons.GetCount() > 0 && colourButtons.GetCount() > 0) {
    can.brush = brushButtons[0]->brush;
    can.colour = colourButtons[0]->colour;
  }
  for (TBrushButton* button : brushButtons) button->state = button == selectedBrush ? kButtonDown : kButtonUp;
  for (TColourButton* button : colourButtons)
    button->state = button == selectedColour ? kButtonDown : kButtonUp;
  decalsButton.state = kButtonUp;
}

void TDecalsPanel::Disable() {
  for (TBrushButton* button : brushButtons) button->state = kButtonDisabled;
  for (TColourButton* button : colourButtons) button->state = kButtonDisabled;
  decalsButton.state = kButtonDisabled;
  // Besides disabling every button, a decal still carried by the spray can is dropped.
  WorkShop->sprayCan.DropDecal();
}

void TDecalsPanel::OnLeftHeld(TPoint) { WorkShop->sprayCan.DropDecal(); }

void TDecalsPanel::OnRefresh() {
  // The Decals button's state stands for the whole panel being enabled.
  const bool enabled = decalsButton.state != kButtonDisabled;
  PasteImageToBothBuffers(enabled ? tray : bare, rect.left, rect.top);
}
