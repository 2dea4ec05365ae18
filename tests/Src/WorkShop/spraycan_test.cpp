#include "Src/WorkShop/spraycan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decal_fixture.h"
#include "Src/Decals/decaldata.h"
#include "Src/WorkShop/pointer_player.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/paintcolors.h"
#include "Src/texelpaint.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/paintmark.h"
#include "engine/texture.h"

namespace {

// Paint colour i: a cube colour of the test palette, red first.
TVector3 TestPaint(int i) {
  const int r = 5 - i % 6, g = i / 6 % 6, b = i % 2 * 5;
  return TVector3(r * 0.198f, g * 0.198f, b * 0.198f);
}
constexpr int kFirstPaintIndex = Cube(5, 0, 0);

// The decals panel's buttons on the screen.
const TPoint kColourButton0(400, 260);
const TPoint kColourButton1(440, 260);
const TPoint kDecalsButton(446, 349);

class SprayCanTest : public WorkShopTest {
 protected:
  void SetUp() override {
    for (int i = 0; i < PaintColorCount; ++i) PaintColorTable[i] = TestPaint(i);
    WorkShopTest::SetUp();
  }
  void TearDown() override {
    for (TVector3& colour : PaintColorTable) colour.Zero();
    WorkShopTest::TearDown();
  }

  // The body becomes a square panel of side 4 across the model's middle,
  // painted on both faces, its texture coordinates covering the whole paint
  // texture. Then the body region with the spray can in hand.
  TAuto* EnterBodyWithSprayCan() {
    TAuto* car = SignInWithCar();
    for (TMeshNode* node : model->mainMeshes) {
      if (node && std::string(node->name.GetText()) == "$0body") body = node;
    }
    EXPECT_NE(body, nullptr);
    TMesh& mesh = *body->mesh;
    mesh.SetSize(4, 4);
    const float corners[4][2] = {{-2.0f, -2.0f}, {2.0f, -2.0f}, {2.0f, 2.0f}, {-2.0f, 2.0f}};
    for (int i = 0; i < 4; ++i) mesh.vertices[i].position.Set(corners[i][0], corners[i][1], 0.0f);
    const int faces[4][3] = {{0, 1, 2}, {0, 2, 3}, {2, 1, 0}, {3, 2, 0}};
    for (int p = 0; p < 4; ++p) {
      TPolygon& polygon = mesh.polygons[p];
      for (int c = 0; c < 3; ++c) {
        const int v = faces[p][c];
        polygon.corners[c] = &mesh.vertices[v];
        polygon.uv1[c].Set(v == 1 || v == 2 ? 0.999f : 0.0f, v >= 2 ? 0.999f : 0.0f);
      }
      polygon.material = NoMaterialMark();
      polygon.ComputeFaceNormal();
    }
    mesh.ComputeMeshBounds();
    body->Prepare();
    WorkShop->SetActive();
    Click(280, 60);
    Click(440, 200);
    EXPECT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
    // A paint none of the tests sprays.
    TTexture* paint = car->GetPaintTexture();
    for (int y = 0; y < paint->Height(); ++y)
      for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, TVector3(0.0f, 0.59f, 0.59f), x, y);
    Can().UploadPaint();
    SettleCamera();
    FacePanelToCamera();
    return car;
  }

