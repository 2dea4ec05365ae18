// Every paint colour a player can choose keeps its hue wherever the software
// device draws it lit. The device lights a car's paint by moving its colour
// towards white in sevenths and showing the palette entry it finds nearest
// in lightness, saturation and hue (its lighten table, kept in
// "Tarnlit.plt"); the sample palette has to hold entries of the paint's own
// hue at each step, or the nearest is another colour's.
//
// The faults this catches moved purple 67 degrees to a steel blue and
// navy 20 degrees to the glass.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/globauto.h"
#include "Src/paintcolors.h"
#include "Src/palettewindow.h"
#include "Src/texelpaint.h"
#include "cardraw.h"
#include "common/sample_models.h"
#include "engine/texture.h"
#include "gamedata_fixture.h"
#include "huecheck.h"
#include "tools/sampledata/cars.h"

namespace {

// The palette entry the paint texture holds for paint colour k, as the spray
// can and a new car's paint put it there.
int PaintTexel(int k) { return NearestPaletteIndex(PaintColorTable[k], GetSharedPalette()); }

class PaintHue : public SampleGameData {
 protected:
  // The device's lighten table for the sample palette: level L of palette
  // entry k at (L x 256 + k) x 3, {nearest entry, dither A, dither B}.
  static std::vector<std::uint8_t> LightenTable() {
    std::ifstream file("Tarnlit.plt", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                          std::istreambuf_iterator<char>()};
    constexpr std::size_t kLightenAt = 4 + 98688, kLightenBytes = 8 * 256 * 3;
    EXPECT_EQ(bytes.size(), 176516u) << "the device's palette cache in the game folder";
    if (bytes.size() < kLightenAt + kLightenBytes) return {};
    return {bytes.begin() + kLightenAt, bytes.begin() + kLightenAt + kLightenBytes};
  }
};

// At every level of light the device's table has, each paint's nearest
// entry (the paint is not dithered) keeps the paint's hue, or is grey where
// the lit paint itself is all but grey.
TEST_F(PaintHue, EveryPaintKeepsItsHueAtEveryLevelOfLight) {
  const std::vector<std::uint8_t> lighten = LightenTable();
  ASSERT_FALSE(lighten.empty());
  int wrong = 0;
  for (int k = 0; k < PaintColorCount; ++k) {
    const int texel = PaintTexel(k);
    const Shade paint = SharedEntry(texel);
    const TVector3& colour = PaintColorTable[k];
    ASSERT_TRUE(paint.r == static_cast<int>(colour.x * 256.0f) &&
                paint.g == static_cast<int>(colour.y * 256.0f) &&
                paint.b == static_cast<int>(colour.z * 256.0f))
        << "paint " << k << " is no palette entry of its own";
    for (int level = 0; level < 8; ++level) {
      const int index = lighten[static_cast<std::size_t>((level * 256 + texel) * 3)];
      const Shade shown = SharedEntry(index);
      // Towards white the paint's spread of bytes shrinks in sevenths.
      const int litChroma = paint.Chroma() * (7 - level) / 7;
      const bool grey = shown.Chroma() < kGreyChroma;
      const bool keeps = grey ? litChroma < kGreyChroma : HueApart(shown, paint) <= kHueTolerance;
      EXPECT_TRUE(keeps) << "paint " << k << " (" << paint.r << ", " << paint.g << ", " << paint.b
                         << ") at level " << level << " shows entry " << index << " (" << shown.r << ", "
                         << shown.g << ", " << shown.b << "), " << HueApart(shown, paint) << " degrees off";
      wrong += !keeps;
    }
  }
  RecordProperty("PaintLevelsOfAnotherHue", wrong);
}

// Both sample cars drawn in each paint, from the front and the rear above
// and from high over the roof, where the workshop's shine lights the tops:
// every pixel of the screen that the paint changes (against the paint
// texture all black) shows a grey or the paint's own hue.
class EachCarPaintHue : public PaintHue, public testing::WithParamInterface<int> {};

TEST_P(EachCarPaintHue, EveryPixelOfPaintShowsThePaintsHue) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  TTexture* texture = car.GetPaintTexture();
  ASSERT_NE(texture, nullptr);
  const auto fill = [&](const TVector3& colour) {
    for (int y = 0; y < texture->Height(); ++y)
      for (int x = 0; x < texture->Width(); ++x) PaintPixel(texture, colour, x, y);
    car.ShowRegion(0, true);
    car.ApplyPaint();
  };
  const struct {
    TVector3 eye, target;
  } views[] = {{TVector3(-330.0f, 170.0f, -360.0f), TVector3(0.0f, 55.0f, 0.0f)},
               {TVector3(260.0f, 230.0f, 380.0f), TVector3(0.0f, 60.0f, 40.0f)},
               {TVector3(-120.0f, 480.0f, 160.0f), TVector3(0.0f, 60.0f, 0.0f)}};
  int wrong = 0, painted = 0;
  for (const auto& view : views) {
    fill(TVector3(0.0f, 0.0f, 0.0f));
    DrawSampleModel(*model, view.eye, view.target);
    const TKitImage unpainted = BackBuffer();
    for (int k = 0; k < PaintColorCount; ++k) {
      fill(PaintColorTable[k]);
      DrawSampleModel(*model, view.eye, view.target);
      const TKitImage picture = BackBuffer();
      const Shade paint = SharedEntry(PaintTexel(k));
      int shown = 0, off = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const int index = picture.Row(y)[x];
          if (index == unpainted.Row(y)[x]) continue;
          ++shown;
          const Shade s = SharedEntry(index);
          if (!KeepsHue(s, paint) && off++ == 0)
            ADD_FAILURE() << "paint " << k << " shows entry " << index << " (" << s.r << ", " << s.g << ", "
                          << s.b << ") at " << x << "," << y << " from " << view.eye.x << "," << view.eye.y
                          << "," << view.eye.z;
        }
      EXPECT_EQ(off, 0) << "paint " << k << ": " << off << " of " << shown << " pixels in another hue";
      EXPECT_GT(shown, 640 * 480 / 20) << "paint " << k << ": too little paint in sight";
      wrong += off;
      painted += shown;
    }
  }
  RecordProperty("PaintPixels", painted);
  RecordProperty("PaintPixelsOfAnotherHue", wrong);
}

INSTANTIATE_TEST_SUITE_P(BothModels, EachCarPaintHue,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel), SampleModelName);

}  // namespace
