#include "Src/WorkShop/workshop.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Src/Job/job.h"
#include "Src/WorkShop/pointer_player.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/part.h"
#include "Src/partbutton.h"
#include "Src/partsbank.h"
#include "platform/scancodes.h"

namespace {

TEST_F(WorkShopTest, SetUpLeavesTheSprayCanCurrentAndTheWorkshopTheTargets) {
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
  EXPECT_EQ(WorkShop->currentRegion, 0);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(EventDispatcher.keyboardTarget, WorkShop);
  EXPECT_EQ(AutoWorkshop, WorkShop);
  // Children in the order events reach them.
  ASSERT_EQ(WorkShop->children.GetCount(), 6u);
  EXPECT_EQ(WorkShop->children[0], &WorkShop->repairPanel);
  EXPECT_EQ(WorkShop->children[1], &WorkShop->carView);
  EXPECT_EQ(WorkShop->children[5], &WorkShop->cameraPanel);
}

// The game's paths use its own separator in the log, as they are built:
// "Data\GfxDemo\Overlays\DecalsPanel.tga".
TEST_F(WorkShopTest, TheResourcesItLoadsAreLoggedWithBackslashes) {
  int resources = 0;
  for (const std::string& line : LoggedLines()) {
    if (line.rfind("Loading Resource: ", 0) != 0) continue;
    ++resources;
    EXPECT_EQ(line.find('/'), std::string::npos) << line;
  }
  EXPECT_GT(resources, 20);
  EXPECT_TRUE(Logged("Loading Resource: Data\\GfxDemo\\Overlays\\DecalsPanel.tga"));
}

TEST_F(WorkShopTest, EnteringShowsTheBackgroundTheButtonsAndTheTurningCar) {
  SignInWithCar();
  LoggedLines().clear();
  WorkShop->SetActive();
  EXPECT_TRUE(Logged("Setting WorkShop Active.."));
  EXPECT_TRUE(Logged("..WorkShop Set Active."));
  EXPECT_EQ(LoggedLines().back(), "..WorkShop Set Active.");

  // The whole-car view is down, the other views up; the Car Lot leave button
  // is up.
  EXPECT_EQ(Front(60, 60), WorkShopDown);
  EXPECT_EQ(Front(180, 60), WorkShopUp);
  EXPECT_EQ(Front(600, 340), WorkShopUp);
  EXPECT_EQ(Front(615, 465), WorkShopUp) << "the sign-in button";
  EXPECT_EQ(Front(580, 118), WorkShopUp) << "the Condition button";
  // In region 0 the camera panel offers the air ratchet, current, and the
  // engine; the spray can is not offered.
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
  EXPECT_TRUE(WorkShop->cameraPanel.toolChosen);
  EXPECT_EQ(Front(440, 120), WorkShopDown);
  EXPECT_EQ(Front(440, 200), WorkShopBare);
  EXPECT_EQ(Front(440, 320), WorkShopUp);

  // The first frames draw the car view until the camera has arrived: the
  // view is not the bare background, and it holds more than the clear colour.
  Frame();
  std::vector<int> pixels = CarViewPixels();
  int background = 0;
  for (int p : pixels) background += p == WorkShopBare;
  EXPECT_EQ(background, 0);
  int clear = 0;
  for (int p : pixels) clear += p == pixels.front();
  EXPECT_LT(clear, static_cast<int>(pixels.size())) << "something besides the clear colour";
  SettleCamera();
  EXPECT_FALSE(WorkShop->carView.IsDirty());
  EXPECT_TRUE(WorkShop->carView.CameraArrived());
  // The key help sits in the view's top-left corner.
  EXPECT_NE(Front(10, 90), Front(200, 338));
}

TEST_F(WorkShopTest, RightDraggingOrbitsTheCameraWhichEasesTowardsItsTargets) {
  SignInWithCar();
  WorkShop->SetActive();
  SettleCamera();
  const std::vector<int> before = CarViewPixels();
  const float yaw = WorkShop->carView.targetAngles.y;

  plat::ScriptMouseMove(Next(), 200, 200);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseRight);
  Frame();
  plat::ScriptMouseMove(Next(), 240, 200);
  Frame();
  EXPECT_NEAR(WorkShop->carView.targetAngles.y, yaw - 40 * 0.03f, 1e-4f);
  // One easing step a drawn frame: three quarters of the way each time.
  EXPECT_FALSE(WorkShop->carView.CameraArrived());
  plat::ScriptButtonUp(Next(), plat::MouseRight);
  SettleCamera();
  EXPECT_TRUE(WorkShop->carView.CameraArrived());
  EXPECT_GT(Differences(before, CarViewPixels()), 10) << "the car turned";

