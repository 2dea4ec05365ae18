// The decal picker's frame as the resource manager loads it: the grid's
// label stands in the grid's recess, above the first row of decals, and the
// strip between the recess and the page buttons is bare steel.

#include "tools/sampledata/sprayart.h"

#include <gtest/gtest.h>

#include "Src/resourcer.h"
#include "sample_set.h"
#include "tools/sampledata/palette.h"

namespace {

// The label's ink.
constexpr std::uint8_t kLabelInk = sampledata::kSteelFirst + 15;

class SprayArtTest : public SampleSetTest {
 protected:
  static int InkCount(const TKitImage& picture, int left, int top, int right, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) count += *picture.PixelAt(x, y) == kLabelInk;
    return count;
  }
};

TEST_F(SprayArtTest, ThePickersGridLabelStandsInTheRecessClearOfThePageButtons) {
  const TKitImage* frame = Resourcer.LoadBitmap("Overlays\\Dialog\\DecalPicker.tga", true);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->Width(), sampledata::kPickerWidth);
  ASSERT_EQ(frame->Height(), sampledata::kPickerHeight);
  // The grid's recess is (8, 30)-(244, 214); its first row of decals
  // starts at 46, the page buttons at 222.
  EXPECT_GT(InkCount(*frame, 10, 31, 242, 42), 20);
  EXPECT_EQ(InkCount(*frame, 10, 42, 242, 214), 0);
  EXPECT_EQ(InkCount(*frame, 10, 214, 242, 222), 0);
}

}  // namespace
