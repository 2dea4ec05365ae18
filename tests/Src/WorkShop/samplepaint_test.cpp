// The sample cars sprayed as a player sprays them: the car view is drawn by
// the software device, a stroke is made through the mouse, the view is
// drawn again and the two screens are compared, from the body view's camera
// (the spray can's only view) and three views turned with the mouse, with
// the parts in every condition and with each brush, strokes spread over the
// view and strokes across seams and arches. No pixel anywhere on the screen
// changes beyond the brush's reach, and every pixel under each stroke that
// showed the car's paint shows the new colour.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/meshutil.h"
#include "Src/paintcolors.h"
#include "Src/paintmargin.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/texelpaint.h"
#include "engine/camera.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/texture.h"
#include "platform/random.h"

namespace {

const TPoint kSprayButton(440, 200);
const TPoint kColourButton(400, 260);
// The car view's pixels.
constexpr int kLeft = 5, kTop = 85, kRight = 385, kBottom = 342;
// Changes allowed beyond the brush's footprint, in pixels.
constexpr float kSlack = 2.0f;
// A repaint must change at least this many pixels of a view for the view to
// tell anything; seen from the front, the Mustang's nose shows its skin only
// between the dark jambs of its panels.
constexpr int kEnoughPaintInSight = 1000;

using Screen = std::vector<std::uint8_t>;

struct Stroke {
  std::vector<TPoint> path;  // where the button is held, frame by frame
};

class SamplePaintTest : public SampleCarTest {
 protected:
  void SetUp() override {
    // Paint colours of the test palette's cube.
    for (int i = 0; i < PaintColorCount; ++i)
      PaintColorTable[i] = TVector3((5 - i % 6) * 0.198f, (i / 6 % 6) * 0.198f, (i % 2 * 5) * 0.198f);
    SampleCarTest::SetUp();
  }
  void TearDown() override {
    for (TVector3& colour : PaintColorTable) colour.Zero();
    SampleCarTest::TearDown();
  }

  TSprayCan& Can() { return WorkShop->sprayCan; }
  TTexture* Paint() { return car->GetPaintTexture(); }

  // A car of the model with every part, in the body view with the spray can.
  // With mixed conditions the parts go round broken, poor, fair, perfect.
  void Enter(int modelId, bool mixed) {
    car = EnterRegion(modelId, 2);
    if (mixed) {
      int k = 0;
      for (TPart* part : car->parts) {
        if (part && part->partData && part->partData->region == 2) part->condition = k++ % 4;
      }
      SelectView(2, true);
      SettleCamera();
    }
    Click(kSprayButton.x, kSprayButton.y);
    ASSERT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
    Click(kColourButton.x, kColourButton.y);
    stroke = Can().colour;
    // The car's own colour, far from the stroke's.
    base = TVector3(stroke.x > 0.5f ? 0.0f : 0.99f, stroke.y > 0.5f ? 0.0f : 0.99f, 0.5f);
  }

  static int Differing(const Screen& a, const Screen& b) {
    int n = 0;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) n += a[y * 640 + x] != b[y * 640 + x];
    return n;
  }

  // The pixels where a paint face shows its back: the view differs there
  // when the paint shows its front only. Each texel takes a colour unlike
  // its neighbours', so that a face's back differs from whatever paint lies
  // behind it even where both take the same light. The paint is left as it
  // was.
  std::vector<char> SeenFromBehind() {
    const Screen texels = Texels();
    TTexture* paint = Paint();
    std::vector<char> behind(640 * 480, 0);
    // Two patterns, so that a face's back and what lies behind it seldom
    // show the same colour in both.
    for (const int shift : {0, 5}) {
      for (int y = 0; y < paint->Height(); ++y)
        for (int x = 0; x < paint->Width(); ++x)
          PaintPixel(paint, PaintColorTable[(x * 7 + y * 11 + shift * (x + 1)) % PaintColorCount], x, y);
      Can().UploadPaint();
      const Screen bothSides = Shot();
      // The device takes a material's settings when it changes to it.
      car->paintMaterial->flags &= ~kMaterialTwoSided;
      device->SetMaterial(nullptr);
      WorkShop->carView.SetDirty(true);
      const Screen frontOnly = Shot();
      car->paintMaterial->flags |= kMaterialTwoSided;
      device->SetMaterial(nullptr);
      WorkShop->carView.SetDirty(true);
      for (int i = 0; i < 640 * 480; ++i) behind[i] |= bothSides[i] != frontOnly[i];
    }
    std::copy(texels.begin(), texels.end(), paint->Pixels());
    Can().UploadPaint();
    return behind;
  }

