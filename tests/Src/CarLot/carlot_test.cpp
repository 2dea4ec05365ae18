// The car lot: its room with twelve places, cars parked and drawn standing
// on the floor, the selected car with its arrow and labels as the player
// walks, a click taking the car to the workshop, the ways back, the
// workshop's two Car Lot buttons, and the ambient sounds by the virtual
// clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Src/CarLot/carlot_fixture.h"
#include "Src/Job/job.h"
#include "Src/frameclock.h"
#include "Src/virtual_sound.h"
#include "Src/vsound.h"
#include "engine/camera.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "platform/scancodes.h"
#include "tools/max3ds/writer3ds.h"

namespace {

// A point inside the lot pane (83..548, 97..385), so a click there goes to the view.
const TPoint kPaneMiddle(315, 240);

// The world points of the copies parked at a spot.
std::vector<TVector3> ParkedPoints(const TSceneNode* spot) {
  std::vector<TVector3> points;
  for (const TSceneNode* child = spot->firstChild; child; child = child->nextSibling) {
    const auto* copy = static_cast<const TMeshNode*>(child);
    for (int v = 0; v < copy->mesh->vertexCount; ++v) {
      const TVector3 inCar =
          RotateByMatrix(copy->mesh->vertices[v].position, copy->localRotation) + copy->position;
      points.push_back(RotateByMatrix(inCar, spot->localRotation) + spot->position);
    }
  }
  return points;
}

// Compares only the shorter of the two lengths, and counts the positions whose values differ.
int Differences(const std::vector<int>& a, const std::vector<int>& b) {
  int count = 0;
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) count += a[i] != b[i];
  return count;
}

// A plain room with parking places at the given x, no textures.
void WriteRoom(const std::vector<float>& placeX) {
  max3ds::TSceneDesc scene;
  auto add = [&](const std::string& name, const TVector3& position, float half) {
    max3ds::TMeshDesc mesh;
    mesh.name = name;
    mesh.vertices = {{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}};
    mesh.faces = {{0, 1, 2, 7}, {0, 2, 3, 7}};
    scene.meshes.push_back(mesh);
    max3ds::TNodeDesc node;
    node.name = name;
    node.position = {{0, position, {}}};
    scene.nodes.push_back(node);
  };
  add("Floor", {0, 0, 0}, 3000);
  add("play_01", {-1000, 100, -400}, 5);
  add("play_02", {1000, 100, -400}, 5);
  add("CamFocus", {-1000, 60, 700}, 5);
  for (int n = 1; n <= int(placeX.size()); ++n)
    add(std::string(n < 10 ? "car_0" : "car_") + std::to_string(n), {placeX[n - 1], 0, 700}, 200);
  max3ds::TCameraDesc camera;
  camera.name = "Camera01";
  camera.position.Set(-1000, 100, -400);
  camera.target.Set(-1000, 60, 700);
  scene.cameras.push_back(camera);
  ASSERT_TRUE(max3ds::Save3ds(scene, "Data/Scenes/CarLot.3ds"));
}

// Checks the lot built from the sample room: twelve places, and materials for shadows, arrow, sky
// and scene. The parking nodes stay unparented.
TEST_F(CarLotTest, TheLotHoldsTwelvePlacesShadowsTheSkyAndTheArrow) {
  MakeLot();
  TLotPane& pane = CarLot->lotPane;
  EXPECT_EQ(pane.rect, TRect(83, 97, 548, 385));
  EXPECT_EQ(pane.parking.size(), 12u);
  EXPECT_EQ(pane.spots.size(), 12u);
  for (const auto& place : pane.parking) EXPECT_EQ(place->parent, nullptr) << "never drawn";
  for (const auto& shadow : pane.shadows) {
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->mesh->polygons[0].material, &pane.shadowMaterial);
  }
  EXPECT_FLOAT_EQ(pane.shadowMaterial.alpha, 0.5f);
  EXPECT_TRUE(pane.shadowMaterial.flags & kMaterialTwoSided);
  ASSERT_NE(pane.textures.Find("Bit"), nullptr);
  EXPECT_EQ(pane.arrowMaterial.texture, pane.textures.Find("Bit"));
  EXPECT_EQ(pane.arrowMaterial.blendSrc, kBlendOne);
  EXPECT_EQ(pane.arrowMaterial.blendDst, kBlendOne);
  EXPECT_NE(pane.skyMaterial.texture, nullptr);
  EXPECT_FALSE(pane.sceneMaterials.empty());
  EXPECT_FLOAT_EQ(pane.walkAbout.eyeHeight, 100.0f);
  EXPECT_NE(pane.walkAbout.footstep, nullptr);
}

