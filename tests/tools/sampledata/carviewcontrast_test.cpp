// The car view read against its ground, as the software device draws it
// with the sample palette: the Condition view's colours, the key help and
// the paints must each stand apart from the entry the view's clear colour
// lands on. The faults this catches drew scrap parts grey on grey at 1.76:1,
// the key help's second line at 1.94:1, and a jet-black car's lit bonnet,
// roof and boot in the very entry of the ground.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "Src/WorkShop/caractions.h"
#include "Src/condmaterial.h"
#include "Src/paintcolors.h"
#include "Src/part.h"
#include "Src/resourcer.h"
#include "Src/texelpaint.h"
#include "carview_fixture.h"
#include "common/sample_models.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "platform/kit/kitformats.h"
#include "huecheck.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/workshopart.h"

namespace {

class CarViewContrast : public SampleCarView, public testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    SampleCarView::SetUp();
    if (HasFatalFailure()) return;
    InitConditionMaterials();
    car = Enter(GetParam());
    ASSERT_NE(car, nullptr);
    car->ShowForWorkshop();
  }

  // The entry the view's ground is drawn in: its bottom left corner, which
  // the fitted car never reaches.
  int Ground(const TKitImage& frame) const { return frame.Row(view.rect.bottom - 2)[view.rect.left + 1]; }

  // Whether a screen pixel lies in the view, away from the key help.
  bool InView(int x, int y) const {
    const bool keyHelp = x < view.rect.left + sampledata::kUseKeysWidth &&
                         y < view.rect.top + sampledata::kUseKeysHeight;
    return x >= view.rect.left && x < view.rect.right && y >= view.rect.top && y < view.rect.bottom &&
           !keyHelp;
  }

  // Every texel of the car's paint in the colour.
  void Paint(const TVector3& colour) {
    TTexture* texture = car->GetPaintTexture();
    ASSERT_NE(texture, nullptr);
    for (int y = 0; y < texture->Height(); ++y)
      for (int x = 0; x < texture->Width(); ++x) PaintPixel(texture, colour, x, y);
    car->ApplyPaint();
  }

  TAuto* car = nullptr;
};

// Each condition's colour, held over the whole car in the Condition view
// (the workshop's tool highlights a part in the same colour), against the
// ground at every pixel it covers: at least the contrast each had before
// the palette held the paints' tints, and scrap at least 2.45:1.
TEST_P(CarViewContrast, EveryConditionStandsOutFromTheGround) {
  const struct {
    int condition;
    double least;
  } conditions[] = {{0, 2.45}, {1, 1.49}, {2, 3.07}, {3, 4.98}};
  for (const auto& c : conditions) {
    const std::string name = GetConditionMaterial(c.condition)->name.GetText();
    SCOPED_TRACE(name);
    for (TPart* part : car->parts)
      if (part) part->condition = c.condition;
    ApplyConditionLook(*car);
    Arrive();
    const TKitImage frame = Draw();
    Keep(frame, "condition-" + name + "-" + std::to_string(GetParam()));
    const Shade ground = SharedEntry(Ground(frame));
    int covered = 0, faint = 0;
    double least = 21.0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int index = frame.Row(y)[x];
        if (!InView(x, y) || index == Ground(frame)) continue;
        ++covered;
        const Shade s = SharedEntry(index);
        least = std::min(least, Contrast(s, ground));
        if (Contrast(s, ground) < c.least && faint++ == 0)
          ADD_FAILURE() << "(" << s.r << ", " << s.g << ", " << s.b << ") at " << x << "," << y << " on ("
                        << ground.r << ", " << ground.g << ", " << ground.b << ") reads at "
                        << Contrast(s, ground) << ":1";
      }
    EXPECT_EQ(faint, 0) << "of " << covered << " pixels; the least " << least << ":1";
    EXPECT_GT(covered, 2000) << "the car in sight";
  }
}