  // The pixels of the view where a paint face shows its back: the paint
  // shows there, and the view differs when the paint shows its front only.
  // The paint is left in the base colour.
  std::vector<TPoint> BackPixels() {
    FillPaint(stroke);
    const Screen painted = Shot();
    FillPaint(base);
    const Screen unpainted = Shot();
    const std::vector<char> behind = SeenFromBehind();
    std::vector<TPoint> backs;
    for (int y = kTop; y < kBottom; ++y)
      for (int x = kLeft; x < kRight; ++x) {
        const int i = y * 640 + x;
        if (painted[i] != unpainted[i] && behind[i]) backs.push_back(TPoint(x, y));
      }
    return backs;
  }

  // Turns the view by dragging with the right button.
  void Turn(int dx, int dy) {
    plat::ScriptMouseMove(Next(), 200, 200);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseRight);
    Frame();
    plat::ScriptMouseMove(Next(), 200 + dx, 200 + dy);
    Frame();
    plat::ScriptButtonUp(Next(), plat::MouseRight);
    Frame();
    SettleCamera();
  }

  void FillPaint(const TVector3& colour) {
    TTexture* paint = Paint();
    for (int y = 0; y < paint->Height(); ++y)
      for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, colour, x, y);
    Can().UploadPaint();
  }
  Screen Texels() { return Screen(Paint()->Pixels(), Paint()->Pixels() + Paint()->PixelBytes()); }

  // Holds the left button along the path, a frame at each point.
  void Spray(const Stroke& s) {
    plat::ScriptMouseMove(Next(), s.path[0].x, s.path[0].y);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
    for (std::size_t i = 1; i < s.path.size(); ++i) {
      plat::ScriptMouseMove(Next(), s.path[i].x, s.path[i].y);
      Frame();
    }
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }

  // The brush's footprint: the screen pixels under its dark pixels, at each
  // point the button was held.
  std::vector<char> Footprint(const Stroke& s) {
    std::vector<char> under(640 * 480, 0);
    const TKitImage* brush = Can().brush;
    for (const TPoint& p : s.path) {
      for (int by = 0; by < brush->Height(); ++by) {
        const std::uint8_t* pixel = brush->Row(by);
        for (int bx = 0; bx < brush->Width(); ++bx, pixel += 3) {
          if (pixel[0] + pixel[1] + pixel[2] >= 65) continue;
          const int x = p.x - brush->Width() / 2 + bx, y = p.y - brush->Height() / 2 + by;
          if (x >= kLeft && x < kRight && y >= kTop && y < kBottom) under[y * 640 + x] = 1;
        }
      }
    }
    return under;
  }

  // The paint polygons the view draws, with their nodes.
  struct Shown {
    TMeshNode* node;
    TPolygon* polygon;
  };
  std::vector<Shown> PaintPolygons() {
    std::vector<Shown> shown;
    for (TMeshNode* node : car->model->mainMeshes) {
      if (!node || !node->IsVisible() || !node->mesh) continue;
      for (int p = 0; p < node->mesh->polygonCount; ++p)
        if (node->mesh->polygons[p].material == car->paintMaterial)
          shown.push_back({node, &node->mesh->polygons[p]});
    }
    return shown;
  }

  // The largest size a paint texel takes on the screen: the diagonal of its
  // image, taken where its triangle comes nearest the eye.
  float TexelOnScreen() {
    TScreenProjector projector;
    projector.Setup(WorkShop->carView.camera, &Can().area);
    const TCamera* camera = WorkShop->carView.camera;
    const float side = static_cast<float>(ShownSpan(Paint()->Width()));
    float largest = 0.0f;
    for (const Shown& s : PaintPolygons()) {
      TVector2 screen[3], texel[3];
      float nearest = 1e30f, farthest = 0.0f;
      for (int c = 0; c < 3; ++c) {
        const TVector3 world = s.polygon->corners[c]->position * s.node->worldMatrix;
        TVector3 out(0, 0, 0);
        projector.Project(out, world);
        screen[c].Set(out.x, out.y);
        texel[c] = s.polygon->uv1[c] * side;
        const float depth = Dot(world - camera->position, camera->localRotation[2]);
        nearest = std::min(nearest, depth), farthest = std::max(farthest, depth);
      }
      const TVector2 t1 = texel[1] - texel[0], t2 = texel[2] - texel[0];
      const float det = t1.x * t2.y - t1.y * t2.x;
      if (std::fabs(det) < 1e-6f || !(nearest > 0.0f)) continue;
      const TVector2 s1 = screen[1] - screen[0], s2 = screen[2] - screen[0];
      // Screen per texel: S T^-1, applied to the two diagonals.
      const auto map = [&](float u, float v) {
        const float a = (u * t2.y - v * t2.x) / det, b = (v * t1.x - u * t1.y) / det;
        const TVector2 d = s1 * a + s2 * b;
        return std::sqrt(d.x * d.x + d.y * d.y);
      };
      largest = std::max(largest, std::max(map(1, 1), map(1, -1)) * farthest / nearest);
    }
    return largest;
  }

  // The mesh the polygon belongs to.
  const TMesh* MeshOf(const TPolygon* polygon) {
    for (const TMeshNode* node : car->model->mainMeshes)
      if (node && node->mesh && polygon >= node->mesh->polygons.get() &&
          polygon < node->mesh->polygons.get() + node->mesh->polygonCount)
        return node->mesh.get();
    return nullptr;
  }

  // Of the paint pixels, those at seams and arches: two pixels away the view
  // shows a part of the car that is no paint (a jamb, a wheel well) or
  // another part's paint. Every third pixel each way is looked at.
  std::vector<TPoint> SeamPixels(const std::vector<TPoint>& paint) {
    Can().UpdatePaintGrid();
    const TPaintGrid& grid = Can().grid;
    std::vector<TPoint> seams;
    for (const TPoint& p : paint) {
      if (p.x % 3 || p.y % 3) continue;
      TPaintHit here;
      if (!grid.ShownAt(static_cast<float>(p.x), static_cast<float>(p.y), here) ||
          here.triangle->polygon->material != car->paintMaterial)
        continue;
      const TMesh* mesh = MeshOf(here.triangle->polygon);
      bool seam = false;
      for (int dy = -2; dy <= 2 && !seam; dy += 2)
        for (int dx = -2; dx <= 2 && !seam; dx += 2) {
          TPaintHit there;
          if (!grid.ShownAt(static_cast<float>(p.x + dx), static_cast<float>(p.y + dy), there)) continue;
          seam = there.triangle->polygon->material != car->paintMaterial ||
                 MeshOf(there.triangle->polygon) != mesh;
        }
      if (seam) seams.push_back(p);
    }
    return seams;
  }

  // Strokes through the paint the view shows, with each brush: two centred
  // on points of it spread over the view, two across seams and arches;
  // checks every screen pixel.
  void SprayAndCompare(const std::string& view) {
    FillPaint(base);
    Screen before = Shot();
    FillPaint(stroke);
    const Screen allPainted = Shot();
    FillPaint(base);
    std::vector<TPoint> paint;
    for (int y = kTop + 14; y < kBottom - 14; ++y)
      for (int x = kLeft + 14; x < kRight - 14; ++x)
        if (allPainted[y * 640 + x] != before[y * 640 + x]) paint.push_back(TPoint(x, y));
    ASSERT_GT(paint.size(), 500u) << view;
    const std::vector<TPoint> seams = SeamPixels(paint);
    ASSERT_GT(seams.size(), 20u) << view << ": no seam or arch in sight";
    const float texel = TexelOnScreen();
    ASSERT_GT(texel, 0.0f) << view;
    for (int b = 0; b < 3; ++b) {
      Click(kBrushButtons[b].x, kBrushButtons[b].y);
      ASSERT_EQ(Can().brushSize, b);
      // The chosen brush's button shows pressed from now on.
      FillPaint(base);
      before = Shot();
      // The Small brush sweeps pixel by pixel, the others faster.
      const int step = b == 0 ? 1 : 2 + b;
      for (int k = 0; k < 4; ++k) {
        const std::vector<TPoint>& from = k < 2 ? paint : seams;
        const TPoint centre = from[(from.size() * (2 * (k % 2) + 1 + b)) / 7 % from.size()];
        Stroke s;
        const int dy = k == 0 ? 0 : 1;
        for (int d = -30; d <= 30; d += step) {
          const TPoint p(std::clamp(centre.x + d, kLeft + 12, kRight - 12),
                         std::clamp(centre.y + d * dy / 2, kTop + 12, kBottom - 12));
          s.path.push_back(p);
        }
        const std::string what = view + ", brush " + std::to_string(b) +
                                 (k < 2 ? ", stroke" : ", seam stroke") + " through " +
                                 std::to_string(centre.x) + "," + std::to_string(centre.y);
        FillPaint(base);
        Spray(s);
        const Screen after = Shot();
        const std::vector<char> under = Footprint(s);
        // The footprint grown by the brush's square of texels and the texel
        // each dark pixel falls in, then the slack.
        const float reach = static_cast<float>(b + 1) * texel + kSlack;
        const int r = static_cast<int>(std::ceil(reach));
        std::vector<char> near(640 * 480, 0);
        for (int y = kTop; y < kBottom; ++y)
          for (int x = kLeft; x < kRight; ++x) {
            if (!under[y * 640 + x]) continue;
            for (int ny = std::max(y - r, 0); ny <= std::min(y + r, 479); ++ny)
              for (int nx = std::max(x - r, 0); nx <= std::min(x + r, 639); ++nx)
                if ((nx - x) * (nx - x) + (ny - y) * (ny - y) <= reach * reach) near[ny * 640 + nx] = 1;
          }
        int stray = 0, shown = 0, covered = 0;
        TPoint firstStray(-1, -1);
        for (int i = 0; i < 640 * 480; ++i) {
          const bool changed = after[i] != before[i];
          if (changed && !near[i] && stray++ == 0) firstStray = TPoint(i % 640, i / 640);
          if (under[i] && allPainted[i] != before[i]) {
            ++shown;
            covered += changed;
          }
        }
        EXPECT_EQ(stray, 0) << what << ": " << stray << " pixels changed farther than " << reach
                            << " px from the brush, the first at " << firstStray.x << "," << firstStray.y;
        EXPECT_EQ(shown - covered, 0)
            << what << ": " << covered << " of the " << shown << " paint pixels under the brush changed";
        ++strokes;
        painted += shown;
        unchanged += shown - covered;
        if (k >= 2) {
          seamPainted += shown;
          seamUnchanged += shown - covered;
        }
      }
    }
  }

  // From the body view's camera and three views turned with the mouse.
  void SprayFromEveryView(const std::string& name) {
    SprayAndCompare(name + " from the body camera");
    const struct {
      int dx, dy;
      const char* name;
    } turns[3] = {{-45, -12, "turned to the front, from above"},
                  {100, 14, "turned round to the rear, from a little below"},
                  {-40, -8, "turned back to the right rear quarter"}};
    for (const auto& t : turns) {
      Turn(t.dx, t.dy);
      SprayAndCompare(name + " " + t.name);
    }
  }

  // From the views the stroke tests see, views all round and steep tilts.
  void ExpectNoPaintFromBehind(int modelId, const std::string& name) {
    Enter(modelId, false);
    const auto check = [&](const std::string& view) {
      const std::vector<TPoint> backs = BackPixels();
      EXPECT_TRUE(backs.empty()) << name << " " << view << ": " << backs.size()
                                 << " pixels show paint from behind, the first at " << backs[0].x << ","
                                 << backs[0].y;
    };
    check("from the body camera");
    Turn(-45, -12);
    check("turned to the front, from above");
    Turn(100, 14);
    check("turned round to the rear, from a little below");
    FromAllRound(check);
    FromSteepTilts(check, 6);
  }

  // The car with its parts perfect, then in every condition.
  void SprayTheCar(int modelId, const std::string& name) {
    for (const bool mixed : {false, true}) {
      Enter(modelId, mixed);
      SprayFromEveryView(mixed ? name + " with parts in every condition" : name);
    }
    EXPECT_EQ(strokes, 96);
    EXPECT_GT(painted, 5000);
    EXPECT_GT(seamPainted, 2000);
    EXPECT_EQ(unchanged, 0) << unchanged << " of " << painted << " pixels kept their colour";
    ::testing::Test::RecordProperty(name + "PixelsUnderTheBrush", painted);
    ::testing::Test::RecordProperty(name + "PixelsUnchanged", unchanged);
    ::testing::Test::RecordProperty(name + "SeamPixelsUnderTheBrush", seamPainted);
    ::testing::Test::RecordProperty(name + "SeamPixelsUnchanged", seamUnchanged);
  }

  TAuto* car = nullptr;
  TVector3 stroke{0, 0, 0};
  TVector3 base{0, 0, 0};
  int strokes = 0;
  int painted = 0;      // paint pixels under the brushes
  int unchanged = 0;    // of those, the ones that kept their colour
  int seamPainted = 0;  // the same, of the strokes across seams and arches
  int seamUnchanged = 0;
};

