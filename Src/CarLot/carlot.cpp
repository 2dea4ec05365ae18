/*
 * Runs the car lot screen. SetActive reuploads the lot pane's textures and parks each of the
 * mechanic's cars, passing null in place of the workshop's current car. It also starts the looping
 * field sound. Each refresh plays the timed ambient sounds, steps the walk's head bob, redraws the
 * pane when dirty, and refreshes the four labels when the selection changes. A click inside the
 * pane on a selected car makes it the workshop car. The junk-yard button opens the yard on a parts
 * bank chosen from the selection. Ambient timers and the labelled car are kept in the global
 * LotAmbience.
 */
#include "Src/CarLot/carlot.h"

#include "Src/JunkYard/junkyard.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/blitfont.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "Src/vsound.h"
#include "base/debugger.h"
#include "base/random.h"
#include "engine/camera.h"
#include "engine/renderdevice.h"

// Kept across visits: the labelled car plus each sound's last play, interval and crow count.
TLotAmbience LotAmbience;

namespace {

TDebugger& Info(int line) { return InfoLog->Begin("Src\\CarLot\\carlot", line); }

// The buttons are cut from the background (up and disabled) and the down
// picture.
void LoadLotButton(TImageButton& button, const TRect& area) {
  button.LoadCropped(area, "CarLot.tga", "CarLotDN.tga", "CarLot.tga");
}

void OnBackClicked(TButton*) { CarLot->LeaveForWorkShop(); }
void OnJunkYardClicked(TButton*) { CarLot->LeaveForJunkYard(); }

void OnWalkRightHeld(TButton*) {
  TWalkAbout& walk = CarLot->lotPane.walkAbout;
  // Row 0 of the camera's rotation is used as the sideways axis; the left button moves along its
  // negation.
  walk.Move(walk.camera->localRotation[0]);
}

void OnWalkLeftHeld(TButton*) {
  TWalkAbout& walk = CarLot->lotPane.walkAbout;
  walk.Move(-walk.camera->localRotation[0]);
}

void OnJunkYardBack(TButton*) {
  // Leaving the yard comes back to the lot, which parks its cars again through SetActive.
  CarLot->junkYard->Leave();
  CarLot->SetActive();
}

// A timer fires once its interval has passed since its last play, or since
// the lot was shown when that is later: a lot left for a long while starts
// its round of sounds afresh.
bool TimerDue(std::int32_t lastPlay, std::int32_t interval, std::int32_t activation) {
  // Times in ms: last played at 10000, interval 30000, lot shown at 60000; counting starts from
  // 60000, so the timer fires once GameClock passes 90000.
  const std::int32_t from = lastPlay > activation ? lastPlay : activation;
  return GameClock > from + interval;
}

void Play(TVSound* sound) {
  if (sound) sound->Play();
}

void Stop(TVSound* sound) {
  if (sound) sound->Stop();
}

TString Dollars(float amount) {
  TString text;
  text.Format("$ %4.2f", double(amount));
  return text;
}

}  // namespace

TCarLot::TCarLot() : junkYard(std::make_unique<TJunkYard>()) {
  rect = TRect(0, 0, 640, 480);
  for (TUIElement* child : std::initializer_list<TUIElement*>{&backButton, &lotPane, &walkRightButton,
                                                              &walkLeftButton, &junkYardButton})
    children.Add(child);
}

TCarLot::~TCarLot() {
  if (background) Resourcer.Unref(background);
  for (TVSound* sound : {fieldSound, crow1Sound, crow2Sound, departSound})
    if (sound) Resourcer.Unref(sound);
}

void TCarLot::Load() {
  background = Resourcer.LoadBitmap("CarLot.tga", true);
  LoadLotButton(backButton, TRect(332, 48, 499, 81));
  LoadLotButton(walkRightButton, TRect(566, 352, 600, 385));
  LoadLotButton(walkLeftButton, TRect(31, 352, 65, 385));
  LoadLotButton(junkYardButton, JunkYardButtonRect);
  backButton.clickCallback = OnBackClicked;
  junkYardButton.clickCallback = OnJunkYardClicked;
  walkRightButton.heldCallback = OnWalkRightHeld;
  walkLeftButton.heldCallback = OnWalkLeftHeld;
  lotPane.LoadScene();
  fieldSound = Resourcer.LoadSound("ambient\\field1.wav", true, true);
  fieldSound->SetLooping(true);
  crow1Sound = Resourcer.LoadSound("ambient\\crow1.wav", true, true);
  crow2Sound = Resourcer.LoadSound("ambient\\crow2.wav", true, true);
  departSound = Resourcer.LoadSound("ambient\\cardepart.wav", true, true);
  junkYard->Load();
  // Hooked after the yard's Load, so its back button returns here.
  junkYard->backButton.clickCallback = OnJunkYardBack;
}

void TCarLot::SetActive() {
  Info(__LINE__).Append("Setting CarLot Active..").End();
  if (CurrentMechanic) CurrentMechanic->AutoSave();
  TRenderDevice* device = VideoSystem->GetDevice();
  // Textures held by the device are released before the lot pane's own are uploaded.
  if (device->textureManager) device->textureManager->ReleaseAll();
  lotPane.textures.UploadAll(device);
  Play(fieldSound);
  lotPane.Clear();
  lotPane.Reset();
  if (CurrentMechanic) {
    for (TAuto* car : CurrentMechanic->cars)
      if (car) lotPane.ParkCar(car == CurrentMechanic->currentCar ? nullptr : car);
  }
  // Ambient timers count from here for any sound last played before this visit.
  activationTime = GameClock;

  ShowScreen(this, background, true);
  SendRefresh(this);
  // Cleared before the explicit draw, so the next refresh does not draw the same frame again.
  lotPane.SetDirty(false);
  lotPane.Draw();
  UpdateLabels();
  // Recorded so that OnRefresh relabels only when the selection changes.
  LotAmbience.labelCar = lotPane.selectedCar;
  Info(__LINE__).Append("..CarLot Set Active.").End();
}