  // Idle: nothing is drawn any more, the view stays clean.
  Frame();
  EXPECT_FALSE(WorkShop->carView.IsDirty());
}

// The pointer follows the cursor only every 17 ms, and the game draws frames
// faster than that: each movement turns the car once, whatever the rate.
TEST_F(WorkShopTest, ADragInStepsTurnsByItsLengthAtAnyFrameRate) {
  SignInWithCar();
  WorkShop->SetActive();
  for (const std::uint32_t frameMs : {2u, 5u, 16u, 40u}) {
    plat::ScriptMouseMove(Next(), 200, 200);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseRight);
    Frame(frameMs);
    const TVector3 start = WorkShop->carView.targetAngles;
    for (int step = 1; step <= 5; ++step) {
      plat::ScriptMouseMove(Next(), 200 + 2 * step, 200 + step);
      for (int frame = 0; frame < 6; ++frame) Frame(frameMs);
    }
    EXPECT_NEAR(WorkShop->carView.targetAngles.y, start.y - 10 * 0.03f, 1e-4f) << frameMs << " ms a frame";
    EXPECT_NEAR(WorkShop->carView.targetAngles.x, start.x - 5 * 0.03f, 1e-4f) << frameMs << " ms a frame";
    plat::ScriptButtonUp(Next(), plat::MouseRight);
    Frame();
  }
}

struct TDragCase {
  const char* what;
  std::vector<TPlayerInput> input;
  TPoint turn;  // pixels
  TPoint start{200, 200};
};

class WorkShopDragTest : public WorkShopTest {
 protected:
  // Plays each drag at every timing from its start, level, so that no drag
  // meets the pitch's limits.
  void ExpectDragTurns(const std::vector<TDragCase>& cases, TPointerPlayer& player) {
    TCarView& view = WorkShop->carView;
    for (const TPlayerTiming& timing : PlayerTimings) {
      for (const TDragCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + timing.what);
        plat::ScriptMouseMove(Next(), c.start.x, c.start.y);
        Frame();
        Frame();
        view.targetAngles.x = 1.5707964f;
        const TVector3 start = view.targetAngles;
        player.Play(timing, c.input);
        EXPECT_NEAR(view.targetAngles.y, start.y - float(c.turn.x) * 0.03f, 1e-4f);
        EXPECT_NEAR(view.targetAngles.x, start.x - float(c.turn.y) * 0.03f, 1e-4f);
        EXPECT_FALSE(view.HoldsPointer()) << "the drag ended with its release";
      }
    }
  }
};

using A = Arrival;
constexpr int R = plat::MouseRight;