  // Only the panel shows, square to the settled camera, 8 units in front of
  // it.
  void FacePanelToCamera() {
    for (TMeshNode* node : model->mainMeshes)
      if (node && node != body) node->Hide();
    const TCamera* camera = WorkShop->carView.camera;
    const TVector3 right = camera->localRotation[0];
    const TVector3 up = camera->localRotation[1];
    const TVector3 forward = camera->localRotation[2];
    const TVector3 centre = camera->position + forward * 8.0f - TVector3(body->worldMatrix[3]);
    const float signs[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    TMesh& mesh = *body->mesh;
    for (int i = 0; i < 4; ++i)
      mesh.vertices[i].position = centre + right * (2.0f * signs[i][0]) + up * (2.0f * signs[i][1]);
    for (int p = 0; p < mesh.polygonCount; ++p) mesh.polygons[p].ComputeFaceNormal();
    mesh.ComputeMeshBounds();
    body->Prepare();
    Can().InvalidatePaintGrid();
    WorkShop->carView.SetDirty(true);
    Frame();
    Frame();
  }

  TSprayCan& Can() { return WorkShop->sprayCan; }
  TTexture* Paint() { return mechanic->currentCar->GetPaintTexture(); }

  // A screen point inside the panel: the middle of the first grid triangle.
  TPoint PanelPoint() {
    Can().UpdatePaintGrid();
    EXPECT_GT(Can().grid.Count(), 0);
    int k = 0;
    while (k + 1 < Can().grid.Count() && Can().grid.triangles[static_cast<std::size_t>(k)].SeenFromBehind())
      ++k;
    const TPaintTriangle& t = Can().grid.triangles[static_cast<std::size_t>(k)];
    return TPoint(static_cast<int>((t.points[0].x + t.points[1].x + t.points[2].x) / 3.0f),
                  static_cast<int>((t.points[0].y + t.points[1].y + t.points[2].y) / 3.0f));
  }

  std::vector<std::uint8_t> Texels() {
    TTexture* t = Paint();
    return std::vector<std::uint8_t>(t->Pixels(), t->Pixels() + t->PixelBytes());
  }
  int ChangedTexels(const std::vector<std::uint8_t>& before) {
    const std::vector<std::uint8_t> now = Texels();
    const int bytes = Paint()->BytesPerPixel();
    int changed = 0;
    for (std::size_t i = 0; i < now.size(); i += static_cast<std::size_t>(bytes))
      changed += std::memcmp(&now[i], &before[i], static_cast<std::size_t>(bytes)) != 0;
    return changed;
  }
  int CarViewCount(int index) {
    int count = 0;
    for (int y = 86; y < 341; ++y)
      for (int x = 6; x < 384; ++x) count += Front(x, y) == index;
    return count;
  }

  void Hold(TPoint at, int frames) {
    plat::ScriptMouseMove(Next(), at.x, at.y);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    for (int i = 0; i < frames; ++i) Frame();
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }

  TMeshNode* body = nullptr;
};

TEST_F(SprayCanTest, SprayingShowsThePaintOnThePanelInTheNextFrame) {
  EnterBodyWithSprayCan();
  EXPECT_EQ(CarViewCount(kFirstPaintIndex), 0);
  Click(kBrushButtons[2].x, kBrushButtons[2].y);
  Click(kColourButton0.x, kColourButton0.y);
  EXPECT_EQ(Can().brushSize, 2);
  const TPoint at = PanelPoint();
  Hold(at, 3);
  EXPECT_GT(CarViewCount(kFirstPaintIndex), 20);
  EXPECT_EQ(Back(at.x, at.y), kFirstPaintIndex) << "under the pointer's picture";
}

// Shaking the can rattles its bead: a movement of 17 px or more down lets it
// fall, one up lifts it. Each movement shakes it once, wherever in a frame it
// arrives and the pointer follows it, the drawing step included, and when
// the pointer leaves the car view in the drawing step right after a shake.
TEST_F(SprayCanTest, EachShakeRattlesTheBeadOnceWhereverInAFrameThePointerMoves) {
  using A = Arrival;
  const std::vector<TPlayerInput> shakes = {
      {A::Drawing, 0, 30},      // down
      {A::FrameStart, 0, -30},  // up
      {A::Drawing, 0, -20},     // up again: it is up already
      {A::BetweenFrames, 0, 70},
      {A::Drawing, 0, -40},
      {A::FrameStart, 70, 0},  // across: no shake
      {A::FrameStart, 0, 30, 0, 0, false},
      // Out of the view across its right edge, in the same frame when it
      // can: up from where the last shake left it.
      {A::Drawing, 20, -20},
      {A::Drawing, -20, 20},  // back in: down
      {A::BetweenFrames, 0, -20},
  };
  const std::vector<bool> rattles = {true, false, true, false, true, false, true, false};
  EnterBodyWithSprayCan();
  static std::vector<bool> seen;
  TPointerPlayer player;
  player.observe = [] {
    if (seen.empty() || seen.back() != TSprayCan::beadDown) seen.push_back(TSprayCan::beadDown);
  };
  for (const TPlayerTiming& timing : PlayerTimings) {
    SCOPED_TRACE(timing.what);
    plat::ScriptMouseMove(Next(), 300, 200);
    Frame();
    Frame();
    ASSERT_TRUE(WorkShop->carView.pointerInside);
    TSprayCan::beadDown = false;
    seen.assign(1, false);
    player.Play(timing, shakes);
    seen.erase(seen.begin());
    EXPECT_EQ(seen, rattles);
  }
  EXPECT_GT(player.watch.movedWhileDrawing, 8);
  for (int arrived : player.arrived) EXPECT_GT(arrived, 4);
}

TEST_F(SprayCanTest, EachDarkBrushPixelPaintsASquareOfTheBrushSize) {
  EnterBodyWithSprayCan();
  const TPoint at = PanelPoint();
  struct Case {
    int size;
    int least;
    int most;
  };
  // The texel the point shows, grown to (2 size + 1)^2 texels.
  for (const Case& c : {Case{0, 1, 1}, Case{1, 9, 9}, Case{2, 25, 25}}) {
    const std::vector<std::uint8_t> before = Texels();
    Can().PaintAt(static_cast<float>(at.x), static_cast<float>(at.y), c.size, TVector3(0.0f, 0.99f, 0.0f));
    const int changed = ChangedTexels(before);
    EXPECT_GE(changed, c.least) << c.size;
    EXPECT_LE(changed, c.most) << c.size;
    Can().PaintAt(static_cast<float>(at.x), static_cast<float>(at.y), c.size, TVector3(0.0f, 0.0f, 0.99f));
  }
  // Off the panel nothing is painted.
  const std::vector<std::uint8_t> before = Texels();
  Can().PaintAt(8.0f, 88.0f, 2, TVector3(0.0f, 0.99f, 0.0f));
  EXPECT_EQ(ChangedTexels(before), 0);
}

TEST_F(SprayCanTest, ThePartBrushPaintsTheWholePanel) {
  EnterBodyWithSprayCan();
  Click(kColourButton1.x, kColourButton1.y);
  Click(kBrushButtons[3].x, kBrushButtons[3].y);
  EXPECT_TRUE(Can().partBrush);
  // Missing the car paints nothing.
  std::vector<std::uint8_t> before = Texels();
  Hold(TPoint(8, 88), 1);
  EXPECT_EQ(ChangedTexels(before), 0);
  Hold(PanelPoint(), 1);
  TTexture* paint = Paint();
  TKitImage swatch(1, 1, paint->PixelType());
  PaintPixel(&swatch, TestPaint(1), 0, 0);
  // Every texel the panel shows: its coordinates reach 0.999.
  const int shownX = ShownTexel(0.999f, paint->Width()), shownY = ShownTexel(0.999f, paint->Height());
  int same = 0;
  for (int y = 0; y <= shownY; ++y)
    for (int x = 0; x <= shownX; ++x)
      same += std::memcmp(paint->PixelAt(x, y), swatch.PixelAt(0, 0),
                          static_cast<std::size_t>(paint->BytesPerPixel())) == 0;
  EXPECT_EQ(same, (shownX + 1) * (shownY + 1));
  EXPECT_GT(CarViewCount(swatch.PixelAt(0, 0)[0]), 100);
}

TEST_F(SprayCanTest, TheFirstChoiceOfTheCanGivesTheSmallBrushAndTheFirstColour) {
  EnterBodyWithSprayCan();
  TDecalsPanel& panel = WorkShop->cameraPanel.decalsPanel;
  EXPECT_EQ(Can().brush, panel.brushButtons[0]->brush);
  EXPECT_EQ(Can().brush->PixelType(), 24);
  EXPECT_EQ(Can().brushSize, 0);
  EXPECT_FALSE(Can().partBrush);
  for (TBrushButton* button : panel.brushButtons) EXPECT_EQ(button->state, kButtonUp);
  // The swatches are 37 x 7; their pressed look has a white frame.
  const TColourButton* first = panel.colourButtons[0];
  EXPECT_EQ(first->rect, TRect(389, 257, 426, 264));
  EXPECT_EQ(Front(400, 260), kFirstPaintIndex);
  Click(kColourButton0.x, kColourButton0.y);
  EXPECT_EQ(Front(389, 257), Cube(5, 5, 5));
  EXPECT_EQ(Front(400, 260), kFirstPaintIndex);
  Click(kBrushButtons[1].x, kBrushButtons[1].y);
  EXPECT_EQ(panel.selectedBrush, panel.brushButtons[1]);
  EXPECT_EQ(Front(421, 230), Cube(5, 5, 0)) << "the yellow frame";
}

TEST_F(SprayCanTest, TheDecalsPanelShowsOnlyWithTheSprayCanInTheBodyRegion) {
  EnterBodyWithSprayCan();
  TCameraPanel& cameraPanel = WorkShop->cameraPanel;
  TDecalsPanel& panel = cameraPanel.decalsPanel;
  auto shown = [&] {
    for (TUIElement* child : cameraPanel.children)
      if (child == &panel) return true;
    return false;
  };
  EXPECT_TRUE(shown());
  EXPECT_EQ(Front(388, 256), DecalsTray) << "between the swatches";
  Click(kBrushButtons[2].x, kBrushButtons[2].y);
  Click(kColourButton1.x, kColourButton1.y);
  // The air ratchet disables and hides the panel.
  Click(440, 120);
  EXPECT_FALSE(shown());
  for (TBrushButton* button : panel.brushButtons) EXPECT_EQ(button->state, kButtonDisabled);
  EXPECT_EQ(panel.decalsButton.state, kButtonDisabled);
  EXPECT_EQ(Front(400, 260), WorkShopBare);
  EXPECT_EQ(Front(388, 256), WorkShopBare);
  // The spray can again restores the chosen brush and colour.
  Click(440, 200);
  EXPECT_TRUE(shown());
  EXPECT_EQ(panel.brushButtons[2]->state, kButtonDown);
  EXPECT_EQ(panel.colourButtons[1]->state, kButtonDown);
  EXPECT_EQ(panel.colourButtons[0]->state, kButtonUp);
  EXPECT_EQ(Front(446, 349), DecalsUp);
  // A refresh in the region keeps it; another region takes it away.
  SendRefresh(WorkShop);
  EXPECT_TRUE(shown());
  Click(180, 60);
  EXPECT_FALSE(shown());
  EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
}

class DecalPlacingTest : public SprayCanTest {
 protected:
  // A tinted decal type of 16 x 16 pixels, bright inside a dark border.
  TDecal* GiveDecal(int id, int copies) {
    auto picture = std::make_unique<TKitImage>(16, 16, 24);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        const bool border = x < 3 || y < 3 || x > 12 || y > 12;
        std::uint8_t* p = picture->PixelAt(x, y);
        p[0] = border ? 0 : 200;
        p[1] = border ? 0 : std::uint8_t(x < 8 ? 200 : 40);
        p[2] = border ? 0 : 40;
      }
    }
    TDecalData* type = types.Add(id, TDecalData::Tint, std::move(picture));
    type->name = "Flame";
    auto* decal = new TDecal;
    decal->type = type;
    decal->copies = copies;
    mechanic->decals.Add(decal);
    return decal;
  }
  void TearDown() override {
    for (TDecal* decal : mechanic->decals) delete decal;
    mechanic->decals.Clear();
    SprayCanTest::TearDown();
  }
  TDecalPicker& Picker() { return WorkShop->cameraPanel.decalsPanel.picker; }
  TPoint PickerPoint(int x, int y) { return TPoint(Picker().rect.left + x, Picker().rect.top + y); }
  void ClickAt(TPoint p) { Click(p.x, p.y); }

  decaltest::TLoadedDecals types;
};

