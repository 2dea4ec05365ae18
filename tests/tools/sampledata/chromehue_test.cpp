// The sample cars' chrome stays the grey metal it asks for from every
// side. The software device dithers a lit material between two
// palette entries whose lightness, saturation and hue average nearest, and
// the hue of two pale tints of far-apart paints averages to any colour at
// all: the fault this catches drew purple's palest tint over the bumpers and
// strips of 60 of 72 views.

#include <gtest/gtest.h>

#include <string>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/globauto.h"
#include "cardraw.h"
#include "common/sample_models.h"
#include "engine/material.h"
#include "gamedata_fixture.h"
#include "huecheck.h"
#include "tools/sampledata/cars.h"

namespace {

class ChromeHue : public SampleGameData, public testing::WithParamInterface<int> {};

// Every pixel the chrome material draws (the frame against one with the
// chrome black) shows the chrome's own hue, or a grey where the chrome
// asks for a grey, in 72 views round the
// car: 18 turns at four heights, from a little below the sills to almost
// overhead.
TEST_P(ChromeHue, ChromeShowsNoOtherHueFromAnySide) {
  TAutoData* model = FindAutoData(GetParam(), true);
  ASSERT_NE(model, nullptr);
  TAuto car(GetParam());
  car.PopulateRandom(3.0f, 0.0f, 1.0f);
  TMaterial* chrome = nullptr;
  for (unsigned i = 0; i < model->materials.GetCount(); ++i)
    if (std::string(model->materials[i]->name.GetText()) == "chrome") chrome = model->materials[i];
  ASSERT_NE(chrome, nullptr);
  const TVector3 asked = chrome->color;
  const Shade metal{static_cast<int>(asked.x * 255.0f), static_cast<int>(asked.y * 255.0f),
                    static_cast<int>(asked.z * 255.0f)};
  const TVector3 target(0.0f, 55.0f, 0.0f);
  int shown = 0, off = 0, viewsOff = 0;
  for (float pitch : {-0.05f, 0.25f, 0.6f, 1.2f})
    for (int turn = 0; turn < 18; ++turn) {
      const TVector3 eye = OrbitEye(target, turn * 6.2831853f / 18.0f, pitch, 520.0f);
      chrome->color = TVector3(0.0f, 0.0f, 0.0f);
      DrawSampleModel(*model, eye, target);
      const TKitImage without = BackBuffer();
      chrome->color = asked;
      DrawSampleModel(*model, eye, target);
      const TKitImage with = BackBuffer();
      int here = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const int index = with.Row(y)[x];
          if (index == without.Row(y)[x]) continue;
          ++shown;
          const Shade s = SharedEntry(index);
          const bool keeps = metal.Chroma() < kGreyChroma ? s.Chroma() < kGreyChroma : KeepsHue(s, metal);
          if (keeps) continue;
          if (here++ == 0 && viewsOff == 0)
            ADD_FAILURE() << "chrome shows entry " << index << " (" << s.r << ", " << s.g << ", " << s.b
                          << ") at " << x << "," << y << ", pitch " << pitch << ", turn " << turn;
        }
      off += here;
      viewsOff += here > 0;
    }
  EXPECT_EQ(off, 0) << off << " of " << shown << " chrome pixels in another hue, in " << viewsOff << " of 72 views";
  EXPECT_GT(shown, 72 * 200) << "the chrome is in sight";
  RecordProperty("ChromePixels", shown);
  RecordProperty("ChromePixelsOfAnotherHue", off);
}

INSTANTIATE_TEST_SUITE_P(BothModels, ChromeHue, testing::Values(sampledata::kMustangModel, sampledata::kCabModel),
                         SampleModelName);

}  // namespace
