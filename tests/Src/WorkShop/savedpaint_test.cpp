// Paint saved by the build whose paint-map fingerprint counted where each
// paint face stood among the meshes and their polygons. The saves in saves/
// were written by that build with today's sample cars, a checker of red
// squares sprayed into the top-left corner of the paint map: 8 x 8 squares of
// texels two apart. Loaded, the paint comes back as it was saved; paint laid
// out for a map that has moved gives way to the car's own colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"

namespace {

struct TSavedPaint {
  const char* name;
  int model;
  const char* file;
};

void PrintTo(const TSavedPaint& saved, std::ostream* out) { *out << saved.name; }

const TSavedPaint SavedPaints[] = {
    {"Mustang", 1, "painted_mustang_indexed_layout.mek"},
    {"Cab", 2, "painted_cab_indexed_layout.mek"},
};

class SavedPaintTest : public SampleCarTest, public testing::WithParamInterface<TSavedPaint> {
 protected:
  static constexpr int kProfile = 5;

  // The saved car, loaded from the profile as signing in loads it.
  const TTexture& LoadSavedPaint() {
    std::filesystem::create_directories("Data/Mechanics");
    std::filesystem::copy_file(
        std::string(PELLMOOR_SOURCE_DIR) + "/tests/Src/WorkShop/saves/" + GetParam().file,
        "Data/Mechanics/" + std::to_string(kProfile) + ".mek",
        std::filesystem::copy_options::overwrite_existing);
    LoggedLines().clear();
    loaded = std::make_unique<TQuietMechanic>(kProfile);
    EXPECT_TRUE(loaded->Load());
    EXPECT_EQ(loaded->CarCount(), 1);
    TAuto* car = loaded->cars[0];
    EXPECT_NE(car, nullptr);
    return *car->GetPaintTexture();
  }

  // The texel values in the checker's red squares, and those between them.
  static std::pair<std::set<std::vector<std::uint8_t>>, std::set<std::vector<std::uint8_t>>> Checker(
      const TTexture& paint) {
    std::set<std::vector<std::uint8_t>> squares, between;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const std::uint8_t* texel = paint.PixelAt(2 * x, 2 * y);
        std::vector<std::uint8_t> value(texel, texel + paint.BytesPerPixel());
        ((x / 8 + y / 8) % 2 ? squares : between).insert(value);
      }
    return {squares, between};
  }

  void ExpectPaintAsSaved(const TTexture& paint) {
    const auto [squares, between] = Checker(paint);
    EXPECT_EQ(squares.size(), 1u) << "every square in the one red";
    for (const auto& value : squares) EXPECT_EQ(between.count(value), 0u) << "red only in the squares";
    EXPECT_FALSE(LoggedPart("it is shown in its own colour"));
  }

  static bool LoggedPart(const std::string& text) {
    for (const std::string& line : LoggedLines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // The model as its full load left it: no car has changed its materials.
  void SetUp() override {
    SampleCarTest::SetUp();
    model = FindAutoData(GetParam().model, true);
  }
  // The cars go before their models.
  void TearDown() override {
    loaded.reset();
    SampleCarTest::TearDown();
  }

  std::unique_ptr<TQuietMechanic> loaded;
};

TEST_P(SavedPaintTest, PaintSavedWithTheIndexedFingerprintComesBackAsSaved) {
  ExpectPaintAsSaved(LoadSavedPaint());
}

TEST_P(SavedPaintTest, PaintLaidOutForAMapThatHasMovedShowsTheCarsOwnColour) {
  TPolygon* painted = nullptr;
  for (TMeshNode* node : model->mainMeshes)
    for (int p = 0; !painted && node && node->mesh && p < node->mesh->polygonCount; ++p)
      if (IsRepaintableMaterial(node->mesh->polygons[p].material)) painted = &node->mesh->polygons[p];
  ASSERT_NE(painted, nullptr);
  painted->uv1[0].x += 0.125f;
  model->paintLayout = model->MeasurePaintLayout();
  model->indexedPaintLayout = model->MeasureIndexedPaintLayout();
  const auto [squares, between] = Checker(LoadSavedPaint());
  EXPECT_EQ(squares, between) << "one colour all over";
  EXPECT_TRUE(
      LoggedPart("its paint was laid out for another paint map of the model; it is shown in its own colour"));
  painted->uv1[0].x -= 0.125f;
}

INSTANTIATE_TEST_SUITE_P(BothSampleCars, SavedPaintTest, testing::ValuesIn(SavedPaints),
                         [](const testing::TestParamInfo<TSavedPaint>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