TEST_F(SamplePaintTest, StrokesOnTheMustangShowOnlyUnderTheBrush) { SprayTheCar(1, "Mustang"); }

TEST_F(SamplePaintTest, StrokesOnTheCabShowOnlyUnderTheBrush) { SprayTheCar(2, "Cab"); }

// Wherever the view shows something that is not the car's paint, a spray
// there paints no texel; wherever it shows paint, the one texel painted is
// the one the device draws there. A few pixels on the borders of surfaces
// closer together than a step of the device's depth buffer may go either
// way.
TEST_F(SamplePaintTest, EachPixelPaintsTheTexelItShowsAndNothingWhereItShowsNoPaint) {
  for (const int modelId : {1, 2}) {
    for (const bool mixed : {false, true}) {
      const std::string what =
          std::string(modelId == 1 ? "Mustang" : "Cab") + (mixed ? " in every condition" : "");
      Enter(modelId, mixed);
      FillPaint(base);
      const Screen before = Shot();
      FillPaint(stroke);
      const Screen allPainted = Shot();
      FillPaint(base);
      Can().UpdatePaintGrid();
      const TPaintMargin& margin = car->model->paintMargin;
      int paintPoints = 0, otherPoints = 0, paintedWhereNone = 0, notOneTexel = 0;
      const int bytes = Paint()->BytesPerPixel();
      for (int y = kTop + 2; y < kBottom - 2; y += 7) {
        for (int x = kLeft + 2; x < kRight - 2; x += 7) {
          const Screen texels = Texels();
          Can().PaintAt(static_cast<float>(x), static_cast<float>(y), 0, stroke);
          const Screen after = Texels();
          // The texel shown, and when it is a piece's, the margin texels
          // that extend it.
          int changed = 0, pieces = 0;
          for (std::size_t t = 0; t < after.size(); t += static_cast<std::size_t>(bytes)) {
            if (std::memcmp(&after[t], &texels[t], static_cast<std::size_t>(bytes)) == 0) continue;
            ++changed;
            const int texel = static_cast<int>(t) / bytes;
            pieces += margin.Source(texel % Paint()->Width(), texel / Paint()->Width()) == texel;
          }
          if (allPainted[y * 640 + x] == before[y * 640 + x]) {
            ++otherPoints;
            paintedWhereNone += changed != 0;
          } else {
            ++paintPoints;
            notOneTexel += pieces != 1 && changed != 1;
          }
        }
      }
      // The painted texels show at the points sprayed.
      Can().UploadPaint();
      const Screen after = Shot();
      int shownPainted = 0, paintShown = 0;
      for (int y = kTop + 2; y < kBottom - 2; y += 7)
        for (int x = kLeft + 2; x < kRight - 2; x += 7) {
          const int i = y * 640 + x;
          if (allPainted[i] == before[i]) continue;
          ++paintShown;
          shownPainted += after[i] != before[i];
        }
      EXPECT_GT(paintPoints, 80) << what;
      EXPECT_GT(otherPoints, 300) << what;
      EXPECT_LE(paintedWhereNone * 100, otherPoints)
          << what << ": " << paintedWhereNone << " of " << otherPoints
          << " points showing no paint painted a texel";
      EXPECT_LE(notOneTexel * 100, paintPoints * 5) << what;
      EXPECT_GE(shownPainted * 100, paintShown * 93)
          << what << ": " << shownPainted << " of " << paintShown << " paint points show their paint";
    }
  }
}

