#pragma once
// The auction beside the workshop in a test game folder: the workshop's
// fixture (software mode, fonts, the test Mustang), the auction's pictures
// made of known colours, the sample stage and a one-colour sky, and a
// mechanic that notes its messages instead of showing them.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Src/Auction/auction.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/blitfont.h"
#include "Src/font_pictures.h"
#include "Src/frameclock.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/screens.h"
#include "tools/sampledata/auctionart.h"
#include "tools/sampledata/jpegwriter.h"

constexpr int AuctionBare = Cube(2, 2, 2);
constexpr int AuctionUp = Cube(0, 3, 3);
constexpr int AuctionDown = Cube(3, 0, 3);
constexpr int SkyColour = Cube(0, 5, 5);

// Frame f of the timer strip is all one colour of its own.
constexpr int TimerColour(int frame) { return Cube(1 + frame / 6, frame % 6, 5); }

class TNotingMechanic : public TMechanic {
 public:
  TNotingMechanic(int id, float cash) : TMechanic("Tester", id, cash, 0) {}
  void ShowMessage(const TString& title, const TString& text) override {
    messages.emplace_back(title.GetText(), text.GetText());
  }
  std::vector<std::pair<std::string, std::string>> messages;
};

inline void WriteAuctionPictures() {
  WriteCubeTga("Data/GfxDemo/Auction.tga", 640, 480, [](int, int) { return AuctionBare; });
  WriteCubeTga("Data/GfxDemo/AuctionUP.tga", 640, 480, [](int, int) { return AuctionUp; });
  WriteCubeTga("Data/GfxDemo/AuctionDN.tga", 640, 480, [](int, int) { return AuctionDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/Timer.tga", AuctionTimerSize * AuctionTimerFrames, AuctionTimerSize,
               [](int x, int) { return TimerColour(x / AuctionTimerSize); });
}

inline void WriteAuctionStage() {
  std::filesystem::create_directories("Data/Scenes");
  ASSERT_TRUE(max3ds::Save3ds(sampledata::AuctionScene(), "Data/Scenes/Auction.3ds"));
  const std::vector<sampledata::Rgb> sky(64 * 64, sampledata::Rgb{0, 255, 255});
  ASSERT_TRUE(sampledata::WriteJpeg("Data/Scenes/Clouds.jpg", 64, 64, sky));
}

class AuctionTest : public WorkShopTest {
 protected:
  void SetUp() override {
    WorkShopTest::SetUp();
    // The game's second model, which needs skill level 2: random cars for
    // the tests' mechanics, of level 0, are Mustangs.
    WriteCarModel("Data/Cars/cab.car", CabSpec());
    WriteAuctionPictures();
    WriteAuctionStage();
    ScaleModelToCentimetres();
    CashFont = new TBlitFont("Data\\Standard.bmp", FullCharset, 6, false, true, 0.4f);
    Auction = new TAuction;
    Auction->Load();
  }
  void TearDown() override {
    delete Auction;
    Auction = nullptr;
    CurrentMechanic = nullptr;
    seller.reset();
    delete CashFont;
    CashFont = nullptr;
    WorkShopTest::TearDown();
  }

  // The workshop's test car is a few units across; the stage is built in
  // the game's centimetres, so the car grows to a car's size.
  void ScaleModelToCentimetres() {
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh) continue;
      TMesh& mesh = *node->mesh;
      for (int i = 0; i < mesh.vertexCount; ++i)
        mesh.vertices[i].position = mesh.vertices[i].position * 60.0f;
      mesh.ComputeMeshBounds();
      node->Prepare();
    }
  }

  // A mechanic of the id with that much cash, signed in, without a car.
  TNotingMechanic& SignIn(float cash, int id = 1) {
    seller = std::make_unique<TNotingMechanic>(id, cash);
    seller->autoJobRequest = false;
    CurrentMechanic = seller.get();
    return *seller;
  }
  // The same with a car of every part in the workshop.
  TAuto* SignInWithFullCar(float cash, int id = 1) {
    SignIn(cash, id);
    TAuto* car = seller->AddNewCar(1);
    for (int partId = 1; partId <= 8; ++partId)
      if (!car->FindPart(partId)) car->AddPart(partId, 3.0f, 0.0f, 100, false);
    // Finished: no "Car Complete" message when the workshop shows it.
    car->finished = true;
    seller->currentCar = car;
    return car;
  }

  // No computer bidder will ever want to bid.
  static void SilenceBidders() {
    for (TAuctionBidder& bidder : Auction->bidPanel.bidders) {
      bidder.randomFactor = 0.0f;
      bidder.leading = false;
    }
  }
  // Frames until the car has arrived and the bidding runs.
  void DriveToBidding() {
    for (int i = 0; i < 200 && Auction->state != kAuctionBidding; ++i) Frame();
    ASSERT_EQ(Auction->state, kAuctionBidding);
  }
  // Frames until the lot's time is up and an outcome has come.
  void RunOutTheClock() {
    for (int i = 0; i < 1200 && EventDispatcher.defaultTarget == Auction && Auction->state == kAuctionBidding;
         ++i)
      Frame(50);
  }

  std::unique_ptr<TNotingMechanic> seller;
};
