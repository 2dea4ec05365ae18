// The car view's assembly badges, red, yellow and green, as the player sees
// them: added onto the view's grey in its top right corner. The software
// device shows such an overlay as four fifths of the badge's colour and a
// fifth of what lies under it, in the palette entry nearest to that; the
// sample palette has to hold entries of each badge's hue there, or the red
// badge shows amber and the yellow one lime.

#include <gtest/gtest.h>

#include <string>

#include "carview_fixture.h"
#include "huecheck.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/workshopart.h"

namespace {

class AssemblyBadge : public SampleCarView {
 protected:
  void SetUp() override {
    SampleCarView::SetUp();
    if (HasFatalFailure()) return;
    Enter(sampledata::kMustangModel);
  }

  // The screen with the car view drawn, the badge shown or not.
  TKitImage Draw(TTexture* badge) {
    view.assemblyVisible = badge != nullptr;
    if (badge) view.assemblyMaterial.texture = badge;
    return SampleCarView::Draw();
  }
};

// Where the badge's picture holds its colour the screen shows that colour's
// hue; wherever else the badge changes the screen, at its letters' and
// rings' edges, it shows that hue or a grey; nothing changes outside the
// badge's corner.
TEST_F(AssemblyBadge, EachBadgeShowsInItsOwnColourOverTheCarView) {
  const struct {
    const char* name;
    const char* picture;
    int signal;
  } badges[] = {{"red", "Overlays\\AssemR.tga", 0},
                {"yellow", "Overlays\\AssemY.tga", 4},
                {"green", "Overlays\\AssemG.tga", 2}};
  ASSERT_EQ(view.assemblyTextures.GetCount(), 3u);
  const TKitImage plain = Draw(nullptr);
  const int left = view.rect.right - sampledata::kAssemblySize, top = view.rect.top;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(badges[i].name);
    const TKitImage shown = Draw(view.assemblyTextures[static_cast<unsigned>(i)]);
    Keep(shown, std::string("badge-") + badges[i].name);
    const int colour = sampledata::kSignalFirst + badges[i].signal;
    const Shade own = SharedEntry(colour);
    int outside = 0, changed = 0, changedOtherHue = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        if (shown.Row(y)[x] == plain.Row(y)[x]) continue;
        const bool inCorner =
            x >= left && x < view.rect.right && y >= top && y < top + sampledata::kAssemblySize;
        if (!inCorner && outside++ == 0) ADD_FAILURE() << "changed outside the badge's corner at " << x << "," << y;
        ++changed;
        const Shade s = SharedEntry(shown.Row(y)[x]);
        if (s.Chroma() >= kGreyChroma && !KeepsHue(s, own) && changedOtherHue++ == 0)
          ADD_FAILURE() << "(" << s.r << ", " << s.g << ", " << s.b << ") at " << x << "," << y << " is "
                        << HueApart(s, own) << " degrees from the badge's colour";
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(changedOtherHue, 0) << "of " << changed << " pixels the badge changes";

    TKitImage* picture = Resourcer.LoadBitmap(badges[i].picture, true);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->Width(), sampledata::kAssemblySize);
    const auto solid = [&](int x, int y) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
          if (*picture->PixelAt(x + dx, y + dy) != colour) return false;
      return true;
    };
    int checked = 0, otherHue = 0;
    for (int y = 1; y + 1 < picture->Height(); ++y)
      for (int x = 1; x + 1 < picture->Width(); ++x) {
        if (!solid(x, y)) continue;
        ++checked;
        const Shade s = SharedEntry(shown.Row(top + y)[left + x]);
        if ((s.Chroma() < kGreyChroma || !KeepsHue(s, own)) && otherHue++ == 0)
          ADD_FAILURE() << "(" << s.r << ", " << s.g << ", " << s.b << ") at " << left + x << "," << top + y
                        << " is " << HueApart(s, own) << " degrees from the badge's colour";
      }
    Resourcer.Unref(picture);
    EXPECT_EQ(otherHue, 0) << "of " << checked << " pixels of the badge's colour";
    EXPECT_GT(checked, 50) << "the badge's colour in its picture";
  }
}

}  // namespace
