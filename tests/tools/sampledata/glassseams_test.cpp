// Seen by the workshop's car view from every side, at every tilt it allows
// (from pi/8, under the car, to 7pi/8, over it), fitted to the whole car
// or zoomed onto a part as the air ratchet does, the glass of no window
// shows through a seam between parts: not at the door glass's edges against
// the pillars, the roof and the belt, nor at the windscreen's and the rear
// window's feet, nor in a window's corner. Glass showed there in specks of
// a few pixels in two ways: where two faces come closer than a step of the
// software device's depth buffer, whichever it draws last shows, so glass
// running on inside a part showed through its faces; and where parts left
// a slit between them, the view ran through it into the cabin and met
// another window from inside.
//
// The device cannot tell which face is nearer there, so the test finds it
// from the exact depths: every triangle the device draws is projected by
// the device's own transform and filled at the pixels' centres, where the
// device samples, keeping the nearest 1/depth of the body (every face that
// is not glass), of the glass, and of the glass seen from its inner side
// (the side towards the cabin). A pixel is a speck when the glass changes
// it (drawn in a material of its own) and either
//  - a body face covers the pixel's centre nearer than any glass,
//  - or the nearest glass there is seen from inside, and no body face is
//    nearer: no window lies between the eye and that glass, so the view
//    reached it through a gap.
// A body face counts only where the centre lies clearly inside it, so that
// a body edge in front of the glass, which the device may round to the
// pixel on either side, makes no speck. The interior seen through a window
// lies behind the nearer glass and makes none either.
//
// The whole car is shown, the cabin's floor and seats too, also in the
// close-ups: the body view, where the air ratchet zooms, leaves them out
// and shows the glass from inside through the open underside, which is no
// seam.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Src/WorkShop/carview.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "carmarks.h"
#include "common/sample_models.h"
#include "engine/meshnode.h"
#include "nearestdepth.h"
#include "tools/sampledata/carkit.h"
#include "tools/sampledata/cars.h"

namespace {

// How far (in pixels) a pixel's centre lies inside a body face for the face
// to count as covering it.
constexpr float kBodyInset = 0.02f;

// The specks' pixels of one frame, counted as specks of touching pixels.
int CountSpecks(std::vector<char> mask) {
  int specks = 0;
  std::vector<int> open;
  for (int start = 0; start < kFrameWidth * kFrameHeight; ++start) {
    if (!mask[start]) continue;
    ++specks;
    mask[start] = 0;
    open.push_back(start);
    while (!open.empty()) {
      const int i = open.back();
      open.pop_back();
      const int x = i % kFrameWidth, y = i / kFrameWidth;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kFrameWidth || ny >= kFrameHeight || !mask[ny * kFrameWidth + nx])
            continue;
          mask[ny * kFrameWidth + nx] = 0;
          open.push_back(ny * kFrameWidth + nx);
        }
    }
  }
  return specks;
}

// Whether the eye is in the car, where no seam is seen from outside: faces
// of the car lie straight above it and straight below, or a window lies
// within the camera's near reach. A close-up can put the car view's camera
// in a door, in the trunk or on the windscreen.
bool InsideCar(const std::vector<WorldTriangle>& triangles, const TVector3& eye) {
  constexpr float kNearGlass = 5.0f;
  bool above = false, below = false;
  for (const WorldTriangle& t : triangles) {
    const TVector3 &a = t.corner[0], &b = t.corner[1], &c = t.corner[2];
    if (IsGlass(*t.polygon)) {
      TVector3 normal = Cross(b - a, c - a);
      normal.Normalize();
      const float off = (eye - a).Dot(normal);
      const TVector3 foot = eye - normal * off;
      const auto leftOf = [&](const TVector3& from, const TVector3& to) {
        return Cross(to - from, foot - from).Dot(normal) >= 0.0f;
      };
      if (std::fabs(off) < kNearGlass && leftOf(a, b) && leftOf(b, c) && leftOf(c, a)) return true;
    }
    const float area = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
    if (std::fabs(area) < 1e-6f) continue;
    const float u = ((b.x - eye.x) * (c.z - eye.z) - (b.z - eye.z) * (c.x - eye.x)) / area;
    const float v = ((c.x - eye.x) * (a.z - eye.z) - (c.z - eye.z) * (a.x - eye.x)) / area;
    const float w = 1.0f - u - v;
    if (u < 0.0f || v < 0.0f || w < 0.0f) continue;
    const float y = a.y * u + b.y * v + c.y * w;
    (y > eye.y ? above : below) = true;
    if (above && below) return true;
  }
  return false;
}

