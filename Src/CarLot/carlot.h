#pragma once
// The car lot: the mechanic's cars parked outdoors, walked along in 3D. The
// selected car is described by four labels; a click into the view takes it
// into the workshop. A field sound loops while the lot is shown, with crows
// and a departing car now and then. A button leads on to the junkyard.

#include <cstdint>
#include <memory>

#include "Src/CarLot/lotpane.h"
#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/textarea.h"
#include "base/rect.h"

class TAuto;
class TJunkYard;
class TKitImage;
class TVSound;

// The lot's ambient one-shots, kept for the whole run (game-clock ms).
struct TLotAmbience {
  std::int32_t departLastPlay = 0;
  std::int32_t departInterval = 30000;
  std::int32_t crowLastPlay = 0;
  std::int32_t crowInterval = 20000;
  int crowCount = 0;
  // The car the labels show; only compared, never used.
  const TAuto* labelCar = nullptr;
};
extern TLotAmbience LotAmbience;

// The way on to the junkyard, beside the way back.
inline const TRect JunkYardButtonRect(160, 48, 325, 81);

class TCarLot : public TPanel {
 public:
  TCarLot();
  // Gives the background and the sounds back.
  ~TCarLot() override;

  // One-time set-up: the background, the buttons, the lot's scene and the
  // sounds.
  void Load();
  // Saves the mechanic, parks the cars (the workshop's car as an empty
  // spot) and shows the lot with its labels.
  void SetActive();

  void UpdateLabels();
  void PlayAmbience();
  void StopSounds();
  // The selected car into the workshop.
  void TakeSelectedCar();
  // Back to the workshop without a car chosen.
  void LeaveForWorkShop();
  // On to the junkyard.
  void LeaveForJunkYard();

  void OnRefresh() override;
  void OnKeyDown(int scanCode) override;
  void OnLeftDown(TPoint point) override;

  // Shared "CarLot.tga".
  TKitImage* background = nullptr;
  TImageButton backButton;
  TLotPane lotPane;
  TImageButton walkRightButton;
  TImageButton walkLeftButton;
  TImageButton junkYardButton;
  TTextArea careerLabel{57, 424, 162, 451};
  TTextArea purchaseLabel{194, 424, 299, 451};
  TTextArea repairTimeLabel{332, 424, 437, 451};
  TTextArea repairCostLabel{469, 424, 574, 451};
  // Shared.
  TVSound* fieldSound = nullptr;
  TVSound* crow1Sound = nullptr;
  TVSound* crow2Sound = nullptr;
  TVSound* departSound = nullptr;
  // Game clock of the last activation.
  std::int32_t activationTime = 0;
  // Reached only from the lot.
  std::unique_ptr<TJunkYard> junkYard;
};
