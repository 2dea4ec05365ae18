#pragma once
// The auction: cars bought at random (buying mode) or the workshop's car
// sold to six computer bidders (selling mode), one lot at a time on a 3D
// stage, against a timer.

#include "Src/Auction/bidpane.h"
#include "Src/Auction/bidpanel.h"
#include "Src/container.h"
#include "Src/imagebutton.h"

class TAuto;
class TKitImage;
class TVSound;

enum : int {
  kAuctionMoving = 0,
  kAuctionBidding = 2,
};

class TAuction : public TPanel {
 public:
  TAuction();
  // Deletes a car on sale that nobody owns, gives the shared pictures and
  // sounds back.
  ~TAuction() override;

  // Background, buttons, the stage, the bidding's pictures and sounds, the
  // crowd.
  void Load();
  // The caller sets selling first: 1 sells the current car, 0 buys.
  void SetActive();
  // The per-frame step.
  void OnRefresh() override;

  void UpdateDriving();
  void UpdateBidding();
  // In buying mode while bidding: the car drives away and a new one comes.
  void NextCar();
  // The outcomes: each shows its message and leaves.
  void CancelSale();
  void SellCar();
  void WinCar();
  // Back to the workshop.
  void Leave();
  // Says that no car can be offered, and leaves.
  void LeaveWithoutCars();
  void DisposeCar();
  // A car of a model the mechanic's skill allows, worn as skill level 1's
  // cars are; null when no model can be used.
  TAuto* NewRandomCar();

  // Shared "Auction.tga".
  TKitImage* background = nullptr;
  TImageButton backButton;
  TImageButton bidButton;
  TImageButton nextCarButton;
  TBidPane bidPane;
  TBidPanel bidPanel;
  // Shared, looping.
  TVSound* crowdSound = nullptr;
  int selling = 0;
  int state = kAuctionBidding;
  TAuto* carOnSale = nullptr;
  bool newCar = false;
};