// A right-drag turns the car by its length, 0.03 rad a pixel, wherever in a
// frame its movements arrive and the pointer follows them (the drawing step
// included); it starts where the press was made, so a movement that comes
// with the press turns nothing, and it ends where the release was made.
TEST_F(WorkShopDragTest, ADragTurnsByItsLengthWhereverInAFrameThePointerMoves) {
  const std::vector<TDragCase> cases = {
      {"five 2-px steps",
       {{A::BetweenFrames, 0, 0, R},
        {A::Drawing, 2, 1},
        {A::FrameStart, 2, 1},
        {A::BetweenFrames, 2, 1},
        {A::Drawing, 2, 1},
        {A::Drawing, 2, 1},
        {A::FrameStart, 0, 0, 0, R}},
       {10, 5}},
      {"50 px in one move",
       {{A::FrameStart, 0, 0, R}, {A::Drawing, 50, 0}, {A::Drawing, 0, 0, 0, R}},
       {50, 0}},
      {"1 px at a time",
       {{A::Drawing, 0, 0, R},
        {A::Drawing, 1, 0},
        {A::Drawing, 0, 1},
        {A::FrameStart, 1, 0},
        {A::BetweenFrames, 0, -1},
        {A::Drawing, -1, 0},
        {A::Drawing, 0, 1},
        {A::BetweenFrames, 0, 0, 0, R}},
       {1, 1}},
      {"a move with the press, at a frame's start",
       {{A::FrameStart, 40, 0, R}, {A::Drawing, 0, 0, 0, R}},
       {0, 0}},
      {"a move with the press, while drawing", {{A::Drawing, 40, 0, R}, {A::FrameStart, 0, 0, 0, R}}, {0, 0}},
      {"a move with the press, between frames",
       {{A::BetweenFrames, 40, 0, R}, {A::BetweenFrames, 0, 0, 0, R}},
       {0, 0}},
      {"a move with the press, steps in quick turn, a move with the release",
       {{A::Drawing, 30, 10, R, 0, false},
        {A::FrameStart, -4, 2, 0, 0, false},
        {A::Drawing, -4, 2, 0, 0, false},
        {A::BetweenFrames, -4, 2},
        {A::Drawing, 6, 0, 0, R}},
       {-6, 6}},
  };
  SignInWithCar();
  WorkShop->SetActive();
  TPointerPlayer player;
  ExpectDragTurns(cases, player);
  // The pointer did follow the cursor while the workshop drew, and input
  // arrived at every point of a frame.
  EXPECT_GT(player.watch.movedWhileDrawing, 20);
  for (int arrived : player.arrived) EXPECT_GT(arrived, 10);
}

// A drag started in the view goes on wherever the pointer goes until its
// release: out of the view, past the screen's edge (where the pointer stops
// at the edge) and back, with the release inside or outside the view. The
// view spans (5, 85)-(385, 342).
TEST_F(WorkShopDragTest, ADragThatLeavesTheViewTurnsByThePointersWholeMovement) {
  const std::vector<TDragCase> cases = {
      {"out past the screen's left edge and back",
       {{A::BetweenFrames, 0, 0, R},
        {A::Drawing, -140, 0},
        {A::FrameStart, 180, 0},
        {A::Drawing, 0, 0, 0, R}},
       {40, 0},
       {100, 200}},
      {"out to the left, on past the screen's edge, released there",
       {{A::FrameStart, 0, 0, R}, {A::Drawing, -30, 0}, {A::BetweenFrames, -40, 3, 0, R}},
       {-30, 3},
       {30, 200}},
      {"released at the screen's edge with a move",
       {{A::Drawing, 0, 0, R}, {A::Drawing, -140, 0, 0, R}},
       {-100, 0},
       {100, 200}},
      {"out to the right over the panels, along and released there",
       {{A::FrameStart, 0, 0, R},
        {A::Drawing, 20, 0},
        {A::Drawing, 30, 4},
        {A::FrameStart, 60, -2},
        {A::BetweenFrames, 15, 0, 0, R}},
       {125, 2},
       {360, 200}},
      {"out over the top, along and back in",
       {{A::Drawing, 0, 0, R},
        {A::FrameStart, 0, -20},
        {A::Drawing, 50, 0},
        {A::BetweenFrames, 0, 10},
        {A::FrameStart, -10, 5, 0, R}},
       {40, -5},
       {200, 95}},
      {"out and back in quick turn",
       {{A::Drawing, 0, 0, R},
        {A::FrameStart, -150, 0, 0, 0, false},
        {A::Drawing, 100, 0, 0, 0, false},
        {A::BetweenFrames, 70, 0},
        {A::Drawing, 0, 0, 0, R}},
       {20, 0},
       {100, 200}},
  };
  SignInWithCar();
  WorkShop->SetActive();
  TPointerPlayer player;
  ExpectDragTurns(cases, player);
}