// The room has fourteen places, but the lot keeps only twelve. Of thirteen cars, the twelfth fills
// slot 11 and lastParked stops at 12.
TEST_F(CarLotTest, ARoomWithMorePlacesThanSlotsGivesTheLotTwelve) {
  std::vector<float> fourteen;
  for (int n = 1; n <= 14; ++n) fourteen.push_back(-1000.0f + 150.0f * float(n));
  WriteRoom(fourteen);
  MakeLot();
  EXPECT_EQ(CarLot->lotPane.parking.size(), 12u);
  // Thirteen cars: the thirteenth finds no place and is not parked.
  const std::vector<TAuto*> cars = SignInWithCars(13);
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.cars[11], cars[11]);
  EXPECT_EQ(CarLot->lotPane.lastParked, 12);
}

// Three places for five cars: slots 3 and 4 stay empty.
TEST_F(CarLotTest, CarsBeyondTheRoomsPlacesAreNotParked) {
  WriteRoom({-850.0f, -700.0f, -550.0f});
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(5);
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.cars[2], cars[2]);
  EXPECT_EQ(CarLot->lotPane.cars[3], nullptr);
  EXPECT_EQ(CarLot->lotPane.cars[4], nullptr);
}

// Places of the same point project to the same x.
TEST_F(CarLotTest, OfTwoCarsAsNearTheMiddleTheLowerSlotIsSelected) {
  WriteRoom({-900.0f, -900.0f});
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(2);
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.selectedCar, cars[0]);
  // With the lower slot empty the other car is selected.
  mechanic->currentCar = cars[0];
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.selectedCar, cars[1]);
}

// A place at x = 3000 is expected to project outside the pane. arrowX then stays at 99999 with no
// car selected.
TEST_F(CarLotTest, ACarOutsideThePaneIsNotSelected) {
  // Far off to the side: its place projects beyond the pane's edge.
  WriteRoom({3000.0f});
  MakeLot();
  SignInWithCars(1);
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.selectedCar, nullptr);
  EXPECT_FLOAT_EQ(CarLot->lotPane.arrowX, 99999.0f);
}

// Draws the lot with and without cars. More than 1000 changed sampled pixels show the cars were
// drawn.
TEST_F(CarLotTest, ParkedCarsStandOnTheFloorAndAreDrawn) {
  MakeLot();
  SignInWithoutCar();
  CarLot->SetActive();
  const std::vector<int> empty = PanePixels();
  EXPECT_EQ(CarLot->lotPane.selectedCar, nullptr);

  const std::vector<TAuto*> cars = SignInWithCars(3);
  CarLot->SetActive();
  TLotPane& pane = CarLot->lotPane;
  EXPECT_GT(Differences(empty, PanePixels()), 1000) << "the cars are seen";
  for (int slot = 0; slot < 3; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(pane.cars[slot], cars[slot]);
    const TSceneNode* spot = pane.spots[slot].get();
    EXPECT_EQ(spot->parent, pane.walkAbout.scene);
    const std::vector<TVector3> points = ParkedPoints(spot);
    ASSERT_FALSE(points.empty());
    float low = 1e9f, high = -1e9f;
    for (const TVector3& p : points) {
      low = std::min(low, p.y);
      high = std::max(high, p.y);
    }
    // Each car's lowest point lies on the floor within 0.01, and its height spread of more than 3
    // shows it stands upright.
    EXPECT_NEAR(low, pane.walkAbout.floorPosition.y, 0.01f) << "on the floor";
    EXPECT_GT(high, low + 3.0f) << "upright";
    // A parked car's shadow sits 1 unit above the floor. The shadow of unused slot 3 stays out of
    // the scene.
    EXPECT_EQ(pane.shadows[slot]->parent, pane.walkAbout.scene);
    EXPECT_FLOAT_EQ(pane.shadows[slot]->position.y, pane.walkAbout.floorPosition.y + 1.0f);
  }
  EXPECT_EQ(pane.shadows[3]->parent, nullptr);
  // The walking camera starts in front of the first place.
  EXPECT_EQ(pane.selectedCar, cars[0]);
  // The first car's arrow lies within 40 pixels of the pane's middle column.
  EXPECT_LT(std::abs(pane.arrowX - 315.5f), 40.0f);
}