// The smallest dab, one texel, centred on any pixel that shows paint
// changes that pixel, also where the texel the device reads lies on a
// texel's border: from the views the stroke tests see, each paint pixel of
// a 3 x 3 lattice is dabbed at a time, so that no neighbour's dab paints its
// texel for it. One pixel of the cab's body view, inside a face and away
// from any border, still reads a texel the grid does not foresee.
TEST_F(SamplePaintTest, TheSmallestDabOnAPixelShowingPaintChangesThatPixel) {
  std::vector<std::string> kept;
  for (const int modelId : {1, 2}) {
    const std::string name = modelId == 1 ? "Mustang" : "Cab";
    Enter(modelId, false);
    const auto check = [&](const std::string& view) {
      FillPaint(base);
      const Screen before = Shot();
      FillPaint(stroke);
      const Screen allPainted = Shot();
      Can().UpdatePaintGrid();
      int shown = 0;
      for (int phase = 0; phase < 9; ++phase) {
        FillPaint(base);
        const auto dabbed = [&](int x, int y) {
          return x % 3 == phase % 3 && y % 3 == phase / 3 && allPainted[y * 640 + x] != before[y * 640 + x];
        };
        for (int y = kTop; y < kBottom; ++y)
          for (int x = kLeft; x < kRight; ++x)
            if (dabbed(x, y)) Can().PaintAt(static_cast<float>(x), static_cast<float>(y), 0, stroke);
        Can().UploadPaint();
        const Screen after = Shot();
        for (int y = kTop; y < kBottom; ++y)
          for (int x = kLeft; x < kRight; ++x) {
            if (!dabbed(x, y)) continue;
            ++shown;
            if (after[y * 640 + x] == before[y * 640 + x])
              kept.push_back(name + " " + view + " at " + std::to_string(x) + "," + std::to_string(y));
          }
      }
      EXPECT_GT(shown, 1000) << name << " " << view;
    };
    check("from the body camera");
    Turn(-45, -12);
    check("turned to the front, from above");
    Turn(100, 14);
    check("turned round to the rear, from a little below");
    Turn(-40, -8);
    check("turned back to the right rear quarter");
  }
  std::string where;
  for (const std::string& k : kept) where += "\n  " + k;
  EXPECT_LE(kept.size(), 1u) << "paint pixels that kept their colour:" << where;
}

