// Every part picture of the catalog, on every page of both sample cars, in
// the colours the screen shows: the part stands out from its tile all round
// its outline (WCAG contrast 3:1 at least), and its name lies on a band of
// its own that the tile never shows through.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Src/partdata.h"
#include "catalog_fixture.h"
#include "huecheck.h"
#include "tools/sampledata/cars.h"

namespace {

constexpr double kLeastOutlineContrast = 3.0;

double Contrast(int a, int b) { return Contrast(SharedEntry(a), SharedEntry(b)); }

class SampleCatalogPictures : public SampleCatalog, public testing::WithParamInterface<int> {
 protected:
  // What one part's cell shows.
  struct Cell {
    int partPixels = 0;
    int outlinePixels = 0;
    double leastOutlineContrast = 1e9;
    int tileInBand = 0;
    int bandColours = 0;
  };

  // The picture is what differs from the tile above the name's band; its
  // outline, the part's pixels beside the tile.
  static Cell Look(const TPartButton& button) {
    const TRect& cell = button.rect;
    const TRect band = Catalog->partList.CaptionBand(cell, button.partData->name);
    const int tile = Front(cell.left, cell.top);
    Cell look;
    const auto isTile = [&](int x, int y) {
      return x < cell.left || x >= cell.right || y < cell.top || y >= band.top || Front(x, y) == tile;
    };
    for (int y = cell.top; y < band.top; ++y)
      for (int x = cell.left; x < cell.right; ++x) {
        if (isTile(x, y)) continue;
        ++look.partPixels;
        bool besideTile = false;
        for (int ny = std::max(y - 1, cell.top); ny <= y + 1 && ny < band.top; ++ny)
          for (int nx = std::max(x - 1, cell.left); nx <= x + 1 && nx < cell.right; ++nx)
            besideTile = besideTile || Front(nx, ny) == tile;
        if (!besideTile) continue;
        ++look.outlinePixels;
        look.leastOutlineContrast = std::min(look.leastOutlineContrast, Contrast(Front(x, y), tile));
      }
    bool seen[256] = {};
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) {
        const int pixel = Front(x, y);
        look.tileInBand += pixel == tile;
        look.bandColours += !seen[pixel];
        seen[pixel] = true;
      }
    return look;
  }
};

TEST_P(SampleCatalogPictures, EveryPartStandsOutFromItsTileAboveItsName) {
  mechanic = std::make_unique<TMechanic>("Sam Sprocket", 1, 5000.0f, 0);
  mechanic->AddNewCar(GetParam());
  CurrentMechanic = mechanic.get();
  int parts = 0;
  for (int page = 1; page <= 3; ++page) {
    Open(page);
    do {
      Catalog->OnRefresh();
      Catalog->OnRefresh();
      for (TPartButton* button : Catalog->partList.buttons) {
        if (!button->partData) continue;
        ++parts;
        SCOPED_TRACE(button->partData->name.GetText());
        const Cell look = Look(*button);
        EXPECT_GT(look.partPixels, 20);
        EXPECT_GT(look.outlinePixels, 0);
        EXPECT_GE(look.leastOutlineContrast, kLeastOutlineContrast);
        EXPECT_EQ(look.tileInBand, 0) << "the tile shows through the name's band";
        EXPECT_GE(look.bandColours, 2) << "the band holds the name";
      }
      Keep(FrontPicture(), "catalog_car" + std::to_string(GetParam()) + "_page" + std::to_string(page) +
                               "_spread" + std::to_string(Catalog->partList.page));
    } while (Catalog->partList.NextPage());
  }
  EXPECT_GT(parts, 40);
}

INSTANTIATE_TEST_SUITE_P(SampleCars, SampleCatalogPictures,
                         testing::Values(sampledata::kMustangModel, sampledata::kCabModel));

}  // namespace