// The car in the workshop keeps its slot on the lot, but that slot holds neither a car nor a copy.
TEST_F(CarLotTest, TheWorkshopsCarIsAnEmptyPlace) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(3);
  mechanic->currentCar = cars[1];
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.cars[0], cars[0]);
  EXPECT_EQ(CarLot->lotPane.cars[1], nullptr);
  EXPECT_EQ(CarLot->lotPane.cars[2], cars[2]);
  EXPECT_EQ(CarLot->lotPane.spots[1]->firstChild, nullptr);
}

// The lot's only car is in the workshop, so nothing is selected and a click into the view changes
// nothing.
TEST_F(CarLotTest, WithItsOnlyCarInTheWorkshopTheLotIsEmptyAndAClickDoesNothing) {
  MakeLot();
  TAuto* car = SignInWithCar();
  CarLot->SetActive();
  EXPECT_EQ(CarLot->lotPane.selectedCar, nullptr);
  EXPECT_FLOAT_EQ(CarLot->lotPane.arrowX, 99999.0f);
  const std::vector<int> blank = AreaPixels(CarLot->careerLabel.rect);
  Click(kPaneMiddle.x, kPaneMiddle.y);
  EXPECT_EQ(EventDispatcher.defaultTarget, CarLot);
  EXPECT_EQ(mechanic->currentCar, car);
  EXPECT_EQ(AreaPixels(CarLot->careerLabel.rect), blank);
  // The blank label is the background itself.
  const std::vector<int> shown = AreaPixels(TRect(57, 424, 162, 451));
  EXPECT_EQ(std::count(shown.begin(), shown.end(), shown[0]), std::ptrdiff_t(shown.size()));
}

// Holding the right arrow key walks the camera until the second car is selected, for at most 200
// frames. The labels then show that car's figures.
TEST_F(CarLotTest, WalkingChangesTheSelectedCarAndItsLabels) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(3);
  CarLot->SetActive();
  TLotPane& pane = CarLot->lotPane;
  ASSERT_EQ(pane.selectedCar, cars[0]);
  const std::vector<int> first = AreaPixels(CarLot->careerLabel.rect);
  const std::vector<int> firstCost = AreaPixels(CarLot->purchaseLabel.rect);
  const float startX = pane.walkAbout.camera->position.x;

  plat::ScriptKeyDown(Next(), plat::ScanRight);
  for (int i = 0; i < 200 && pane.selectedCar == cars[0]; ++i) Frame();
  plat::ScriptKeyUp(Next(), plat::ScanRight);
  Frame();
  EXPECT_GT(pane.walkAbout.camera->position.x, startX);
  EXPECT_EQ(pane.selectedCar, cars[1]);
  EXPECT_EQ(LotAmbience.labelCar, cars[1]);
  EXPECT_NE(AreaPixels(CarLot->careerLabel.rect), first);
  EXPECT_NE(AreaPixels(CarLot->purchaseLabel.rect), firstCost);

  // The walk-left button, held, walks back to the first car.
  plat::ScriptMouseMove(Next(), 48, 368);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  for (int i = 0; i < 200 && pane.selectedCar != cars[0]; ++i) Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(pane.selectedCar, cars[0]);
  EXPECT_EQ(AreaPixels(CarLot->careerLabel.rect), first);
}