// A right-drag started outside the view turns nothing there; from the frame
// it reaches the view it turns the car by the movement since the frame
// before, and the view holds it as one started inside until the release.
TEST_F(WorkShopDragTest, ARightDragStartedOutsideTheViewTurnsFromTheFrameItReachesIt) {
  const std::vector<TDragCase> cases = {
      {"pressed over the panels, moved there",
       {{A::FrameStart, 0, 0, R}, {A::Drawing, 40, 5}, {A::Drawing, 0, 0, 0, R}},
       {0, 0},
       {450, 200}},
      {"pressed left of the view, into it and on",
       {{A::FrameStart, 0, 0, R}, {A::Drawing, 20, 0}, {A::BetweenFrames, 10, 0}, {A::Drawing, 0, 0, 0, R}},
       {30, 0},
       {0, 200}},
      {"pressed left of the view, into it and out again",
       {{A::FrameStart, 0, 0, R}, {A::Drawing, 20, 0}, {A::BetweenFrames, -18, 0}, {A::Drawing, 0, 0, 0, R}},
       {2, 0},
       {0, 200}},
  };
  SignInWithCar();
  WorkShop->SetActive();
  TPointerPlayer player;
  ExpectDragTurns(cases, player);
}

TEST_F(WorkShopTest, PitchStopsAtAnEighthOfATurnFromEitherPole) {
  SignInWithCar();
  WorkShop->SetActive();
  TCarView& view = WorkShop->carView;
  plat::ScriptMouseMove(Next(), 200, 300);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseRight);
  Frame();
  plat::ScriptMouseMove(Next(), 200, 100);
  Frame();
  EXPECT_FLOAT_EQ(view.targetAngles.x, CarViewMaxPitch);
  plat::ScriptMouseMove(Next(), 200, 330);
  Frame();
  EXPECT_FLOAT_EQ(view.targetAngles.x, CarViewMinPitch);
  // Held without moving: nothing changes.
  const TVector3 angles = view.targetAngles;
  Frame();
  EXPECT_FLOAT_EQ(view.targetAngles.x, angles.x);
  EXPECT_FLOAT_EQ(view.targetAngles.y, angles.y);
  plat::ScriptButtonUp(Next(), plat::MouseRight);
  Frame();
}

TEST_F(WorkShopTest, ArrowKeysOrbitAtFiveRadiansASecond) {
  SignInWithCar();
  WorkShop->SetActive();
  SettleCamera();
  const float yaw = WorkShop->carView.targetAngles.y;
  plat::ScriptKeyDown(Next(), plat::ScanRight);
  Frame();
  Frame();
  plat::ScriptKeyUp(Next(), plat::ScanRight);
  Frame();
  const float turned = WorkShop->carView.targetAngles.y - yaw;
  EXPECT_GT(turned, 0.0f);
  EXPECT_LT(turned, 1.0f);
  // Left turns back.
  plat::ScriptKeyDown(Next(), plat::ScanLeft);
  Frame();
  plat::ScriptKeyUp(Next(), plat::ScanLeft);
  Frame();
  EXPECT_LT(WorkShop->carView.targetAngles.y - yaw, turned);
}

