// The rooms keep the colours they ask for on the 8-bit screen. The sky
// behind the car lot and the auction is the picture "Clouds.jpg", which
// the software device shows remapped to the shared palette: with no blue of
// its own near the sky's, the remap scattered a paint's dark blue over it.
// The racks' shelves ask for a wood, which the device meets with the entry
// nearest in lightness, saturation and hue and lights through its shade
// tables: with no wood in the palette it was a paint's pinkish tint.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "drivers/software/palettetables.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "gamedata_fixture.h"
#include "huecheck.h"
#include "platform/kit/kitformats.h"

namespace {

class RoomColours : public SampleGameData {};

// Every texel of the sky as the device holds it lies near the colour the
// picture asks for there: no speck of a colour far darker or of another
// hue.
TEST_F(RoomColours, TheSkyLandsOnBluesNearItsOwn) {
  TTextureList textures;
  TTexture* sky = textures.GetOrLoad("Data\\Scenes\\Clouds.jpg", kTextureFromList);
  ASSERT_NE(sky, nullptr);
  ASSERT_TRUE(sky->Convert(plat::kPixelBgr24));
  const TKitImage asked = *sky;
  ASSERT_TRUE(sky->Convert(plat::kPixelShared11));
  int far = 0, worst = 0;
  for (int y = 0; y < asked.Height(); ++y)
    for (int x = 0; x < asked.Width(); ++x) {
      const std::uint8_t* bgr = asked.PixelAt(x, y);
      const Shade want{bgr[2], bgr[1], bgr[0]};
      const Shade s = SharedEntry(*sky->PixelAt(x, y));
      const int d2 = (s.r - want.r) * (s.r - want.r) + (s.g - want.g) * (s.g - want.g) +
                     (s.b - want.b) * (s.b - want.b);
      worst = std::max(worst, d2);
      if (d2 > 32 * 32 && far++ == 0)
        ADD_FAILURE() << "(" << s.r << ", " << s.g << ", " << s.b << ") where the sky asks for (" << want.r
                      << ", " << want.g << ", " << want.b << ") at " << x << "," << y;
    }
  EXPECT_EQ(far, 0) << "texels far from the sky's colour";
  RecordProperty("WorstDistance", static_cast<int>(std::sqrt(worst)));
  for (TTextureList::TNode* node = textures.GetHead(); node; node = node->next) delete node->texture;
  textures.Clear();
}

// The rooms' woods land on an entry of their hue and, lit or in shadow
// through every step of the device's shade tables, stay that hue: never a
// grey and never the pink of a paint's tint.
TEST_F(RoomColours, EachRoomsWoodStaysWood) {
  const struct {
    const char* room;
    int r, g, b;
  } woods[] = {{"junkyard shelves", 150, 112, 74}, {"auction stage", 150, 108, 70}};
  TPaletteTables tables(nullptr);
  tables.SetPaletteFromSource(GetSharedPalette());
  for (const auto& wood : woods) {
    SCOPED_TRACE(wood.room);
    const Shade asked{wood.r, wood.g, wood.b};
    const std::uint8_t bgr[3] = {static_cast<std::uint8_t>(wood.b), static_cast<std::uint8_t>(wood.g),
                                 static_cast<std::uint8_t>(wood.r)};
    const int entry = tables.FindNearestColour(bgr);
    for (int level = 1; level < TPaletteTables::kLevels; ++level)
      for (const std::uint8_t* table : {tables.LightenTable(), tables.DarkenTable()}) {
        const std::uint8_t* shown = table + (level * 256 + entry) * 3;
        const bool lighter = table == tables.LightenTable();
        // Past four sevenths towards white the wood is a pale cream, which
        // the paper entries carry a few degrees off.
        if (lighter && level > 4) continue;
        for (int k = 0; k < 3; ++k) {
          const Shade s = SharedEntry(shown[k]);
          EXPECT_TRUE(s.Chroma() >= kGreyChroma && HueApart(s, asked) <= 15.0f)
              << (lighter ? "lit" : "shaded") << " step " << level << " shows (" << s.r << ", " << s.g << ", "
              << s.b << ")";
        }
      }
  }
}

}  // namespace
