// The car view's assembly overlay and the once-per-car "Car Complete"
// message, on a car that is not yet finished, as the player's cars are.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/shine.h"
#include "Src/videosys.h"
#include "engine/camera.h"
#include "platform/scancodes.h"

namespace {

class CarViewTest : public WorkShopTest {
 protected:
  // Signed in with every part of the model at the condition, the car not
  // finished, in the workshop's whole-car view.
  TAuto* EnterWithCondition(int condition) {
    TAuto* car = SignInWithCar();
    car->finished = false;
    for (TPart* part : car->parts)
      if (part) part->condition = condition;
    return car;
  }

  // The overlay's middle in the front buffer, as the test palette's cube
  // levels (0..5) of red, green and blue.
  struct TLevels {
    int r, g, b;
  };
  TLevels OverlayLevels() const {
    const TRect& view = WorkShop->carView.rect;
    const int index = Front(view.right - 8, view.top + 8);
    return {index / 36, index / 6 % 6, index % 6};
  }

  int CompleteMessages() const {
    return int(std::count(mechanic->titles.begin(), mechanic->titles.end(), std::string("Car Complete")));
  }
};

// The overlay is additive over the view: its own colour shows in which
// channels stand out.
TEST_F(CarViewTest, TheOverlayShowsTheRegionsWorstConditionOnceTheRegionIsComplete) {
  const struct {
    int condition;
    const char* look;
  } cases[] = {{0, "red"}, {1, "red"}, {2, "yellow"}, {3, "green"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.condition);
    EnterWithCondition(c.condition);
    WorkShop->SetActive();
    SettleCamera();
    ASSERT_TRUE(WorkShop->carView.assemblyVisible);
    const TLevels l = OverlayLevels();
    const std::string look = l.r - l.g >= 2 ? "red" : l.g - l.r >= 2 ? "green" : l.r >= 4 && l.g >= 4 ? "yellow" : "?";
    EXPECT_EQ(look, c.look) << l.r << " " << l.g << " " << l.b;
  }
}

TEST_F(CarViewTest, AnIncompleteRegionShowsNoOverlay) {
  TAuto* car = EnterWithCondition(3);
  WorkShop->SetActive();
  SettleCamera();
  ASSERT_TRUE(WorkShop->carView.assemblyVisible);
  const TLevels shown = OverlayLevels();

  // The exhaust comes off: nothing hangs on it, so the car lacks a part it
  // could take.
  TPart* exhaust = nullptr;
  for (TPart* part : car->parts)
    if (part && part->partData->special == kPartSpecialAlwaysPerfect) exhaust = part;
  ASSERT_NE(exhaust, nullptr);
  ASSERT_TRUE(CurrentMechanic->RemovePart(exhaust));
  ASSERT_FALSE(car->IsRegionComplete(0));
  WorkShop->carView.FitCamera();
  SettleCamera();
  EXPECT_FALSE(WorkShop->carView.assemblyVisible);
  const TLevels hidden = OverlayLevels();
  EXPECT_FALSE(hidden.r == shown.r && hidden.g == shown.g && hidden.b == shown.b);
  EXPECT_LT(hidden.g, 4) << "no green over the view";
}

TEST_F(CarViewTest, TheCarCompleteMessageComesOncePerCar) {
  TAuto* car = EnterWithCondition(2);
  WorkShop->SetActive();
  SettleCamera();
  EXPECT_EQ(CompleteMessages(), 0) << "complete, but not every part perfect";
  EXPECT_FALSE(car->finished);

  for (TPart* part : car->parts)
    if (part) part->condition = 3;
  EXPECT_EQ(CompleteMessages(), 0) << "nothing until the next fit";
  WorkShop->carView.FitCamera();
  EXPECT_EQ(CompleteMessages(), 1);
  EXPECT_TRUE(car->finished);

  // Fits of every kind: turning, changing the view, coming back.
  plat::ScriptKeyDown(Next(), plat::ScanLeft);
  Frame();
  plat::ScriptKeyUp(Next(), plat::ScanLeft);
  Frame();
  SelectView(1, true);
  SelectView(0, true);
  WorkShop->SetActive();
  SettleCamera();
  EXPECT_EQ(CompleteMessages(), 1) << "never again for this car";
}

TEST_F(CarViewTest, AFinishedCarOrADevelopersCarGetsNoMessage) {
  TAuto* car = EnterWithCondition(3);
  car->finished = true;
  WorkShop->SetActive();
  SettleCamera();
  EXPECT_EQ(CompleteMessages(), 0) << "finished before, as its saved flag says";

  mechanic->id = FirstDeveloperMechanicId;
  car->finished = false;
  WorkShop->carView.FitCamera();
  EXPECT_EQ(CompleteMessages(), 0);
  EXPECT_TRUE(car->finished) << "the car counts as finished all the same";
}

// Outside the software mode the specular meshes shine, lit from the camera's
// place; in the software mode the body ('$') meshes do.
TEST_F(CarViewTest, TheHighlightFollowsTheCameraInEitherMode) {
  const bool savedMode = SoftwareMode;
  EnterWithCondition(3);
  WorkShop->SetActive();
  SettleCamera();
  // Every vertex faces the light that hangs at (-400, 1000, -600) from the
  // camera as it stands, so it shines at full strength; its colour starts
  // as a mark no highlight writes (the highlight is grey).
  const TCamera& camera = *WorkShop->carView.camera;
  TMatrix4 cameraWorld = camera.localRotation;
  cameraWorld[3] = camera.position;
  const TVector3 light = TVector3(-400.0f, 1000.0f, -600.0f) * cameraWorld;
  const TVector3 mark(0.1f, 0.2f, 0.3f);
  auto prepare = [&](TMeshNode* node) {
    const TVector3 seen = RotateByMatrix(light, Inverse3x3(node->worldMatrix));
    for (int i = 0; i < node->mesh->vertexCount; ++i) {
      TMeshVertex& vertex = node->mesh->vertices[i];
      vertex.normal = seen - vertex.position;
      vertex.normal.Normalize();
      vertex.colour = mark;
    }
  };
  // The colour every vertex has: the mark, or the one grey value.
  auto colourOf = [&](TMeshNode* node) {
    const TVector3 first = node->mesh->vertices[0].colour;
    for (int i = 1; i < node->mesh->vertexCount; ++i)
      EXPECT_LT(node->mesh->vertices[i].colour.DistanceTo(first), 2e-5f) << node->name.GetText() << " " << i;
    return first;
  };
  std::vector<TMeshNode*> specular;
  for (TSceneNode* node = model->specNode; node; node = NextInTree(node, model->specNode))
    if (node->kind == kNodeMesh && node->IsVisible()) specular.push_back(static_cast<TMeshNode*>(node));
  std::vector<TMeshNode*> body;
  for (TMeshNode* node : model->mainMeshes)
    if (node && node->name.GetText()[0] == '$') body.push_back(node);
  ASSERT_FALSE(specular.empty());
  ASSERT_FALSE(body.empty());

  const struct {
    bool software;
    float full;
  } modes[] = {{false, 0.55f}, {true, 0.7f}};
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.software ? "software mode" : "other mode");
    SoftwareMode = mode.software;
    for (TMeshNode* node : specular) prepare(node);
    for (TMeshNode* node : body) prepare(node);
    WorkShop->carView.SetDirty(true);
    Frame();
    const TVector3 shine(mode.full, mode.full, mode.full);
    for (TMeshNode* node : specular)
      EXPECT_LT(colourOf(node).DistanceTo(mode.software ? mark : shine), 2e-5f) << node->name.GetText();
    for (TMeshNode* node : body)
      EXPECT_LT(colourOf(node).DistanceTo(mode.software ? shine : mark), 2e-5f) << node->name.GetText();
  }
  SoftwareMode = savedMode;
}

}  // namespace
