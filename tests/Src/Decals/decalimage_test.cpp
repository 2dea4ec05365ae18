// The working picture of a decal being placed: mirrors, quarter turns, the
// orientation tables, recolouring and the screen-door drag picture.
#include "Src/Decals/decalimage.h"

#include <gtest/gtest.h>

#include <array>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "decal_fixture.h"
#include "engine/vector.h"

namespace {

using namespace decaltest;
using Pixel = std::array<int, 3>;  // B, G, R

Pixel At(const TKitImage& image, int x, int y) {
  // Reads the first three bytes of a 24-bit pixel as B, G, R.
  const std::uint8_t* p = image.PixelAt(x, y);
  return {p[0], p[1], p[2]};
}

void Set(TKitImage& image, int x, int y, Pixel pixel) {
  std::uint8_t* p = image.PixelAt(x, y);
  // Each channel is narrowed to a byte.
  for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(pixel[i]);
}

class DecalImage : public ::testing::Test {
 protected:
  // A 3 x 2 picture of type colorType, placed through a decal of it.
  void Place(int colorType = TDecalData::NoRecolor, std::unique_ptr<TKitImage> picture = Picture(3, 2)) {
    // Every loaded type is deleted first, so Place can be called again in a loop and type 1 is
    // then the only type. TDecal(1) finds that type.
    DeleteAllDecalData();
    type = loaded.Add(1, colorType, std::move(picture));
    decal = std::make_unique<TDecal>(1);
    image.Init(decal.get());
    // An ASSERT inside a void helper ends only the helper, not the test.
    ASSERT_NE(image.workingImage, nullptr);
  }

  const TKitImage& Working() const { return *image.workingImage; }

  // Members are destroyed in reverse order, so the image goes before the decal it points at, and
  // the types are deleted before the log is restored.
  TDecalLog log;
  TLoadedDecals loaded;
  TDecalData* type = nullptr;
  std::unique_ptr<TDecal> decal;
  TDecalImage image;
};

// Before Init the image has no decal or working picture, orientation 0 and scale 1.
TEST_F(DecalImage, StartsEmptyAndInitCopiesTheTypesPictureInTwentyFourBits) {
  EXPECT_EQ(image.decal, nullptr);
  EXPECT_EQ(image.workingImage, nullptr);
  EXPECT_EQ(image.orientation, 0);
  EXPECT_FLOAT_EQ(image.scale, 1.0f);

  auto picture = Picture(3, 2);
  picture->Convert(32);
  image.scale = 2.0f;
  // Init sets the scale from 2 back to 1, and it turns the 32-bit source into 24 bits. With a
  // width of 3, the pitch is 3 * 3 = 9 bytes. Pixel (2, 1) is (2, 1, 100 + 2 + 10) = (2, 1, 112).
  Place(TDecalData::NoRecolor, std::move(picture));
  EXPECT_EQ(image.decal, decal.get());
  EXPECT_FLOAT_EQ(image.scale, 1.0f);
  EXPECT_EQ(Working().PixelType(), 24);
  EXPECT_EQ(Working().Pitch(), 3 * 3);
  EXPECT_EQ(At(Working(), 2, 1), (Pixel{2, 1, 112}));
  // The working picture is a separate image, not the type's own.
  EXPECT_NE(image.workingImage.get(), type->image.get());
}

TEST_F(DecalImage, WithoutADecalNothingHappens) {
  // Without Init there is no decal, so every call does nothing and leaves orientation 0.
  image.Mirror(true);
  image.Turn(true);
  image.Recolor(TVector3(1, 0, 0));
  image.MakeDragImage();
  EXPECT_EQ(image.workingImage, nullptr);
  EXPECT_EQ(image.dragImage, nullptr);
  EXPECT_EQ(image.orientation, 0);
}

TEST_F(DecalImage, MirrorsMoveColumnsOrRows) {
  Place();
  // Mirror(true) swaps columns: (0, 0) takes source (2, 0) = 102 red, and (2, 1) takes (0, 1) =
  // 110. The orientation becomes 6.
  image.Mirror(true);
  EXPECT_EQ(image.orientation, 6);
  EXPECT_EQ(At(Working(), 0, 0), (Pixel{2, 0, 102}));
  EXPECT_EQ(At(Working(), 2, 1), (Pixel{0, 1, 110}));
  image.Mirror(true);
  EXPECT_EQ(image.orientation, 0);
  EXPECT_EQ(At(Working(), 0, 0), (Pixel{0, 0, 100}));
  // Mirror(false) swaps rows: (1, 0) takes source (1, 1) = (1, 1, 111). The orientation becomes 4.
  image.Mirror(false);
  EXPECT_EQ(image.orientation, 4);
  EXPECT_EQ(At(Working(), 1, 0), (Pixel{1, 1, 111}));
}

TEST_F(DecalImage, TurnsExchangeWidthAndHeight) {
  Place();
  // With H = 2, source (0, 0) goes to (1, 0) and source (2, 1) goes to (0, 2).
  image.Turn(true);  // (x, y) -> (H - 1 - y, x)
  EXPECT_EQ(Working().Width(), 2);
  EXPECT_EQ(Working().Height(), 3);
  EXPECT_EQ(At(Working(), 1, 0), (Pixel{0, 0, 100}));
  EXPECT_EQ(At(Working(), 0, 2), (Pixel{2, 1, 112}));
  EXPECT_EQ(image.orientation, 1);
  image.Turn(false);  // back again: (x, y) -> (y, W - 1 - x)
  EXPECT_EQ(image.orientation, 0);
  EXPECT_EQ(At(Working(), 2, 1), (Pixel{2, 1, 112}));
}

TEST_F(DecalImage, FourTurnsOneWayReturnToTheStart) {
  // Both directions are checked, each from a fresh Place, against the type's untouched picture.
  for (bool direction : {true, false}) {
    Place();
    for (int turn = 0; turn < 4; ++turn) image.Turn(direction);
    EXPECT_EQ(image.orientation, 0);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) EXPECT_EQ(At(Working(), x, y), At(*type->image, x, y));
    }
  }
}