// Where the car view's camera stands: its tilt and turn, and the part it
// is zoomed onto (none: the whole car fitted to the view).
struct View {
  float pitch, yaw;
  int partId;
};

// n tilts from the lowest the car view allows to the highest, both
// included; an odd n holds the level view.
std::vector<float> Tilts(int n) {
  std::vector<float> tilts;
  for (int i = 0; i < n; ++i)
    tilts.push_back(CarViewMinPitch +
                    (CarViewMaxPitch - CarViewMinPitch) * static_cast<float>(i) / static_cast<float>(n - 1));
  return tilts;
}

class GlassSeams : public MarkedCarTest, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    MarkedCarTest::SetUp();
    if (HasFatalFailure()) return;
    model = FindAutoData(GetParam(), true);
    ASSERT_NE(model, nullptr);
    car = PaintedCar(GetParam());
    mechanic = std::make_unique<TMechanic>("Tester", 1, 5000.0f, 0);
    mechanic->currentCar = car.get();
    CurrentMechanic = mechanic.get();
  }
  void TearDown() override {
    CurrentMechanic = nullptr;
    if (mechanic) mechanic->currentCar = nullptr;
    mechanic.reset();
    car.reset();
    MarkedCarTest::TearDown();
  }

  // The camera where the car view puts it, arrived.
  void Place(const View& at) {
    view.focusNode = nullptr;
    view.targetAngles = TVector3(at.pitch, at.yaw, 0.0f);
    if (at.partId < 0) {
      view.FitCamera();
    } else {
      TPart* part = nullptr;
      for (TPart* each : car->parts)
        if (each && each->partData && each->partData->id == at.partId) part = each;
      ASSERT_NE(part, nullptr) << "part " << at.partId;
      view.FocusOnPart(part);
    }
    view.angles = view.targetAngles;
    view.lookAt = view.targetLookAt;
    view.distance = view.targetDistance;
    view.UpdateCamera();
  }

  // The car view's 3D window as the workshop draws it, on the screen.
  void DrawView() {
    TRenderDevice* device = VideoSystem->GetDevice();
    device->Frame(0);
    view.ClearViewport();
    view.RenderScenes();
    device->Frame(2);
  }

  // Looks from every view for specks and expects none.
  void ExpectNoSpecks(const std::vector<View>& views, const std::string& name) {
    std::vector<TPolygon*> glass;
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh || !node->IsVisible()) continue;
      for (int p = 0; p < node->mesh->polygonCount; ++p)
        if (IsGlass(node->mesh->polygons[p])) glass.push_back(&node->mesh->polygons[p]);
    }
    ASSERT_FALSE(glass.empty());
    // The first frame after the scene changes places the nodes; the frames
    // compared are later ones.
    Place(views.front());
    DrawView();

    // A point inside the cabin of both cars: each window's inner side faces
    // it.
    const TVector3 cabin(0.0f, 110.0f, 30.0f);
    TRenderDevice* device = VideoSystem->GetDevice();
    int count = 0, specks = 0, pixels = 0, gapPixels = 0, specked = 0, glassShown = 0;
    std::string first;
    for (const View& at : views) {
      Place(at);
      if (HasFatalFailure()) return;
      Eye eye{view.camera->position, view.lookAt - view.camera->position};
      eye.forward.Normalize();
      // The nodes' world matrices are those of the first frame. In the
      // software mode the car view draws the main meshes only.
      std::vector<WorldTriangle> triangles;
      CollectShown(model->mainNode, triangles);
      if (InsideCar(triangles, eye.position)) continue;
      ++count;
      const auto draw = [this] { DrawView(); };
      const TKitImage plain = PlainFrame(draw);
      const std::vector<char> changed = ChangedFrame(plain, glass, draw);

      const TMatrix4 identity = IdentityMatrix();
      device->SetWorldMatrix(&identity);
      std::vector<float> body(kFrameWidth * kFrameHeight, 0.0f),
          nearestGlass(kFrameWidth * kFrameHeight, 0.0f), innerGlass(kFrameWidth * kFrameHeight, 0.0f);
      for (const WorldTriangle& t : triangles) {
        if (!IsGlass(*t.polygon)) {
          FillNearest(device, eye, t, kBodyInset, view.rect, body);
          continue;
        }
        FillNearest(device, eye, t, 0.0f, view.rect, nearestGlass);
        // The glass's outer side looks away from the cabin.
        TVector3 normal = Cross(t.corner[1] - t.corner[0], t.corner[2] - t.corner[0]);
        const TVector3 middle = (t.corner[0] + t.corner[1] + t.corner[2]) * (1.0f / 3.0f);
        if (normal.Dot(middle - cabin) < 0.0f) normal = normal * -1.0f;
        if (normal.Dot(eye.position - middle) < 0.0f)
          FillNearest(device, eye, t, 0.0f, view.rect, innerGlass);
      }

      // The frame for a person to look at: the specks behind a body face
      // in magenta, those through a gap in cyan (the palette's last two
      // entries).
      TKitImage shown = plain;
      std::fill(shown.Palette() + 762, shown.Palette() + 768, 255);
      shown.Palette()[766] = 0;
      shown.Palette()[762] = 0;
      std::vector<char> speck(kFrameWidth * kFrameHeight, 0);
      int here = 0;
      for (int i = 0; i < kFrameWidth * kFrameHeight; ++i) {
        if (!changed[i]) continue;
        ++glassShown;
        const float glassDepth = nearestGlass[i];
        const bool behind = glassDepth > 0.0f && body[i] > glassDepth * 1.000001f;
        const bool throughGap =
            innerGlass[i] > 0.0f && innerGlass[i] >= glassDepth && innerGlass[i] >= body[i];
        if (!behind && !throughGap) continue;
        ++here;
        gapPixels += throughGap;
        speck[i] = 1;
        shown.Row(i / kFrameWidth)[i % kFrameWidth] = throughGap ? 254 : 255;
      }
      if (here == 0) continue;
      pixels += here;
      specks += CountSpecks(speck);
      if (specked++ == 0) {
        std::ostringstream where;
        where << "pitch " << at.pitch << ", yaw " << at.yaw;
        if (at.partId >= 0) where << ", close to part " << at.partId;
        first = where.str();
      }
      Keep(shown,
           "glassseams_" + name + "_" + SampleModelName({GetParam(), 0}) + "_" + std::to_string(count));
    }

    EXPECT_EQ(pixels, 0) << specks << " specks of glass, " << pixels << " pixels (" << gapPixels
                         << " through gaps) show through the body in " << specked << " of " << count
                         << " views, first from " << first;
    EXPECT_GE(count * 4, static_cast<int>(views.size()) * 3) << "views from outside the car";
    EXPECT_GT(glassShown, count * 100) << "the glass is in sight";
    RecordProperty("Views", count);
    RecordProperty("Specks", specks);
    RecordProperty("SpeckPixels", pixels);
  }

  TAutoData* model = nullptr;
  std::unique_ptr<TAuto> car;
  std::unique_ptr<TMechanic> mechanic;
  TCarView view;
};