TEST_F(WorkShopTest, ArrowKeysHeldAcrossALongWaitTurnByAtMostOneFramesStep) {
  constexpr float kOrbitPerSecond = 5.0f;
  SignInWithCar();
  WorkShop->SetActive();
  SettleCamera();
  plat::ScriptKeyDown(Next(), plat::ScanRight);
  Frame();
  const float normalStep = kOrbitPerSecond * FrameTime;
  const float before = WorkShop->carView.targetAngles.y;
  // Two seconds in which nothing ticks the clock (a load, a busy machine).
  Frame(2000);
  const float afterWait = WorkShop->carView.targetAngles.y - before;
  EXPECT_GT(afterWait, normalStep);
  EXPECT_LE(afterWait, kOrbitPerSecond * kStallSample);
  // The frames that follow turn no faster than the one after the wait.
  for (int i = 0; i < 12; ++i) {
    const float start = WorkShop->carView.targetAngles.y;
    Frame();
    EXPECT_LE(WorkShop->carView.targetAngles.y - start, afterWait) << "frame " << i;
  }
  plat::ScriptKeyUp(Next(), plat::ScanRight);
  Frame();
}

TEST_F(WorkShopTest, ViewButtonsChooseTheRegionAndTheCameraPanelItsTools) {
  TAuto* car = SignInWithCar();
  WorkShop->SetActive();
  struct Case {
    int x;
    int region;
    int tool;
    bool sprayOffered;
    bool engineOffered;
  };
  const Case cases[] = {{180, 1, kToolAirRatchet, false, true},
                        {280, 2, kToolAirRatchet, true, false},
                        {400, 3, kToolAirRatchet, false, false},
                        {60, 0, kToolAirRatchet, false, true}};
  for (const Case& c : cases) {
    Click(c.x, 60);
    SCOPED_TRACE(c.region);
    EXPECT_EQ(WorkShop->currentRegion, c.region);
    EXPECT_TRUE(WorkShop->IsToolCurrent(c.tool));
    EXPECT_EQ(Front(c.x + 20, 70), WorkShopDown);
    const TPtrArray<TUIElement>& tools = WorkShop->cameraPanel.children;
    bool spray = false, engine = false;
    for (TUIElement* child : tools) {
      spray |= child == &WorkShop->cameraPanel.sprayButton;
      engine |= child == &WorkShop->cameraPanel.engineButton;
    }
    EXPECT_EQ(spray, c.sprayOffered);
    EXPECT_EQ(engine, c.engineOffered);
    EXPECT_EQ(Front(440, 200), c.sprayOffered ? WorkShopUp : WorkShopBare);
    // Only the region's parts are shown.
    for (TPart* part : car->parts) {
      if (!part || !part->meshNode) continue;
      const bool inRegion = c.region == 0 ? part->partData->inCarView : part->partData->region == c.region;
      EXPECT_EQ(part->meshNode->IsVisible(), inRegion) << part->partData->name.GetText();
    }
  }
}

TEST_F(WorkShopTest, InRegionTwoTheSprayCanStaysCurrentThroughARefresh) {
  SignInWithCar();
  WorkShop->SetActive();
  Click(280, 60);
  Click(440, 200);
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
  SendRefresh(WorkShop);
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
  EXPECT_FALSE(WorkShop->cameraPanel.toolChosen);
  Click(440, 120);
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
  Click(400, 60);
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
}

TEST_F(WorkShopTest, TheConditionButtonShowsThePartsAloneWhileItIsHeld) {
  SignInWithCar();
  WorkShop->SetActive();
  TMeshNode* body = nullptr;
  for (TMeshNode* node : model->mainMeshes)
    if (node && std::string(node->name.GetText()) == "$0body") body = node;
  ASSERT_NE(body, nullptr);
  body->Show();
  TPart* engine = CurrentMechanic->currentCar->FindPart(1);
  ASSERT_NE(engine, nullptr);
  engine->condition = 1;
  plat::ScriptMouseMove(Next(), 580, 118);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  EXPECT_FALSE(body->IsVisible());
  EXPECT_EQ(engine->meshNode->mesh->polygons[0].material, &GetConditionMaterial(1)->highlightMaterial);
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(engine->meshNode->mesh->polygons[0].material, &GetConditionMaterial(1)->partMaterial);
  EXPECT_TRUE(engine->meshNode->IsVisible());
}

