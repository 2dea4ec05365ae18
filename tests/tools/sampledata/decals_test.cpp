// The sample decal packs, loaded through the game's decal loader: readable
// stickers on black, which the spray can leaves out.

#include "tools/sampledata/decals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "gamedata_fixture.h"

namespace {

class SampleDecals : public SampleGameData {
 protected:
  void SetUp() override {
    SampleGameData::SetUp();
    LoadAllDecalData();
  }
  void TearDown() override {
    DeleteAllDecalData();
    SampleGameData::TearDown();
  }
};

// The spray can stamps a pixel whose mean of blue, green and red is 8 or
// more.
bool Stamped(const TKitImage& image, int x, int y) {
  const std::uint8_t* p = image.PixelAt(x, y);
  return (p[0] + p[1] + p[2]) / 3 >= 8;
}

TEST_F(SampleDecals, BothPacksLoadWithNamedPricedPictures) {
  ASSERT_EQ(AllDecalData.GetCount(), 12u);
  std::set<int> ids;
  std::set<std::string> names;
  for (TDecalData* decal : AllDecalData) {
    SCOPED_TRACE(decal->name.GetText());
    ids.insert(decal->id);
    names.insert(decal->name.GetText());
    EXPECT_GT(decal->cost, 0.0f);
    EXPECT_GT(decal->copiesPerPurchase, 0);
    EXPECT_GE(decal->colorType, 0);
    EXPECT_LE(decal->colorType, 2);
    ASSERT_NE(decal->image, nullptr);
    EXPECT_EQ(decal->image->PixelType(), 24);
    // Some of it is stamped, and its corners are left out.
    int stamped = 0;
    for (int y = 0; y < decal->image->Height(); ++y)
      for (int x = 0; x < decal->image->Width(); ++x) stamped += Stamped(*decal->image, x, y);
    EXPECT_GT(stamped, decal->image->Width() * decal->image->Height() / 8);
    EXPECT_FALSE(Stamped(*decal->image, 0, 0));
    EXPECT_FALSE(Stamped(*decal->image, decal->image->Width() - 1, decal->image->Height() - 1));
  }
  EXPECT_EQ(ids.size(), 12u);
  // One under another, for a person to read.
  int width = 0, height = 0;
  for (TDecalData* decal : AllDecalData) {
    width = std::max(width, decal->image->Width());
    height += decal->image->Height() + 2;
  }
  TKitImage sheet(width, height, 24);
  int top = 0;
  for (TDecalData* decal : AllDecalData) {
    for (int y = 0; y < decal->image->Height(); ++y)
      std::copy(decal->image->Row(y), decal->image->Row(y) + decal->image->Width() * 3, sheet.Row(top + y));
    top += decal->image->Height() + 2;
  }
  Keep(sheet, "decals");
  EXPECT_TRUE(names.count("Flames") && names.count("Racing stripes") && names.count("Number 42"));
  EXPECT_EQ(FindDecalData(12)->name, TString("Number 42"));
}

TEST_F(SampleDecals, RaceNumbersLetThePaintShowThroughTheirFigures) {
  for (int id = 10; id <= 13; ++id) {
    const TKitImage& image = *FindDecalData(id)->image;
    // Inside the roundel, the figures are holes: left out, surrounded by
    // stamped white.
    int holes = 0;
    for (int y = 14; y < 50; ++y)
      for (int x = 14; x < 50; ++x) holes += !Stamped(image, x, y);
    EXPECT_GT(holes, 60) << id;
    EXPECT_TRUE(Stamped(image, 32, 6)) << id;
    const std::uint8_t* white = image.PixelAt(32, 6);
    EXPECT_GT(std::min({white[0], white[1], white[2]}), 250) << id;
  }
}

}  // namespace