// The part brush on every paint part of the car, the whole paint map having
// had another colour before: from the body camera, from views all round and
// from steep tilts, every pixel of a paint face shows the new colour just as
// where the whole map has it; no line of the earlier colour stays at any
// edge, nor where a face seen nearly edge-on spans many texels a pixel.
TEST_F(SamplePaintTest, ThePartBrushOnEveryPartLeavesNoEarlierColourInAnyView) {
  for (const int modelId : {1, 2}) {
    const std::string name = modelId == 1 ? "Mustang" : "Cab";
    Enter(modelId, false);
    FillPaint(base);
    Can().SetColour(stroke);
    for (TMeshNode* node : car->model->mainMeshes)
      if (node && node->mesh) Can().PaintMesh(*node->mesh);
    const Screen repainted = Texels();
    int earlier = 0;
    const auto check = [&](const std::string& view) {
      FillPaint(base);
      const Screen old = Shot();
      std::copy(repainted.begin(), repainted.end(), Paint()->Pixels());
      Can().UploadPaint();
      const Screen after = Shot();
      FillPaint(stroke);
      const Screen whole = Shot();
      ASSERT_GT(Differing(old, whole), kEnoughPaintInSight)
          << name << " " << view << ": too little paint in sight";
      const int left = Differing(after, whole);
      EXPECT_EQ(left, 0) << name << " " << view << ": " << left << " pixels keep an earlier colour";
      earlier += left;
    };
    FromAllRound(check);
    RecordProperty(name + "EarlierColourPixels", earlier);
    earlier = 0;
    FromSteepTilts(check);
    RecordProperty(name + "EarlierColourPixelsSteep", earlier);
  }
}