void TCarLot::UpdateLabels() {
  const TAuto* car = lotPane.selectedCar;
  if (!car) {
    for (TTextArea* label : {&careerLabel, &purchaseLabel, &repairTimeLabel, &repairCostLabel})
      label->Restore(false);
    return;
  }
  TString career;
  career.Format("%i", car->careerNumber);
  careerLabel.SetNumberDefault(CashFont, career, car->careerNumber, "", "", kAlignCentre, kAlignMiddle);
  purchaseLabel.SetNumberDefault(CashFont, Dollars(car->purchaseCost), car->purchaseCost, "$ ", "",
                                 kAlignCentre, kAlignMiddle);
  // repairTime is in ms, and the label's number is in hours: 5400000 ms is 5400 s, shown as 1.5 h.
  const int seconds = car->repairTime / 1000;
  repairTimeLabel.SetNumberDefault(StandardFont, FormatDuration(seconds, true), seconds / 3600.0, "", "h",
                                   kAlignCentre, kAlignMiddle);
  repairCostLabel.SetNumberDefault(CashFont, Dollars(car->repairCost), car->repairCost, "$ ", "",
                                   kAlignCentre, kAlignMiddle);
}

void TCarLot::PlayAmbience() {
  TLotAmbience& a = LotAmbience;
  if (TimerDue(a.departLastPlay, a.departInterval, activationTime)) {
    a.departLastPlay = GameClock;
    // The next departure comes at least 50 s later, plus a RandomFloat(40000) ms draw.
    a.departInterval = std::int32_t(50000.0f + RandomFloat(40000.0f));
    Play(departSound);
  }
  if (TimerDue(a.crowLastPlay, a.crowInterval, activationTime)) {
    a.crowLastPlay = GameClock;
    a.crowInterval = std::int32_t(25000.0f + RandomFloat(30000.0f));
    ++a.crowCount;
    // Odd counts play the first crow and even counts the second, so the two alternate.
    Play(a.crowCount % 2 ? crow1Sound : crow2Sound);
  }
}

void TCarLot::StopSounds() {
  for (TVSound* sound : {crow1Sound, crow2Sound, fieldSound, departSound}) Stop(sound);
}

void TCarLot::TakeSelectedCar() {
  TAuto* car = lotPane.selectedCar;
  if (!car || !CurrentMechanic) return;
  // The workshop opens the newly taken car on region 0.
  WorkShop->currentRegion = 0;
  CurrentMechanic->currentCar = car;
  // Every car's model has its bank, made when the first car of the model
  // came; selecting makes one should a profile lack it.
  CurrentMechanic->SelectPartsBank(car);
  StopSounds();
  lotPane.Clear();
  WorkShop->SetActive();
}

void TCarLot::LeaveForWorkShop() {
  lotPane.Clear();
  StopSounds();
  WorkShop->SetActive();
}

void TCarLot::LeaveForJunkYard() {
  const TPartsBank* bank = nullptr;
  TYardChoice choice = TYardChoice::NoCar;
  if (CurrentMechanic) {
    const TAuto* car = lotPane.selectedCar;
    // -1 when nothing is selected, the car has no model, or no bank matches its model.
    const int index = car && car->model ? CurrentMechanic->FindPartsBank(car->model->modelNumber) : -1;
    if (index >= 0) {
      bank = CurrentMechanic->partsBanks[unsigned(index)];
      choice = TYardChoice::ChosenCar;
    } else if ((bank = CurrentMechanic->currentPartsBank)) {
      const TAuto* inWorkShop = CurrentMechanic->currentCar;
      const bool sameModel =
          inWorkShop && inWorkShop->model && inWorkShop->model->modelNumber == bank->modelNumber;
      choice = sameModel ? TYardChoice::WorkShopCar : TYardChoice::LastCar;
    }
  }
  lotPane.Clear();
  StopSounds();
  // bank stays null with NoCar when there is no mechanic or neither path finds a bank.
  junkYard->SetActive(bank, choice);
}

void TCarLot::OnRefresh() {
  PlayAmbience();
  lotPane.walkAbout.UpdateHeadBob();
  if (lotPane.IsDirty()) {
    lotPane.SetDirty(false);
    lotPane.Draw();
  }
  // Relabels only on a change of selection, then records the new car.
  if (lotPane.selectedCar != LotAmbience.labelCar) {
    UpdateLabels();
    LotAmbience.labelCar = lotPane.selectedCar;
  }
}

void TCarLot::OnKeyDown(int scanCode) {
  lotPane.walkAbout.HandleKey(scanCode);
  // Any key marks the pane dirty, whether or not the walk moved.
  lotPane.SetDirty(true);
}

void TCarLot::OnLeftDown(TPoint point) {
  // Clicks outside the pane, or with no car selected, do nothing.
  if (!lotPane.rect.Contains(point) || !lotPane.selectedCar) return;
  TakeSelectedCar();
}