TEST_F(WorkShopTest, AnEmptyWorkshopSaysSoAndDisablesTheCarsButtons) {
  SignInWithoutCar();
  WorkShop->currentRegion = 2;
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->currentRegion, 2) << "the region of the last visit stays";
  EXPECT_EQ(Front(580, 118), WorkShopBare) << "Condition disabled";
  EXPECT_EQ(WorkShop->cameraPanel.children.GetCount(), 0u);
  Frame();
  // The black message box (21,165)-(369,262), its text inside, the clear
  // colour around it.
  EXPECT_EQ(Front(22, 166), 0);
  EXPECT_EQ(Front(368, 261), 0);
  int ink = 0;
  for (int y = 166; y < 262; ++y)
    for (int x = 22; x < 368; ++x) ink += Front(x, y) != 0;
  EXPECT_GT(ink, 100);
  EXPECT_NE(Front(10, 100), 0);
  // Choosing a view changes the region, shows nothing and offers no tool.
  Click(180, 60);
  EXPECT_EQ(WorkShop->currentRegion, 1);
  EXPECT_EQ(WorkShop->cameraPanel.children.GetCount(), 0u);
}

// An empty workshop's view buttons show its region and no job that is over:
// after a job that allowed the body alone, after a restart, and for a new
// mechanic after one who worked in another view. Each screen is the one an
// empty workshop shows when it is entered in that view afresh.
TEST_F(WorkShopTest, AnEmptyWorkshopsViewButtonsShowItsRegionAndNoJobThatIsOver) {
  auto screen = [this] {
    plat::ScriptMouseMove(Next(), 620, 20);
    Frame();
    Frame();
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(Front(x, y));
    return pixels;
  };
  // As the sign-in screen opens the workshop for the mechanic it chose.
  auto signInWithoutCar = [this] {
    SignInWithoutCar();
    WorkShop->SetActive();
    SelectView(0, false);
  };
  TJob bodyOnly;
  bodyOnly.legalModes[1] = false;
  bodyOnly.legalModes[3] = false;
  const struct {
    const char* what;
    std::function<void()> play;
    int view;
  } cases[] = {
      {"after a job in the body alone",
       [&] {
         SignInWithCar();
         CurrentMechanic->currentJob = &bodyOnly;
         WorkShop->SetActive();
         Click(280, 60);
         ASSERT_EQ(WorkShop->currentRegion, 2);
         ASSERT_EQ(Front(145, 50), WorkShopBare) << "ENGINE greyed during the job";
         // The job ends: its car goes, and the workshop is entered again.
         CurrentMechanic->currentJob = nullptr;
         CurrentMechanic->currentCar = nullptr;
         WorkShop->SetActive();
       },
       2},
      {"after a restart", [&] { signInWithoutCar(); }, 0},
      {"a new mechanic after one in the chassis view",
       [&] {
         SignInWithCar();
         WorkShop->SetActive();
         Click(400, 60);
         ASSERT_EQ(WorkShop->currentRegion, 3);
         signInWithoutCar();
       },
       0},
  };
  const int buttonX[] = {10, 145, 250, 340};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    delete WorkShop;
    WorkShop = new TWorkShop;
    WorkShop->Load();
    ASSERT_NO_FATAL_FAILURE(c.play());
    EXPECT_EQ(WorkShop->currentRegion, c.view);
    const std::vector<int> shown = screen();
    for (int view = 0; view < WorkShopViewCount; ++view)
      EXPECT_EQ(Front(buttonX[view], 50), view == c.view ? WorkShopDown : WorkShopUp) << "view " << view;

    delete WorkShop;
    WorkShop = new TWorkShop;
    WorkShop->Load();
    SignInWithoutCar();
    WorkShop->currentRegion = c.view;
    WorkShop->SetActive();
    EXPECT_EQ(Differences(shown, screen()), 0);
  }
}