// A click into the view makes the selected car the workshop's car and picks model 1's parts bank.
// It resets the workshop region to 0 and tears down the lot's copies and selection.
TEST_F(CarLotTest, AClickIntoTheViewTakesTheSelectedCarToTheWorkshop) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(2);
  WorkShop->currentRegion = 2;
  CarLot->SetActive();
  ASSERT_EQ(CarLot->lotPane.selectedCar, cars[0]);
  LoggedLines().clear();
  Click(kPaneMiddle.x, kPaneMiddle.y);
  EXPECT_EQ(mechanic->currentCar, cars[0]);
  ASSERT_NE(mechanic->currentPartsBank, nullptr);
  EXPECT_EQ(mechanic->currentPartsBank->modelNumber, 1);
  EXPECT_EQ(WorkShop->currentRegion, 0);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_TRUE(Logged("..WorkShop Set Active."));
  EXPECT_TRUE(CarLot->lotPane.carCopies.empty());
  EXPECT_EQ(CarLot->lotPane.selectedCar, nullptr);
  for (TAuto* car : CarLot->lotPane.cars) EXPECT_EQ(car, nullptr);
  EXPECT_EQ(mechanic->cars.GetCount(), 2u) << "the car list is not changed";
}

// The profile is left with no parts banks. Taking the car must create a bank for model 1 at index
// 0.
TEST_F(CarLotTest, ACarWhoseModelHasNoBankGetsOneWhenItIsTaken) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(1);
  // A profile that lost its banks: looking the bank up finds none.
  for (TPartsBank* bank : mechanic->partsBanks) delete bank;
  mechanic->partsBanks.Clear();
  mechanic->currentPartsBank = nullptr;
  ASSERT_EQ(mechanic->FindPartsBank(1), -1);
  CarLot->SetActive();
  Click(kPaneMiddle.x, kPaneMiddle.y);
  EXPECT_EQ(mechanic->currentCar, cars[0]);
  ASSERT_NE(mechanic->currentPartsBank, nullptr);
  EXPECT_EQ(mechanic->currentPartsBank->modelNumber, 1);
  EXPECT_EQ(mechanic->FindPartsBank(1), 0);
}

TEST_F(CarLotTest, TheBackButtonReturnsToTheWorkshopWithoutACar) {
  MakeLot();
  SignInWithCars(2);
  CarLot->SetActive();
  // The point (400, 64) is the back button, which leaves without taking a car.
  Click(400, 64);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(mechanic->currentCar, nullptr);
  EXPECT_TRUE(CarLot->lotPane.carCopies.empty());
}

// Before the click the workshop has a car, so both Car Lot buttons are up.
TEST_F(CarLotTest, TheWorkshopsCarLotButtonsLeadToTheLot) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(2);
  mechanic->currentCar = cars[1];
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->carActions.carLotButton.state, kButtonUp);
  EXPECT_EQ(WorkShop->leavePanel.carLotButton.state, kButtonUp);

  // The car actions' button puts the car back on the lot.
  Click(580, 160);
  EXPECT_EQ(EventDispatcher.defaultTarget, CarLot);
  EXPECT_EQ(mechanic->currentCar, nullptr);
  EXPECT_EQ(CarLot->lotPane.cars[1], cars[1]);
  EXPECT_EQ(mechanic->cars.GetCount(), 2u);

  // Without a car the actions' button is disabled, the leave panel's leads
  // to the lot.
  Click(400, 64);
  ASSERT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(WorkShop->carActions.carLotButton.state, kButtonDisabled);
  EXPECT_EQ(WorkShop->leavePanel.carLotButton.state, kButtonUp);
  // The point (580, 340) is the leave panel's Car Lot button, which stays usable without a car.
  Click(580, 340);
  EXPECT_EQ(EventDispatcher.defaultTarget, CarLot);
}

// With a job set, both buttons are disabled after UpdateStates. The job lives on the stack, so the
// pointer is cleared before the test ends.
TEST_F(CarLotTest, DuringAJobTheWorkshopsCarLotButtonsAreDisabled) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(1);
  mechanic->currentCar = cars[0];
  TJob job;
  mechanic->currentJob = &job;
  WorkShop->carActions.UpdateStates();
  WorkShop->leavePanel.UpdateStates();
  EXPECT_EQ(WorkShop->carActions.carLotButton.state, kButtonDisabled);
  EXPECT_EQ(WorkShop->leavePanel.carLotButton.state, kButtonDisabled);
  mechanic->currentJob = nullptr;
}

