// The sample mechanic's snapshots, read the way the launcher's snapshot
// browser and viewer read them: thumbnails through TDibSection, pictures
// through the image library.

#include "tools/sampledata/snapshots.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "common/temp_folder.h"
#include "launcher/dibsection.h"
#include "launcher/image.h"

namespace {

// Drawing the four pictures takes a few seconds in a sanitizer build, so
// the suite draws them once.
class SnapshotsTest : public testing::Test {
 protected:
  // Runs once before the first test. The folder and its files stay alive until TearDownTestSuite,
  // so every test reads the same generated set.
  static void SetUpTestSuite() {
    dir = new TempFolder;
    made = sampledata::MakeSnapshots(*dir / "Data");
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  // If the one generation failed, each test stops here instead of reporting missing files one by
  // one.
  void SetUp() override { ASSERT_TRUE(made); }

  // Test 146 builds the same relative path inside its own folder, so both places must change
  // together.
  static std::string Folder() { return *dir / "Data/SnapShots/Shots_Sam Sprocket"; }

  static TempFolder* dir;
  static bool made;
};

TempFolder* SnapshotsTest::dir = nullptr;
bool SnapshotsTest::made = false;

TEST_F(SnapshotsTest, EveryPictureHasAThumbnailOfTheSameName) {
  std::set<std::string> jpgs, bmps;
  for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".jpg") jpgs.insert(stem);
    if (entry.path().extension() == ".bmp") bmps.insert(stem);
  }
  EXPECT_EQ(jpgs.size(), 4u);
  // Comparing the two sets of names catches a picture without a thumbnail and a thumbnail without
  // a picture.
  EXPECT_EQ(jpgs, bmps);
}

TEST_F(SnapshotsTest, PicturesAndThumbnailsReadAndAgree) {
  std::set<std::string> seen;
  for (const char* name : {"Shot0001", "Shot0002", "Shot0003", "Shot0004"}) {
    SCOPED_TRACE(name);
    TImage picture;
    ASSERT_TRUE(picture.Load(Folder() + "/" + name + ".jpg"));
    EXPECT_EQ(picture.Width(), 640);
    EXPECT_EQ(picture.Height(), 480);
    EXPECT_EQ(picture.BitsPerPixel(), 8);
    ASSERT_NE(picture.GetPalette(), nullptr);

    TDibSection thumb;
    ASSERT_TRUE(thumb.ReadBmpFile(Folder() + "/" + name + ".bmp"));
    EXPECT_EQ(thumb.Info().Header.Width, 160);
    EXPECT_EQ(thumb.Info().Header.Height, 120);
    EXPECT_EQ(thumb.Info().Header.BitCount, 8);
    EXPECT_EQ(thumb.Palette().Entries.size(), 256u);

    // Each thumbnail pixel is close to the mean of its 4 x 4 block.
    const wxImage small = thumb.ToImage();
    long difference = 0;
    for (int ty = 0; ty < 120; ++ty)
      for (int tx = 0; tx < 160; ++tx) {
        int sum = 0;
        for (int sy = 0; sy < 4; ++sy)
          for (int sx = 0; sx < 4; ++sx) {
            std::uint8_t r = 0, g = 0, b = 0;
            // Picture rows are counted from the bottom here, so thumbnail row 0 is checked against
            // picture rows 479 down to 476.
            ASSERT_TRUE(picture.GetRGB(tx * 4 + sx, 479 - (ty * 4 + sy), &r, &g, &b));
            sum += r + g + b;
          }
        const int thumbSum = small.GetRed(tx, ty) + small.GetGreen(tx, ty) + small.GetBlue(tx, ty);
        // The thumbnail value and sum / 16 are both sums of red, green and blue, on a 0..765
        // scale. A block whose 16 pixels sum to 4800 has a mean of 300.
        difference += std::abs(thumbSum - sum / 16);
      }
    // This is the mean absolute gap per thumbnail pixel, on that 0..765 scale.
    EXPECT_LT(difference / (160 * 120), 30);
    // Each thumbnail's raw RGB bytes become a set key, so four keys at the end means no two shots
    // share a thumbnail.
    seen.insert(std::string(reinterpret_cast<const char*>(small.GetData()), 160 * 120 * 3));
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(SnapshotsTest, TheSameInputsGiveTheSameBytes) {
  TempFolder again;
  // A second generation into a separate folder must give the same bytes for one picture and one
  // thumbnail, which checks that the output depends only on its inputs.
  ASSERT_TRUE(sampledata::MakeSnapshots(again / "Data"));
  for (const char* name : {"Shot0001.jpg", "Shot0003.bmp"})
    EXPECT_EQ(ReadWholeFile(Folder() + "/" + name),
              ReadWholeFile(again / (std::string("Data/SnapShots/Shots_Sam Sprocket/") + name)))
        << name;
}

}  // namespace