TEST_F(WorkShopTest, AJobThatForbidsTheWholeCarStartsInTheFirstRegionItAllows) {
  SignInWithCar();
  TJob job;
  job.legalModes[0] = false;
  job.legalModes[1] = false;
  CurrentMechanic->currentJob = &job;
  WorkShop->SetActive();
  EXPECT_EQ(WorkShop->currentRegion, 2);
  EXPECT_EQ(Front(280, 60), WorkShopDown);
  EXPECT_EQ(Front(180, 60), WorkShopBare) << "region 1 forbidden";
  EXPECT_EQ(Front(60, 60), WorkShopUp) << "view 0 is never disabled";
  // The whole car is refused, region 3 allowed.
  Click(60, 60);
  EXPECT_EQ(WorkShop->currentRegion, 2);
  Click(400, 60);
  EXPECT_EQ(WorkShop->currentRegion, 3);
  // During a job only the air ratchet is offered; the sign-in button stays,
  // since leaving asks first whether to give the job up.
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
  EXPECT_EQ(Front(615, 465), WorkShopUp);
  CurrentMechanic->currentJob = nullptr;
}

TEST_F(WorkShopTest, WithoutSoundTheEngineButtonSaysSoOnRelease) {
  TAuto* car = SignInWithCar();
  WorkShop->SetActive();
  plat::ScriptMouseMove(Next(), 440, 320);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  ASSERT_EQ(mechanic->titles.size(), 1u);
  EXPECT_EQ(mechanic->titles[0], "* ERROR *");
  EXPECT_FALSE(WorkShop->cameraPanel.engineRun.running);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_FALSE(car->running);
}

TEST_F(WorkShopTest, TheEngineRunOwnsTheFrameUntilItsSoundsEndOrAShortPressIsReleased) {
  TAuto* car = SignInWithCar();
  WorkShop->SetActive();
  TEngineRunPanel& run = WorkShop->cameraPanel.engineRun;
  run.Start();
  ASSERT_TRUE(run.running) << "the car has its starter";
  EXPECT_TRUE(car->running);
  EXPECT_EQ(EventDispatcher.defaultTarget, &run);
  // A release within half a second stops the engine at once.
  run.Stop();
  EXPECT_FALSE(run.running);
  EXPECT_FALSE(car->running);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);

  // Held longer, the engine runs until its start sounds end: silent here,
  // so at its first step, which is the run's own frame.
  run.Start();
  ASSERT_TRUE(run.running);
  LastEngineStep = 0;
  Frame();
  EXPECT_GT(LastEngineStep, 0);
  EXPECT_FALSE(run.running);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  run.Stop();
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop) << "a late release changes nothing";
}

TEST_F(WorkShopTest, LeavingTheCarViewHandsThePointerBackToTheGlove) {
  SignInWithCar();
  WorkShop->SetActive();
  plat::ScriptMouseMove(Next(), 200, 200);
  Frame();
  EXPECT_TRUE(WorkShop->carView.pointerInside);
  EXPECT_TRUE(EventDispatcher.pointer.toolMode);
  plat::ScriptMouseMove(Next(), 450, 420);
  Frame();
  EXPECT_FALSE(WorkShop->carView.pointerInside);
  EXPECT_FALSE(EventDispatcher.pointer.toolMode);
}

TEST_F(WorkShopTest, TheDeveloperMechanicsRepairKeysDoNothing) {
  TAuto* car = SignInWithCar(FirstDeveloperMechanicId);
  TPart* engine = car->FindPart(1);
  ASSERT_NE(engine, nullptr);
  engine->condition = 1;
  WorkShop->SetActive();
  plat::ScriptKeyDown(Next(), plat::ScanDelete);
  plat::ScriptKeyDown(Next(), plat::ScanPageDown);
  for (int i = 0; i < 200; ++i) Frame();
  EXPECT_EQ(engine->condition, 1);
  plat::ScriptKeyUp(Next(), plat::ScanDelete);
  plat::ScriptKeyUp(Next(), plat::ScanPageDown);
  Frame();
}