// Plays the lot's sounds into a virtual output and runs the clock a second per frame.
class CarLotSoundTest : public CarLotTest {
 protected:
  void SetUp() override {
    CarLotTest::SetUp();
    sound = std::make_unique<TVirtualSound>();
    MakeLot();
  }
  void TearDown() override {
    // The sounds go before the output they play on.
    DeleteLot();
    sound.reset();
    CarLotTest::TearDown();
  }

  // Frames of a second each until the game clock has passed the time.
  void RunUntil(std::int32_t clock) {
    while (GameClock <= clock) Frame(1000);
  }
  bool Playing(TVSound* s) const { return s && s->IsPlaying(); }

  std::unique_ptr<TVirtualSound> sound;
};

// Checks the ambience on a timeline that starts when the lot is shown. The first crow comes at 20
// s, with later crow intervals of 25 to 55 s. The departing car comes at 30 s, with later
// intervals of 50 to 90 s. Crows alternate between the two crow sounds.
TEST_F(CarLotSoundTest, TheFieldLoopsAndCrowsAndACarFollowOnTheClock) {
  SignInWithCars(1);
  // The lot is first shown long after the start.
  RunUntil(100000);
  CarLot->SetActive();
  const std::int32_t shown = CarLot->activationTime;
  EXPECT_TRUE(Playing(CarLot->fieldSound));
  EXPECT_FALSE(Playing(CarLot->crow1Sound));

  // The first crow 20 s after the lot was shown, not after the start.
  RunUntil(shown + 19000);
  EXPECT_EQ(LotAmbience.crowCount, 0);
  RunUntil(shown + 20000);
  // The crow count is checked only after one more second-long frame.
  Frame(1000);
  EXPECT_EQ(LotAmbience.crowCount, 1);
  EXPECT_TRUE(Playing(CarLot->crow1Sound));
  EXPECT_FALSE(Playing(CarLot->crow2Sound));
  EXPECT_GE(LotAmbience.crowInterval, 25000);
  EXPECT_LT(LotAmbience.crowInterval, 55000);
  EXPECT_EQ(LotAmbience.departLastPlay, 0);

  // The departing car 30 s after it was shown.
  RunUntil(shown + 31000);
  EXPECT_GT(LotAmbience.departLastPlay, shown + 30000);
  EXPECT_TRUE(Playing(CarLot->departSound));
  EXPECT_GE(LotAmbience.departInterval, 50000);
  EXPECT_LT(LotAmbience.departInterval, 90000);

  // The next crow an interval after the first: the second sound.
  CarLot->crow1Sound->Stop();
  const std::int32_t crowed = LotAmbience.crowLastPlay;
  RunUntil(crowed + LotAmbience.crowInterval);
  Frame(1000);
  EXPECT_EQ(LotAmbience.crowCount, 2);
  EXPECT_TRUE(Playing(CarLot->crow2Sound));
  EXPECT_FALSE(Playing(CarLot->crow1Sound));
}

// Leaves once by the back button and once by taking the car. All three sounds are started by hand
// first, so every one of the four must be stopped by leaving.
TEST_F(CarLotSoundTest, LeavingEitherWayStopsAllFourSounds) {
  SignInWithCars(1);
  for (int way = 0; way < 2; ++way) {
    SCOPED_TRACE(way);
    CarLot->SetActive();
    for (TVSound* s : {CarLot->crow1Sound, CarLot->crow2Sound, CarLot->departSound}) s->Play();
    if (way == 0)
      Click(400, 64);
    else
      Click(kPaneMiddle.x, kPaneMiddle.y);
    ASSERT_EQ(EventDispatcher.defaultTarget, WorkShop);
    for (TVSound* s : {CarLot->fieldSound, CarLot->crow1Sound, CarLot->crow2Sound, CarLot->departSound})
      EXPECT_FALSE(Playing(s));
    // The second way takes the car, so the next pass clears the workshop's car to have both cars
    // on the lot again.
    mechanic->currentCar = nullptr;
  }
}