TEST_F(DecalPlacingTest, APickedDecalIsStampedOnThePanelAndUsesACopy) {
  EnterBodyWithSprayCan();
  TDecal* decal = GiveDecal(5, 2);
  Click(kDecalsButton.x, kDecalsButton.y);
  ASSERT_EQ(EventDispatcher.defaultTarget, &Picker());
  EXPECT_EQ(Picker().grid.buttons[0]->decal, decal);
  EXPECT_EQ(Front(Picker().rect.left + 3, Picker().rect.top + 3), PickerFrame);
  const TPoint ok = PickerPoint(160, 226);
  EXPECT_EQ(Front(ok.x, ok.y), PickerButtonUp);
  // The preview shows the picture, the OK button takes it.
  ClickAt(PickerPoint(186, 236));
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(Can().currentDecal, &Picker().image);
  EXPECT_TRUE(EventDispatcher.pointer.carrying);

  const TPoint at = PanelPoint();
  std::vector<std::uint8_t> before = Texels();
  Click(at.x, at.y);
  EXPECT_GT(ChangedTexels(before), 0);
  EXPECT_EQ(decal->copies, 1);
  // A carried decal does not spray.
  EXPECT_EQ(Can().currentDecal, &Picker().image);

  // The last copy: the decal is used up and the pointer lets go of it;
  // holding on does not spray until the button has been released.
  before = Texels();
  plat::ScriptMouseMove(Next(), at.x, at.y + 4);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(mechanic->decals.GetCount(), 0u);
  EXPECT_EQ(Can().currentDecal, nullptr);
  EXPECT_FALSE(EventDispatcher.pointer.carrying);
  EXPECT_TRUE(Can().heldAfterDecal);
  const int stamped = ChangedTexels(before);
  EXPECT_GT(stamped, 0);
  Frame();
  Frame();
  EXPECT_EQ(ChangedTexels(before), stamped) << "no spraying while still held";
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  Frame();
  EXPECT_FALSE(Can().heldAfterDecal);
}