// Each line of the key help, in the entry its letters are drawn in (the
// one most of the line's pixels off the ground show), reads at 3:1 or
// better over the ground.
TEST_P(CarViewContrast, TheKeyHelpReadsOverTheGround) {
  const TKitImage frame = Draw();
  const int ground = Ground(frame);
  // "TURN THE CAR", then "or right-drag", in the picture's rows.
  const struct {
    const char* text;
    int top, bottom;
  } lines[] = {{"TURN THE CAR", 6, 21}, {"or right-drag", 21, sampledata::kUseKeysHeight}};
  for (const auto& line : lines) {
    int counts[256] = {};
    for (int y = view.rect.top + line.top; y < view.rect.top + line.bottom; ++y)
      for (int x = view.rect.left + 54; x < view.rect.left + sampledata::kUseKeysWidth; ++x) ++counts[frame.Row(y)[x]];
    counts[ground] = 0;
    const int ink = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    const Shade s = SharedEntry(ink);
    EXPECT_GT(counts[ink], 20) << line.text;
    EXPECT_GE(Contrast(s, SharedEntry(ground)), 3.0)
        << line.text << " in (" << s.r << ", " << s.g << ", " << s.b << ")";
  }
}

// The air ratchet's bolt arrow, bright and dimmed as a hidden bolt's is,
// laid over the ground where the key help lies (its sprite then shows the
// arrow): its ring, in the entry most of the box's pixels off the ground
// show, stands out at least as well as before the palette held the paints'
// tints (6.2:1 bright, 1.3:1 dim).
TEST_P(CarViewContrast, TheBoltArrowsStandOutFromTheGround) {
  TKitImage* picture = Resourcer.LoadBitmap("Overlays\\BoltArrow.tga", true);
  ASSERT_NE(picture, nullptr);
  TTexture bright(*picture, "Bolt Arrow", plat::kPixelGrey9, kTextureFromList);
  Resourcer.Unref(picture);
  TTexture dim(bright, "Bolt Arrow Hidden", plat::kPixelGrey9, kTextureFromList);
  // As much of the picture's brightness as the ratchet leaves a hidden bolt.
  for (std::size_t i = 0; i < dim.PixelBytes(); ++i) dim.Pixels()[i] = std::uint8_t(float(dim.Pixels()[i]) * 0.4f);
  TTextureList arrows;
  arrows.Add(&bright);
  arrows.Add(&dim);
  arrows.UploadAll(VideoSystem->GetDevice());
  const struct {
    const char* name;
    TTexture* texture;
    double least;
  } states[] = {{"bright", &bright, 6.2}, {"dim", &dim, 1.3}};
  for (const auto& state : states) {
    view.keyHelpMaterial.texture = state.texture;
    const TKitImage frame = Draw();
    const int ground = Ground(frame);
    int counts[256] = {};
    for (int y = view.rect.top; y < view.rect.top + sampledata::kUseKeysHeight; ++y)
      for (int x = view.rect.left; x < view.rect.left + sampledata::kUseKeysWidth; ++x) ++counts[frame.Row(y)[x]];
    counts[ground] = 0;
    const int ring = static_cast<int>(std::max_element(std::begin(counts), std::end(counts)) - std::begin(counts));
    const Shade s = SharedEntry(ring);
    EXPECT_GT(counts[ring], 100) << state.name;
    EXPECT_GE(Contrast(s, SharedEntry(ground)), state.least)
        << state.name << " in (" << s.r << ", " << s.g << ", " << s.b << ")";
  }
  view.keyHelpMaterial.texture = view.keyHelpTexture.get();
  arrows.Clear();
}

// Seen from above and from the body view's side, no pixel of any paint (a
// pixel the paint changes against the car painted black or white) is
// drawn in the ground's entry: the car's tops would vanish into the view.
TEST_P(CarViewContrast, NoPaintIsDrawnInTheGroundsEntry) {
  for (const float pitch : {0.3926991f, 1.5707963f}) {
    view.targetAngles.x = pitch;
    Paint(TVector3(0.0f, 0.0f, 0.0f));
    Arrive();
    const TKitImage black = Draw();
    Paint(TVector3(1.0f, 1.0f, 1.0f));
    const TKitImage white = Draw();
    const int ground = Ground(white);
    for (int k = 0; k < PaintColorCount; ++k) {
      Paint(PaintColorTable[k]);
      const TKitImage frame = Draw();
      int painted = 0, lost = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const int index = frame.Row(y)[x];
          if (!InView(x, y) || (index == white.Row(y)[x] && index == black.Row(y)[x])) continue;
          ++painted;
          lost += index == ground;
        }
      EXPECT_EQ(lost, 0) << "paint " << k << " at pitch " << pitch << ": of " << painted << " painted pixels";
      EXPECT_GT(painted, 1000) << "paint " << k << " at pitch " << pitch;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothModels, CarViewContrast,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