TEST_F(WorkShopTest, TheRepairKeysRepairTheRegionOnceASecond) {
  TAuto* car = SignInWithCar();
  TPart* engine = car->FindPart(1);
  TPart* hood = car->FindPart(4);
  ASSERT_NE(engine, nullptr);
  ASSERT_NE(hood, nullptr);
  engine->condition = 1;
  hood->condition = 2;
  WorkShop->SetActive();
  Click(180, 60);
  const float cash = CurrentMechanic->cash;
  plat::ScriptKeyDown(Next(), plat::ScanDelete);
  plat::ScriptKeyDown(Next(), plat::ScanPageDown);
  for (int i = 0; i < 150; ++i) Frame();
  EXPECT_EQ(engine->condition, 3);
  EXPECT_EQ(hood->condition, 2) << "the hood is in region 2";
  EXPECT_LT(CurrentMechanic->cash, cash);
  plat::ScriptKeyUp(Next(), plat::ScanDelete);
  plat::ScriptKeyUp(Next(), plat::ScanPageDown);
  Frame();
}

}  // namespace

namespace {

class PartsBinTest : public WorkShopTest {
 protected:
  // Ten parts of region 1, the hood (region 2) and the exhaust (region 3)
  // off the car, in the bank's bin.
  void FillBin() {
    TPartsBank* bank = CurrentMechanic->currentPartsBank;
    ASSERT_NE(bank, nullptr);
    for (int round = 0; round < 2; ++round)
      for (int id : {1, 2, 3, 5, 8}) bank->binParts.Add(new TPart(1, id, 2));
    bank->binParts.Add(new TPart(1, 4, 1));
    bank->binParts.Add(new TPart(1, 7, 3));
  }
  TPartList& Bin() { return WorkShop->repairPanel.partsBin; }
  // The bin drawn: cleared to its black ground, with thumbnails on it.
  bool BinDrawn() {
    int ground = 0;
    int ink = 0;
    for (int y = 372; y < 474; y += 2)
      for (int x = 7; x < 384; x += 2) {
        const int pixel = Front(x, y);
        ground += pixel == 0;
        ink += pixel != 0 && pixel != WorkShopBare;
      }
    return ground > 100 && ink > 10;
  }
};

TEST_F(PartsBinTest, TheBinShowsTheRegionsPartsAndPagesThroughThem) {
  SignInWithCar();
  FillBin();
  WorkShop->SetActive();
  EXPECT_EQ(Bin().ItemCount(), 12);
  EXPECT_EQ(Bin().lastPage, 1);
  Frame();
  Frame();
  EXPECT_TRUE(BinDrawn());

  Click(400, 458);
  EXPECT_EQ(Bin().page, 1);
  Click(400, 458);
  EXPECT_EQ(Bin().page, 1) << "no page after the last";
  Click(400, 386);
  EXPECT_EQ(Bin().page, 0);

  struct Case {
    int x;
    int count;
  };
  for (const Case& c : {Case{180, 10}, Case{280, 1}, Case{400, 1}, Case{60, 12}}) {
    Click(c.x, 60);
    EXPECT_EQ(Bin().ItemCount(), c.count) << "region " << WorkShop->currentRegion;
  }
}

TEST_F(PartsBinTest, TheThumbnailUnderThePointerTurnsAndIsDrawnAgain) {
  SignInWithCar();
  FillBin();
  WorkShop->SetActive();
  Frame();
  Frame();
  TPartButton* first = Bin().buttons[0];
  ASSERT_NE(first, nullptr);
  const TPoint centre((first->rect.left + first->rect.right) / 2, (first->rect.top + first->rect.bottom) / 2);
  plat::ScriptMouseMove(Next(), centre.x, centre.y);
  Frame();
  const TMatrix4 before = first->rotation;
  Frame();
  Frame();
  EXPECT_NE(first->rotation[0][0], before[0][0]) << "it turns while the pointer is over it";
  EXPECT_TRUE(Bin().pointerInside);
  plat::ScriptMouseMove(Next(), 200, 200);
  Frame();
  EXPECT_FALSE(Bin().pointerInside) << "the host notes the pointer left the bin";
}

}  // namespace