// Every orientation's recipe builds it from orientation 0, and the
// transition table agrees with the pixels for every operation.
TEST_F(DecalImage, RecipesAndTransitionsAgreeWithThePixels) {
  Place();
  for (int start = 0; start < TDecalImage::kOrientationCount; ++start) {
    for (int op = 0; op < 4; ++op) {
      // For each start, Reset and ReapplyOrientation rebuild that orientation from orientation 0
      // before the operation is applied.
      image.orientation = start;
      image.Reset();
      image.ReapplyOrientation();
      ASSERT_EQ(image.orientation, start);
      switch (op) {
        case 0:
          image.Mirror(true);
          break;
        case 1:
          image.Mirror(false);
          break;
        case 2:
          image.Turn(true);
          break;
        default:
          image.Turn(false);
          break;
      }
      const int after = image.orientation;
      EXPECT_EQ(after, TDecalImage::Transition[start][op]);
      // The reached picture is copied because the next Reset throws the working picture away.
      const TKitImage reached(Working());
      image.Reset();
      image.orientation = after;
      // The recipe for the orientation that was reached must give the same pixels as the operation
      // did.
      image.ReapplyOrientation();
      // The widths are compared before the pixel loop, so that it walks the reached size over a
      // picture of the same width.
      ASSERT_EQ(Working().Width(), reached.Width()) << start << " op " << op;
      for (int y = 0; y < reached.Height(); ++y) {
        for (int x = 0; x < reached.Width(); ++x)
          EXPECT_EQ(At(Working(), x, y), At(reached, x, y)) << start << " op " << op;
      }
    }
  }
}