// The whole car fitted to the view, from nine tilts and 24 turns.
TEST_P(GlassSeams, ShowThroughNoSeamOfTheWholeCar) {
  std::vector<View> views;
  for (const float pitch : Tilts(9))
    for (int step = 0; step < 24; ++step) views.push_back({pitch, static_cast<float>(step) * 0.2618f, -1});
  ExpectNoSpecks(views, "whole");
}

// Zoomed onto each part that holds glass, and onto the door mirror beside
// the windscreen's corner, from five tilts and eight turns.
TEST_P(GlassSeams, ShowThroughNoSeamCloseUp) {
  std::vector<int> parts;
  for (TPart* part : car->parts) {
    if (!part || !part->partData || !part->partData->meshNode) continue;
    const TMesh* mesh = part->partData->meshNode->mesh.get();
    bool hasGlass = part->partData->id == sampledata::kLeftMirror;
    for (int p = 0; mesh && p < mesh->polygonCount; ++p) hasGlass = hasGlass || IsGlass(mesh->polygons[p]);
    if (hasGlass) parts.push_back(part->partData->id);
  }
  ASSERT_GE(parts.size(), 5u) << "the windscreen, the rear window, two doors and the mirror";
  std::vector<View> views;
  for (const int id : parts)
    for (const float pitch : Tilts(5))
      for (int step = 0; step < 8; ++step)
        views.push_back({pitch, static_cast<float>(step) * 0.7854f + 0.2f, id});
  ExpectNoSpecks(views, "close");
}

INSTANTIATE_TEST_SUITE_P(BothModels, GlassSeams,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