TEST_F(CarLotTest, TheJunkyardButtonShowsTheSelectedCarsYardOnShelves) {
  MakeLot();
  const std::vector<TAuto*> cars = SignInWithCars(2);
  const TPartsBank* bank = mechanic->partsBanks[0];
  ASSERT_GT(bank->yardParts.GetCount(), 0u);
  CarLot->SetActive();
  // The point (240, 64) is the junkyard button. The shelves show the bank's yard parts in yard
  // order, and the lot's copies are torn down.
  Click(240, 64);
  TJunkYard& yard = *CarLot->junkYard;
  EXPECT_EQ(EventDispatcher.defaultTarget, &yard);
  EXPECT_TRUE(Logged("..JunkYard Set Active."));
  EXPECT_EQ(yard.yardCount, int(bank->yardParts.GetCount()));
  EXPECT_GT(yard.shownCount, 0);
  ASSERT_GT(yard.pane.area.shelves.GetCount(), 0u);
  EXPECT_EQ(yard.pane.area.shelves[0]->parts[0], bank->yardParts[0]) << "in the yard's order";
  EXPECT_TRUE(CarLot->lotPane.carCopies.empty());

  Click(400, 64);
  EXPECT_EQ(EventDispatcher.defaultTarget, CarLot);
  // Going back empties the first shelf and parks the cars again.
  EXPECT_EQ(yard.pane.area.shelves[0]->placed.GetCount(), 0u) << "the shelves are cleared";
  EXPECT_EQ(CarLot->lotPane.cars[0], cars[0]);
}

// The heading under the junkyard's title says whose parts the shelves hold:
// the car chosen on the lot, or with none chosen the workshop's car, the
// car last worked on, or nothing.
TEST_F(CarLotTest, TheJunkyardsHeadingSaysWhosePartsItShows) {
  const struct {
    const char* what;
    TYardChoice choice;
    const char* heading;
  } cases[] = {
      {"a car chosen on the lot", TYardChoice::ChosenCar,
       "Used parts of the car you chose on the lot, as the yard has them."},
      {"none chosen, a car in the workshop", TYardChoice::WorkShopCar,
       "No car chosen on the lot: used parts of the car in your workshop."},
      {"none chosen, the workshop's car sold", TYardChoice::LastCar,
       "No car chosen on the lot: used parts of the car you last worked on."},
      {"no car ever", TYardChoice::NoCar, "Choose a car on the lot to see the yard's parts of it."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    MakeLot();
    std::unique_ptr<TAuto> sold;
    switch (c.choice) {
      case TYardChoice::ChosenCar:
        SignInWithCars(2);
        mechanic->currentCar = nullptr;
        break;
      case TYardChoice::WorkShopCar:
        SignInWithCar();
        break;
      case TYardChoice::LastCar:
        // sold deletes that car when the loop pass ends, since the test holds it after the sale.
        sold.reset(SignInWithCar());
        mechanic->SellCurrentCar(1000);
        break;
      case TYardChoice::NoCar:
        SignInWithoutCar();
        break;
    }
    CarLot->SetActive();
    ASSERT_EQ(CarLot->lotPane.selectedCar != nullptr, c.choice == TYardChoice::ChosenCar);
    Click(240, 64);
    TJunkYard& yard = *CarLot->junkYard;
    ASSERT_EQ(EventDispatcher.defaultTarget, &yard);
    EXPECT_EQ(yard.choice, c.choice);
    EXPECT_STREQ(yard.headingLabel.text.GetText(), c.heading);
    const std::vector<int> shown = AreaPixels(yard.headingLabel.rect);
    // The heading has been written: not all of its pixels are the same colour.
    EXPECT_LT(std::count(shown.begin(), shown.end(), shown[0]), std::ptrdiff_t(shown.size())) << "written";
    Click(400, 64);
    // The car is cleared and the lot deleted, so the next case builds a fresh lot.
    mechanic->currentCar = nullptr;
    DeleteLot();
  }
}

}  // namespace

namespace {

class CarLotDeathTest : public CarLotTest {};

TEST_F(CarLotDeathTest, ALotWithoutItsRoomIsFatal) {
  // The threadsafe style re-runs the test binary for the death test, instead of forking the
  // current process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::remove("Data/Scenes/CarLot.3ds");
  // Without CarLot.3ds, building the lot must exit with code 4 and log the loading error.
  EXPECT_EXIT(MakeLot(), ::testing::ExitedWithCode(4), "Src.CarLot.lotpane.*error loading CarLot mesh");
}

}  // namespace