TEST_F(DecalPlacingTest, HoldingTheButtonOverTheDecalsPanelDropsTheDecal) {
  EnterBodyWithSprayCan();
  GiveDecal(5, 2);
  Click(kDecalsButton.x, kDecalsButton.y);
  ClickAt(PickerPoint(206, 236));
  ASSERT_NE(Can().currentDecal, nullptr);
  Click(388, 300);
  EXPECT_EQ(Can().currentDecal, nullptr);
  EXPECT_FALSE(EventDispatcher.pointer.carrying);
}

// A decal the pointer no longer shows is no longer carried: after another
// view and back, the can sprays again and a click uses no copy.
TEST_F(DecalPlacingTest, AnotherViewDropsTheCarriedDecal) {
  EnterBodyWithSprayCan();
  TDecal* decal = GiveDecal(5, 2);
  Click(kDecalsButton.x, kDecalsButton.y);
  ClickAt(PickerPoint(206, 236));
  ASSERT_EQ(Can().currentDecal, &Picker().image);
  Click(184, 60);
  EXPECT_EQ(Can().currentDecal, nullptr);
  EXPECT_FALSE(EventDispatcher.pointer.carrying);
  Click(280, 60);
  Click(440, 200);
  ASSERT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
  EXPECT_EQ(Can().currentDecal, nullptr);
  for (int i = 0; i < 100 && !WorkShop->carView.CameraArrived(); ++i) Frame();
  FacePanelToCamera();
  const TPoint at = PanelPoint();
  const std::vector<std::uint8_t> before = Texels();
  Click(at.x, at.y);
  EXPECT_GT(ChangedTexels(before), 0);
  EXPECT_EQ(decal->copies, 2);
}