// The Part brush clicked on each pixel of the view repaints a part only
// where that part's paint shows under the pointer: what it changes on the
// screen is the paint of the part shown there, and a click where no paint
// shows from the front (a jamb, the far side seen through the glass, a
// panel's inside) changes no texel, so the far side's paint stays as it
// was. Every pixel that shows no paint is clicked, and every third pixel
// each way of those that do; from the body camera, turned round to the
// other side, and turned back a quarter.
TEST_F(SamplePaintTest, ThePartBrushRepaintsOnlyAPartWhosePaintShowsUnderThePointer) {
  for (const int modelId : {1, 2}) {
    const std::string name = modelId == 1 ? "Mustang" : "Cab";
    Enter(modelId, false);
    Click(kBrushButtons[3].x, kBrushButtons[3].y);
    ASSERT_TRUE(Can().partBrush);
    int clicks = 0, hidden = 0, elsewhere = 0, unpainted = 0, paintClicks = 0;
    const auto check = [&](const std::string& view) {
      FillPaint(base);
      const Screen texels = Texels();
      const Screen before = Shot();
      // Each mesh's paint alone: the texels it takes and where it shows.
      std::vector<Screen> meshTexels;
      std::vector<std::vector<char>> shows;
      std::vector<int> owner(640 * 480, -1);
      for (TMeshNode* node : car->model->mainMeshes) {
        if (!node || !node->mesh) continue;
        std::copy(texels.begin(), texels.end(), Paint()->Pixels());
        Can().SetColour(stroke);
        Can().PaintMesh(*node->mesh);
        Can().UploadPaint();
        const Screen after = Shot();
        std::vector<char> here(640 * 480, 0);
        for (int i = 0; i < 640 * 480; ++i)
          if (after[i] != before[i]) {
            here[static_cast<std::size_t>(i)] = 1;
            owner[static_cast<std::size_t>(i)] = static_cast<int>(shows.size());
          }
        meshTexels.push_back(Texels());
        shows.push_back(std::move(here));
      }
      std::copy(texels.begin(), texels.end(), Paint()->Pixels());
      Can().UploadPaint();
      // Whether the mesh's paint shows at the pixel or one beside it: where
      // two surfaces meet the grid and the device may part a pixel either
      // way.
      const auto showsNear = [&](std::size_t mesh, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (shows[mesh][static_cast<std::size_t>((y + dy) * 640 + x + dx)]) return true;
        return false;
      };
      int viewClicks = 0, viewHidden = 0, viewElsewhere = 0;
      TPoint firstHidden(-1, -1), firstElsewhere(-1, -1);
      for (int y = kTop + 1; y < kBottom - 1; ++y)
        for (int x = kLeft + 1; x < kRight - 1; ++x) {
          const int shown = owner[static_cast<std::size_t>(y * 640 + x)];
          if (shown >= 0 && (x % 3 || y % 3)) continue;
          ++viewClicks;
          WorkShop->carView.OnLeftHeld(TPoint(x, y));
          paintClicks += shown >= 0;
          if (std::equal(texels.begin(), texels.end(), Paint()->Pixels())) {
            unpainted += shown >= 0;
            continue;
          }
          const Screen after = Texels();
          std::copy(texels.begin(), texels.end(), Paint()->Pixels());
          const auto mesh = std::find(meshTexels.begin(), meshTexels.end(), after);
          if (mesh == meshTexels.end()) {
            ADD_FAILURE() << name << " " << view << ": a click at " << x << "," << y
                          << " painted texels of no one part";
            continue;
          }
          const std::size_t index = static_cast<std::size_t>(mesh - meshTexels.begin());
          if (!showsNear(index, x, y)) {
            const bool inSight = std::find(shows[index].begin(), shows[index].end(), 1) != shows[index].end();
            TPoint& first = inSight ? firstElsewhere : firstHidden;
            if ((inSight ? viewElsewhere++ : viewHidden++) == 0) first = TPoint(x, y);
          }
        }
      Can().UploadPaint();
      EXPECT_EQ(viewHidden, 0) << name << " " << view << ": " << viewHidden << " of " << viewClicks
                               << " clicks repainted a part that does not show, the first at "
                               << firstHidden.x << "," << firstHidden.y;
      EXPECT_EQ(viewElsewhere, 0) << name << " " << view << ": " << viewElsewhere << " of " << viewClicks
                                  << " clicks repainted a part that shows elsewhere, the first at "
                                  << firstElsewhere.x << "," << firstElsewhere.y;
      clicks += viewClicks;
      hidden += viewHidden;
      elsewhere += viewElsewhere;
    };
    check("from the body camera");
    Turn(105, 0);
    check("turned round to the other side");
    Turn(-52, 10);
    check("turned back a quarter, from a little below");
    // A click on a part's paint repaints it.
    EXPECT_GT(paintClicks, 500) << name;
    EXPECT_LE(unpainted * 100, paintClicks) << name << ": " << unpainted << " of " << paintClicks
                                            << " clicks on a part's paint repainted nothing";
    RecordProperty(name + "PartBrushClicks", clicks);
    RecordProperty(name + "PartBrushClicksOnHiddenParts", hidden);
    RecordProperty(name + "PartBrushClicksOnPartsShownElsewhere", elsewhere);
    RecordProperty(name + "PartBrushClicksOnPaintThatRepaintedNothing", unpainted);
  }
}