TEST_F(DecalImage, RecolourByColourType) {
  struct Case {
    const char* name;
    int colorType;
    TVector3 colour;
    Pixel before, after;
  };
  // A tint multiplies the integer grey by each channel. Grey (30+60+90)/3 = 60 gives B 60*0.25 =
  // 15, G 30 and R 60, so the colour is R, G, B. A black colour still tints with 0.1: 200 becomes
  // 20.
  const Case cases[] = {
      {"tint", TDecalData::Tint, TVector3(1.0f, 0.5f, 0.25f), {30, 60, 90}, {15, 30, 60}},
      {"black tints with 0.1", TDecalData::Tint, TVector3(0, 0, 0), {200, 200, 200}, {20, 20, 20}},
      {"near white takes the colour",
       TDecalData::NearWhite,
       TVector3(1.0f, 0.5f, 0.0f),
       {251, 251, 251},
       {0, 127, 255}},
      {"not quite white stays",
       TDecalData::NearWhite,
       TVector3(1.0f, 0.5f, 0.0f),
       {255, 255, 250},
       {255, 255, 250}},
      {"no recolouring", TDecalData::NoRecolor, TVector3(1.0f, 0.0f, 0.0f), {1, 2, 3}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto picture = Picture(1, 1);
    Set(*picture, 0, 0, c.before);
    // The colour type comes from the case, because Place replaces the previous case's type.
    Place(c.colorType, std::move(picture));
    image.Recolor(c.colour);
    EXPECT_EQ(At(Working(), 0, 0), c.after);
  }
}

TEST_F(DecalImage, ARecolouredDecalKeepsItsOrientation) {
  Place(TDecalData::Tint);
  // Mirror(false) gives 4, and then Turn(true) gives 5.
  image.Mirror(false);
  image.Turn(true);
  ASSERT_EQ(image.orientation, 5);
  image.Recolor(TVector3(0.5f, 0.5f, 0.5f));
  // Recolouring rebuilds the picture without losing the orientation.
  EXPECT_EQ(image.orientation, 5);
  // Orientation 5 from 0: mirror top-bottom, then turn one way.
  TKitImage expected(*type->image);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Pixel p = At(expected, x, y);
      const int grey = (p[0] + p[1] + p[2]) / 3;
      // The expected pixels are the integer grey of each source pixel halved for the colour 0.5,
      // then read transposed below.
      Set(expected, x, y, {grey / 2, grey / 2, grey / 2});
    }
  }
  ASSERT_EQ(Working().Width(), 2);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) {
      // Working (x, y) came from mirrored (y, H - 1 - x), which is source
      // (y, x) after the top-bottom mirror of a 2-row picture.
      EXPECT_EQ(At(Working(), x, y), At(expected, y, x)) << x << "," << y;
    }
  }
}

TEST_F(DecalImage, TheDragImageShowsOnePixelInFour) {
  auto picture = std::make_unique<TKitImage>(4, 4, 24);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) Set(*picture, x, y, {200, 150, 100});
  }
  Place(TDecalData::NoRecolor, std::move(picture));
  // At scale 1 the scaled picture keeps its width of 4. The drag picture keeps only the pixels
  // where both x and y are odd and leaves the rest black.
  image.MakeDragImage();
  ASSERT_NE(image.scaledImage, nullptr);
  ASSERT_NE(image.dragImage, nullptr);
  EXPECT_EQ(image.scaledImage->Width(), 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const Pixel expected = (x % 2 == 1 && y % 2 == 1) ? Pixel{200, 150, 100} : Pixel{0, 0, 0};
      EXPECT_EQ(At(*image.dragImage, x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(DecalImage, TheDragImageFollowsTheScale) {
  Place();
  struct Case {
    float scale;
    int width, height;
  };
  // Scale 2 makes 3 x 2 into 6 x 4, and 0.5 gives 1.5 x 1, shown as 1 x 1. Zero and negative
  // scales also give 1 x 1, and the drag picture takes the scaled width.
  for (const Case& c : {Case{2.0f, 6, 4}, Case{0.5f, 1, 1}, Case{0.0f, 1, 1}, Case{-3.0f, 1, 1}}) {
    image.scale = c.scale;
    image.MakeDragImage();
    EXPECT_EQ(image.scaledImage->Width(), c.width) << c.scale;
    EXPECT_EQ(image.scaledImage->Height(), c.height) << c.scale;
    EXPECT_EQ(image.dragImage->Width(), c.width) << c.scale;
  }
}

}  // namespace