// A decal that is no longer the mechanic's is dropped, not stamped.
TEST_F(DecalPlacingTest, ADecalNoLongerOwnedIsNotStamped) {
  EnterBodyWithSprayCan();
  TDecal* decal = GiveDecal(5, 2);
  Click(kDecalsButton.x, kDecalsButton.y);
  ClickAt(PickerPoint(206, 236));
  ASSERT_EQ(Can().currentDecal, &Picker().image);
  mechanic->decals.Clear();
  const TPoint at = PanelPoint();
  const std::vector<std::uint8_t> before = Texels();
  Click(at.x, at.y);
  EXPECT_EQ(ChangedTexels(before), 0);
  EXPECT_EQ(Can().currentDecal, nullptr);
  EXPECT_EQ(decal->copies, 2);
  delete decal;
}

TEST_F(DecalPlacingTest, ThePickerMirrorsTurnsAndRecoloursTheDecal) {
  EnterBodyWithSprayCan();
  GiveDecal(5, 3);
  Click(kDecalsButton.x, kDecalsButton.y);
  TDecalImage& image = Picker().image;
  ASSERT_NE(image.workingImage, nullptr);
  const std::uint8_t green = image.workingImage->PixelAt(4, 8)[1];
  ClickAt(PickerPoint(266, 169));  // mirror left to right
  EXPECT_EQ(image.orientation, TDecalImage::Transition[0][TDecalImage::MirrorLeftRight]);
  EXPECT_NE(image.workingImage->PixelAt(4, 8)[1], green);
  ClickAt(PickerPoint(359, 169));  // turn right
  EXPECT_NE(image.orientation, TDecalImage::Transition[0][TDecalImage::MirrorLeftRight]);
  const int turned = image.orientation;
  ClickAt(PickerPoint(312, 201));  // recolour with the first paint
  EXPECT_EQ(Picker().colourIndex, 0);
  EXPECT_EQ(image.orientation, turned);
  const std::uint8_t* p = image.workingImage->PixelAt(8, 8);
  EXPECT_GT(p[2], p[1]) << "tinted red";
  // Cancel keeps the spray can empty-handed.
  ClickAt(PickerPoint(318, 236));
  EXPECT_EQ(Can().currentDecal, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

TEST_F(DecalPlacingTest, ThePickerPagesThroughTheMechanicsDecals) {
  EnterBodyWithSprayCan();
  std::vector<TDecal*> decals;
  for (int i = 0; i < 10; ++i) decals.push_back(GiveDecal(10 + i, 1 + i));
  Click(kDecalsButton.x, kDecalsButton.y);
  TDecalList& grid = Picker().grid;
  EXPECT_EQ(grid.columns * grid.rows, 8);
  EXPECT_EQ(grid.lastPage, 1);
  EXPECT_EQ(Picker().prevButton.state, kButtonDisabled);
  EXPECT_EQ(Picker().nextButton.state, kButtonUp);
  ClickAt(PickerPoint(106, 236));
  EXPECT_EQ(grid.page, 1);
  EXPECT_EQ(grid.buttons[0]->decal, decals[8]);
  EXPECT_EQ(grid.buttons[1]->decal, decals[9]);
  EXPECT_EQ(grid.buttons[2]->decal, nullptr);
  EXPECT_EQ(Picker().nextButton.state, kButtonDisabled);
  EXPECT_EQ(Picker().prevButton.state, kButtonUp);
  // Choosing from the grid shows that decal in the preview and frames its
  // cell.
  const TRect cell = grid.buttons[1]->rect;
  EXPECT_EQ(Front(cell.left - 2, cell.top + 10), PickerFrame);
  Click(cell.left + 24, cell.top + 24);
  EXPECT_EQ(Picker().image.decal, decals[9]);
  EXPECT_NE(Front(cell.left - 2, cell.top + 10), PickerFrame);
  const TRect previous = grid.buttons[0]->rect;
  EXPECT_EQ(Front(previous.left - 2, previous.top + 10), PickerFrame);
  ClickAt(PickerPoint(40, 236));
  EXPECT_EQ(grid.page, 0);
  ClickAt(PickerPoint(318, 236));
}

// A decal whose pack did not load stays owned but is not offered; the picker
// says so first, before a decal is chosen, and when it is all the mechanic
// has, says why there is nothing to choose.
TEST_F(DecalPlacingTest, ADecalWhosePackDidNotLoadIsNotOffered) {
  EnterBodyWithSprayCan();
  auto* lost = new TDecal;
  lost->typeId = 77;
  lost->copies = 2;
  mechanic->decals.Add(lost);
  TDecal* known = GiveDecal(10, 1);
  Click(kDecalsButton.x, kDecalsButton.y);
  EXPECT_EQ(Picker().grid.buttons[0]->decal, known);
  EXPECT_EQ(Picker().grid.buttons[1]->decal, nullptr);
  EXPECT_EQ(Picker().image.decal, nullptr);
  EXPECT_EQ(Picker().okButton.state, kButtonDisabled);
  const TRect cell = Picker().grid.buttons[0]->rect;
  Click((cell.left + cell.right) / 2, cell.top + 20);
  EXPECT_EQ(Picker().image.decal, known);
  EXPECT_EQ(Picker().okButton.state, kButtonUp);
  ClickAt(PickerPoint(318, 236));
  ASSERT_FALSE(mechanic->UseDecal(known));

  // The picker with only the lost decal, and with none at all.
  std::vector<int> screens[2];
  for (std::vector<int>& screen : screens) {
    Click(kDecalsButton.x, kDecalsButton.y);
    EXPECT_EQ(Picker().image.decal, nullptr);
    EXPECT_EQ(Picker().okButton.state, kButtonDisabled);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) screen.push_back(Front(x, y));
    ClickAt(PickerPoint(318, 236));
    for (TDecal* decal : mechanic->decals) delete decal;
    mechanic->decals.Clear();
  }
  // Only the words in the preview differ.
  const TRect picker = Picker().rect;
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (screens[0][std::size_t(y * 640 + x)] == screens[1][std::size_t(y * 640 + x)]) continue;
      (picker.Contains(TPoint(x, y)) ? inside : outside)++;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

TEST_F(DecalPlacingTest, WithoutDecalsThePickerOffersNothingToTake) {
  EnterBodyWithSprayCan();
  Click(kDecalsButton.x, kDecalsButton.y);
  EXPECT_EQ(Picker().okButton.state, kButtonDisabled);
  // OK looks as disabled as it is.
  const TPoint ok = PickerPoint(160, 226);
  EXPECT_EQ(Front(ok.x, ok.y), PickerButtonDisabled);
  ClickAt(PickerPoint(206, 236));
  EXPECT_EQ(EventDispatcher.defaultTarget, &Picker());
  EXPECT_EQ(Can().currentDecal, nullptr);
  ClickAt(PickerPoint(318, 236));
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

}  // namespace

namespace {

// Of the triangles a cell lists under the point, the nearest one is
// painted, wherever it stands in the cell: first, last, or beyond the first
// 64 entries.
TEST_F(SprayCanTest, TheNearestOfTheOverlappingTrianglesIsPainted) {
  EnterBodyWithSprayCan();
  TPaintGrid& grid = Can().grid;
  TTexture* paint = Paint();
  const TVector2 points[3] = {{100.0f, 100.0f}, {300.0f, 100.0f}, {100.0f, 300.0f}};
  // Polygon 1 maps the point elsewhere in the texture than polygon 0: the
  // nearest entry carries polygon 1, all others polygon 0.
  // The device reads the pixel's texel half a pixel left of and below it.
  auto texelOf = [&](const TPolygon& polygon, const float(&w)[3]) {
    const float u = w[0] * polygon.uv1[0].x + w[1] * polygon.uv1[1].x + w[2] * polygon.uv1[2].x;
    const float v = w[0] * polygon.uv1[0].y + w[1] * polygon.uv1[1].y + w[2] * polygon.uv1[2].y;
    const int tx = ShownTexel(u, paint->Width());
    const int ty = ShownTexel(v, paint->Height());
    return (static_cast<std::size_t>(ty) * paint->Width() + tx) * paint->BytesPerPixel();
  };
  // Each case in a colour of its own, so that its texel changes.
  struct Case {
    int entries;
    int nearest;
    TVector3 colour;
  };
  const Case cases[] = {{2, 0, {0.99f, 0.0f, 0.0f}},
                        {2, 1, {0.0f, 0.99f, 0.0f}},
                        {192, 0, {0.0f, 0.0f, 0.99f}},
                        {192, 150, {0.99f, 0.99f, 0.0f}},
                        {192, 191, {0.99f, 0.0f, 0.99f}}};
  for (const Case& c : cases) {
    grid.Begin();
    for (int i = 0; i < c.entries; ++i) {
      const float far = i == c.nearest ? 5.0f : 50.0f - static_cast<float>(i % 7);
      const float distances[3] = {far, far, far};
      ASSERT_TRUE(grid.Add(points, distances, &body->mesh->polygons[i == c.nearest ? 1 : 0]));
    }
    grid.Finish();
    ASSERT_EQ(grid.CellAt(110.0f, 110.0f)->GetCount(), static_cast<unsigned int>(c.entries));
    const std::vector<std::uint8_t> before = Texels();
    Can().PaintAt(110.0f, 110.0f, 0, c.colour);
    float w[3];
    ASSERT_TRUE(TPaintGrid::Contains(grid.triangles[0], 109.5f, 110.5f, w));
    const std::vector<std::uint8_t> now = Texels();
    const std::size_t nearTexel = texelOf(body->mesh->polygons[1], w);
    const std::size_t farTexel = texelOf(body->mesh->polygons[0], w);
    ASSERT_NE(nearTexel, farTexel);
    EXPECT_NE(now[nearTexel], before[nearTexel]) << c.entries << " " << c.nearest;
    EXPECT_EQ(now[farTexel], before[farTexel]) << c.entries << " " << c.nearest;
    EXPECT_EQ(ChangedTexels(before), 1) << c.entries << " " << c.nearest;
  }
}

// What the view shows nearest decides: a surface that is not paint in front
// of the paint takes the spray, and nothing is painted behind it.
TEST_F(SprayCanTest, PaintHiddenBehindWhatIsNotPaintIsNotPainted) {
  TAuto* car = EnterBodyWithSprayCan();
  TPaintGrid& grid = Can().grid;
  TMaterial chrome;
  body->mesh->polygons[2].material = &chrome;
  const TVector2 points[3] = {{100.0f, 100.0f}, {300.0f, 100.0f}, {100.0f, 300.0f}};
  for (const bool coverNearer : {true, false}) {
    grid.Begin();
    const float paintDepths[3] = {20.0f, 20.0f, 20.0f};
    const float near = coverNearer ? 10.0f : 30.0f;
    const float coverDepths[3] = {near, near, near};
    ASSERT_TRUE(grid.Add(points, paintDepths, &body->mesh->polygons[0]));
    ASSERT_TRUE(grid.Add(points, coverDepths, &body->mesh->polygons[2]));
    grid.Finish();
    const std::vector<std::uint8_t> before = Texels();
    Can().PaintAt(110.0f, 110.0f, 2, TVector3(0.99f, 0.0f, 0.0f));
    EXPECT_EQ(ChangedTexels(before), coverNearer ? 0 : 25) << coverNearer;
  }
  body->mesh->polygons[2].material = car->paintMaterial;
}

// A paint face the view shows from behind is the inside of a part, whose
// texels are those of an outside facing a place the view does not show: the
// device draws it, but a spray there paints nothing, nor does the part
// brush.
TEST_F(SprayCanTest, APaintFaceSeenFromBehindTakesNoPaint) {
  EnterBodyWithSprayCan();
  Click(kBrushButtons[2].x, kBrushButtons[2].y);
  Click(kColourButton0.x, kColourButton0.y);
  const TPoint at = PanelPoint();
  // Every triangle of the panel turned away from the camera.
  Can().UpdatePaintGrid();
  TMesh& mesh = *body->mesh;
  for (int k = 0; k < Can().grid.Count(); ++k) {
    const TPaintTriangle& t = Can().grid.triangles[static_cast<std::size_t>(k)];
    if (t.SeenFromBehind()) continue;
    std::swap(t.polygon->corners[1], t.polygon->corners[2]);
    std::swap(t.polygon->uv1[1], t.polygon->uv1[2]);
  }
  for (int p = 0; p < mesh.polygonCount; ++p) mesh.polygons[p].ComputeFaceNormal();
  body->Prepare();
  Can().InvalidatePaintGrid();
  WorkShop->carView.SetDirty(true);
  Frame();
  Can().UpdatePaintGrid();
  ASSERT_EQ(Can().grid.Count(), mesh.polygonCount);
  for (int k = 0; k < Can().grid.Count(); ++k)
    ASSERT_TRUE(Can().grid.triangles[static_cast<std::size_t>(k)].SeenFromBehind()) << k;
  TPaintHit shown;
  ASSERT_TRUE(Can().grid.ShownAt(static_cast<float>(at.x), static_cast<float>(at.y), shown));
  const int panelPixels = CarViewCount(Front(at.x, at.y));
  EXPECT_GT(panelPixels, 1000) << "the device draws the panel's back";

  const std::vector<std::uint8_t> before = Texels();
  Can().PaintAt(static_cast<float>(at.x), static_cast<float>(at.y), 2, TVector3(0.99f, 0.0f, 0.0f));
  Hold(at, 3);
  EXPECT_EQ(ChangedTexels(before), 0);
  Click(kBrushButtons[3].x, kBrushButtons[3].y);
  ASSERT_TRUE(Can().partBrush);
  Hold(at, 1);
  EXPECT_EQ(ChangedTexels(before), 0);
  EXPECT_EQ(CarViewCount(kFirstPaintIndex), 0);
}

// A part whose face under the pointer is not paint (a jamb, a trim) shows
// none of its paint there: the Part brush paints nothing, though the part's
// other faces, turned away, are paint.
TEST_F(SprayCanTest, ThePartBrushOnAFaceThatIsNotPaintPaintsNothing) {
  TAuto* car = EnterBodyWithSprayCan();
  Click(kColourButton0.x, kColourButton0.y);
  Click(kBrushButtons[3].x, kBrushButtons[3].y);
  ASSERT_TRUE(Can().partBrush);
  const TPoint at = PanelPoint();
  TMaterial trim;
  trim.flags |= kMaterialTwoSided;
  for (int k = 0; k < Can().grid.Count(); ++k) {
    const TPaintTriangle& t = Can().grid.triangles[static_cast<std::size_t>(k)];
    if (!t.SeenFromBehind()) t.polygon->material = &trim;
  }
  WorkShop->carView.SetDirty(true);
  Frame();
  const std::vector<std::uint8_t> before = Texels();
  Hold(at, 1);
  EXPECT_EQ(ChangedTexels(before), 0);
  EXPECT_EQ(CarViewCount(kFirstPaintIndex), 0);
  for (int p = 0; p < body->mesh->polygonCount; ++p) body->mesh->polygons[p].material = car->paintMaterial;
}

// A refit that moves only the point the camera looks at leaves the angles
// and the distance as they were; the grid must follow it all the same.
TEST_F(SprayCanTest, MovingTheLookAtPointAloneRebuildsTheGrid) {
  EnterBodyWithSprayCan();
  Can().UpdatePaintGrid();
  const TVector2 before = Can().grid.triangles[0].points[0];
  TCarView& view = WorkShop->carView;
  view.lookAt += TVector3(0.0f, 0.5f, 0.0f);
  view.targetLookAt = view.lookAt;
  view.UpdateCamera();
  Can().UpdatePaintGrid();
  const TVector2 after = Can().grid.triangles[0].points[0];
  EXPECT_GT(std::fabs(after.y - before.y) + std::fabs(after.x - before.x), 5.0f);
  // Painting where the panel now shows lands on it.
  const TPoint at = PanelPoint();
  const std::vector<std::uint8_t> texels = Texels();
  Can().PaintAt(static_cast<float>(at.x), static_cast<float>(at.y), 0, TVector3(0.0f, 0.99f, 0.0f));
  EXPECT_GT(ChangedTexels(texels), 0);
}

// Orbiting between two strokes rebuilds the grid before the second.
TEST_F(SprayCanTest, OrbitingBetweenStrokesRebuildsTheGridFirst) {
  EnterBodyWithSprayCan();
  const TPoint at = PanelPoint();
  Hold(at, 1);
  const TVector2 first = Can().grid.triangles[0].points[0];
  TCarView& view = WorkShop->carView;
  view.targetAngles = view.angles + TVector3(0.0f, 0.3f, 0.0f);
  view.SetDirty(true);
  SettleCamera();
  ASSERT_GT(std::fabs(view.angles.y - Can().gridAngles.y), 0.1f);
  Hold(at, 1);
  EXPECT_NE(Can().grid.triangles[0].points[0].x, first.x);
  EXPECT_NEAR(Can().gridAngles.y, view.angles.y, 1e-6f);
}

}  // namespace