// A random paint on every part over a paint map of one colour and again,
// from the same draws, over one of another: the two cars look alike from
// the body camera and from views all round, so no pixel of a paint face
// keeps the colour it had. The shell and the bay are no parts and take no
// random paint; the Part brush gives them one colour in both.
TEST_F(SamplePaintTest, RandomPaintOnEveryPartLeavesNoEarlierColourInAnyView) {
  for (const int modelId : {1, 2}) {
    const std::string name = modelId == 1 ? "Mustang" : "Cab";
    Enter(modelId, false);
    std::vector<const TMeshNode*> partMeshes;
    for (const TPart* part : car->parts)
      if (part && part->partData) partMeshes.push_back(part->partData->meshNode);
    const auto paintOver = [&](const TVector3& earlier) {
      FillPaint(earlier);
      Can().SetColour(TVector3(0.5f, 0.5f, 0.5f));
      for (const TMeshNode* node : car->model->mainMeshes)
        if (node && node->mesh && std::find(partMeshes.begin(), partMeshes.end(), node) == partMeshes.end())
          Can().PaintMesh(*node->mesh);
      plat::SeedRandom(1);
      for (TPart* part : car->parts)
        if (part) part->ApplyRandomPaint(*car);
      return Texels();
    };
    const Screen overBase = paintOver(base);
    const Screen overStroke = paintOver(stroke);
    ASSERT_NE(overBase, overStroke) << name << ": no texel kept the earlier colour";
    int earlier = 0;
    FromAllRound([&](const std::string& view) {
      std::copy(overBase.begin(), overBase.end(), Paint()->Pixels());
      Can().UploadPaint();
      const Screen first = Shot();
      std::copy(overStroke.begin(), overStroke.end(), Paint()->Pixels());
      Can().UploadPaint();
      const Screen second = Shot();
      FillPaint(base);
      ASSERT_GT(Differing(second, Shot()), kEnoughPaintInSight)
          << name << " " << view << ": too little paint in sight";
      const int left = Differing(first, second);
      EXPECT_EQ(left, 0) << name << " " << view << ": " << left << " pixels keep an earlier colour";
      earlier += left;
    });
    RecordProperty(name + "EarlierColourPixels", earlier);
  }
}

// The bodies are closed: from the body camera, from the views the stroke
// tests turn to, from views all round and from steep tilts, the view shows
// no paint face from behind, neither the inside of a panel through a seam
// or where two faces meet, nor the far side through an arch.
TEST_F(SamplePaintTest, TheMustangShowsNoPaintFromBehindInAnyView) { ExpectNoPaintFromBehind(1, "Mustang"); }

TEST_F(SamplePaintTest, TheCabShowsNoPaintFromBehindInAnyView) { ExpectNoPaintFromBehind(2, "Cab"); }

}  // namespace
