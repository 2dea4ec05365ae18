/*
 * The junkyard screen, a panel that holds the back button, the 3D yard pane and two walk buttons.
 * Load runs once to fetch the background, cut out the buttons and read the room. Each SetActive
 * lays out one parts bank on the shelves, counts what they took, draws the room and fills both
 * labels; Leave empties the shelves again. Keys move through the pane's area and mark it dirty,
 * and OnRefresh redraws only a dirty pane.
 */
#include "Src/JunkYard/junkyard.h"

#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/camera.h"
#include "engine/renderdevice.h"
#include "engine/texture.h"

namespace {

TDebugger& Info(int line) { return InfoLog->Begin("Src\\JunkYard\\junkyard", line); }

// Cut from the background (up and disabled) and the down picture.
void LoadYardButton(TImageButton& button, const TRect& area) {
  button.LoadCropped(area, "JunkYard.tga", "JunkYardDN.tga", "JunkYard.tga");
}

}  // namespace

void TWalkButton::Held() {
  TImageButton::Held();
  // Does nothing until a walking area with a camera is wired in, which the screen's constructor
  // does.
  if (walk && walk->camera) walk->Move(walk->camera->localRotation[0] * sense);
}

TJunkYard::TJunkYard() {
  rect = TRect(0, 0, 640, 480);
  for (TUIElement* child :
       std::initializer_list<TUIElement*>{&backButton, &pane, &walkRightButton, &walkLeftButton})
    children.Add(child);
  // Both buttons move the same walking area that the pane draws; only their sense differs.
  walkRightButton.walk = &pane.area;
  walkLeftButton.walk = &pane.area;
  walkLeftButton.sense = -1.0f;
}

TJunkYard::~TJunkYard() {
  // Null when Load never ran.
  if (background) Resourcer.Unref(background);
}

void TJunkYard::Load() {
  background = Resourcer.LoadBitmap("JunkYard.tga", true);
  LoadYardButton(backButton, TRect(332, 48, 499, 81));
  LoadYardButton(walkRightButton, TRect(566, 352, 600, 385));
  LoadYardButton(walkLeftButton, TRect(31, 352, 65, 385));
  pane.LoadScene();
}

void TJunkYard::SetActive(const TPartsBank* bank, TYardChoice shown) {
  Info(__LINE__).Append("Setting JunkYard Active..").End();
  TRenderDevice* device = VideoSystem->GetDevice();
  // The device's textures are dropped and the room's are uploaded again, followed by the model's,
  // so the device holds the textures this view draws.
  if (device->textureManager) device->textureManager->ReleaseAll();
  pane.textures.UploadAll(device);

  // Counts and name are reset first, so a null bank ends with empty shelves and the "No car
  // chosen" label.
  pane.area.Clear();
  yardCount = shownCount = 0;
  modelName = "";
  if (bank) {
    if (TAutoData* model = FindAutoData(bank->modelNumber, true)) {
      modelName = model->name;
      for (TTexture* texture : model->textures)
        if (texture) texture->Upload(device);
    }
    // yardCount counts every non-null part in the bank, and shownCount counts what the shelves
    // took. Example: 30 parts with room for 24 gives "30 ... parts in the yard, 24 on the
    // shelves".
    for (TPart* part : bank->yardParts) {
      if (!part) continue;
      ++yardCount;
      pane.area.AddPart(part);
    }
    for (const TShelf* shelf : pane.area.shelves)
      if (shelf) shownCount += int(shelf->parts.GetCount());
  }
  pane.area.fullUpdate = true;

  ShowScreen(this, background, true);
  SendRefresh(this);
  // Marked clean before drawing, so the next OnRefresh does not draw this frame again.
  pane.SetDirty(false);
  pane.Draw();
  // Without a bank, the heading is the NoCar prompt whatever the caller passed.
  choice = bank ? shown : TYardChoice::NoCar;
  headingLabel.text = Heading(choice);
  headingLabel.SetTextDefault(StandardFont, headingLabel.text, kAlignCentre, kAlignMiddle);
  UpdateLabel();
  Info(__LINE__).Append("..JunkYard Set Active.").End();
}

void TJunkYard::Leave() { pane.area.Clear(); }

const char* TJunkYard::Heading(TYardChoice which) {
  switch (which) {
    case TYardChoice::ChosenCar:
      return "Used parts of the car you chose on the lot, as the yard has them.";
    case TYardChoice::WorkShopCar:
      return "No car chosen on the lot: used parts of the car in your workshop.";
    case TYardChoice::LastCar:
      return "No car chosen on the lot: used parts of the car you last worked on.";
    case TYardChoice::NoCar:
      break;
  }
  // NoCar, and any value not listed above, ends here.
  return "Choose a car on the lot to see the yard's parts of it.";
}

void TJunkYard::UpdateLabel() {
  TString text;
  if (!modelName.GetLength() && yardCount == 0)
    text = "No car chosen, no parts to show.";
  else if (yardCount == 0)
    text = "The yard holds no parts of this car.";
  else if (shownCount == yardCount)
    text.Format("%i %s parts in the yard", yardCount, modelName.GetText());
  else
    text.Format("%i %s parts in the yard, %i on the shelves", yardCount, modelName.GetText(), shownCount);
  stockLabel.SetTextDefault(StandardFont, text, kAlignCentre, kAlignMiddle);
}

void TJunkYard::OnRefresh() {
  // The head bob moves on every refresh, but a frame is drawn only when something marked the pane
  // dirty.
  pane.area.UpdateHeadBob();
  if (pane.IsDirty()) {
    pane.SetDirty(false);
    pane.Draw();
  }
}

void TJunkYard::OnKeyDown(int scanCode) {
  pane.area.HandleKey(scanCode);
  // Every key marks the pane dirty, including keys the area ignores.
  pane.SetDirty(true);
}
