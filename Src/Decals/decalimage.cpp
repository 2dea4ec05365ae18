/*
 * Keeps a decal's working picture in 24-bit BGR and transforms it. Mirror and Turn each build a
 * new image pixel by pixel, then step orientation through Transition, so that orientation tells
 * how the current picture relates to the type's own. Recolor throws the transforms away with
 * Reset, recolours the fresh copy, then ReapplyOrientation replays the Recipe for the orientation
 * it kept. MakeDragImage derives the scaled copy and the darkened drag copy from whatever the
 * working image is then. Init sets the decal first; without a decal and a working image, Mirror
 * and Turn do nothing.
 */
#include "Src/Decals/decalimage.h"

#include <cstring>
#include <vector>

#include "Src/Decals/decal.h"
#include "Src/Decals/decaldata.h"
#include "Src/videosys.h"
#include "engine/vector.h"
#include "platform/kit/kitimage.h"

namespace {

// Every pixel loop here assumes three bytes per pixel in blue, green, red order, which is how
// Recolor reads them.
constexpr int kWorkingType = plat::kPixelBgr24;

// Colour components 0..1 to a byte, truncated.
std::uint8_t Scaled(float component, int value) { return static_cast<std::uint8_t>(component * value); }

// trunc(side x scale), kept within what a picture can be: a scale that
// would leave no pixel keeps one.
int ScaledSide(int side, float scale) {
  const float scaled = static_cast<float>(side) * scale;
  // The negated test also sends NaN to 1. Example: side 48 at scale 0.01 gives 0.48, which is kept
  // as 1; at scale 1.5 it gives 72.
  if (!(scaled >= 1.0f)) return 1;
  if (scaled >= static_cast<float>(plat::kKitMaxSide)) return plat::kKitMaxSide;
  return static_cast<int>(scaled);
}

void CopyPixel(const TKitImage& from, int fx, int fy, TKitImage& to, int tx, int ty) {
  std::memcpy(to.PixelAt(tx, ty), from.PixelAt(fx, fy), static_cast<std::size_t>(from.BytesPerPixel()));
}

}  // namespace

// NoOperation pads a row that needs only one step; orientation 2 is two TurnOneWay steps, a half
// turn.
const int TDecalImage::Recipe[kOrientationCount][2] = {
    {NoOperation, NoOperation},     {TurnOneWay, NoOperation},      {TurnOneWay, TurnOneWay},
    {TurnOtherWay, NoOperation},    {MirrorTopBottom, NoOperation}, {MirrorTopBottom, TurnOneWay},
    {MirrorLeftRight, NoOperation}, {MirrorLeftRight, TurnOneWay},
};

// Columns follow the operation enum. Example: TurnOneWay takes 0 to 1, 1 to 2, 2 to 3 and 3 back
// to 0; mirroring left to right twice takes 0 to 6 and back to 0.
const int TDecalImage::Transition[kOrientationCount][4] = {
    {6, 4, 1, 3}, {5, 7, 2, 0}, {4, 6, 3, 1}, {7, 5, 0, 2},
    {2, 0, 5, 7}, {1, 3, 6, 4}, {0, 2, 7, 5}, {3, 1, 4, 6},
};

TDecalImage::TDecalImage() = default;

TDecalImage::~TDecalImage() = default;

void TDecalImage::Init(TDecal* newDecal) {
  decal = newDecal;
  orientation = 0;
  scale = 1.0f;
  Reset();
}

void TDecalImage::Reset() {
  workingImage.reset();
  if (!decal || !decal->type || !decal->type->image) return;
  const TKitImage& picture = *decal->type->image;
  auto copy = std::make_unique<TKitImage>(picture.Crop(TKitRect(0, 0, picture.Width(), picture.Height())));
  // A failed copy or conversion leaves no working image, and the transforms then do nothing.
  if (!copy->IsOk() || !copy->Convert(kWorkingType)) return;
  workingImage = std::move(copy);
}

void TDecalImage::SetWorkingImage(std::unique_ptr<TKitImage> image) {
  workingImage = std::move(image);
  if (workingImage && workingImage->PixelType() != kWorkingType && !workingImage->Convert(kWorkingType))
    workingImage.reset();
}

void TDecalImage::Mirror(bool leftRight) {
  if (!decal || !workingImage) return;
  const TKitImage& source = *workingImage;
  const int width = source.Width(), height = source.Height();
  auto mirrored = std::make_unique<TKitImage>(width, height, source.PixelType());
  // If the new image cannot be made, the picture and orientation stay as they were.
  if (!mirrored->IsOk()) return;
  if (leftRight) {
    for (int c = width - 1; c >= 0; --c) {
      for (int y = 0; y < height; ++y) CopyPixel(source, c, y, *mirrored, width - 1 - c, y);
    }
  } else {
    for (int r = height - 1; r >= 0; --r) {
      for (int x = 0; x < width; ++x) CopyPixel(source, x, r, *mirrored, x, height - 1 - r);
    }
  }
  orientation = Transition[orientation][leftRight ? MirrorLeftRight : MirrorTopBottom];
  SetWorkingImage(std::move(mirrored));
}

void TDecalImage::Turn(bool direction) {
  if (!decal || !workingImage) return;
  const TKitImage& source = *workingImage;
  const int width = source.Width(), height = source.Height();
  // Width and height swap: a 48 x 32 picture becomes 32 x 48.
  auto turned = std::make_unique<TKitImage>(height, width, source.PixelType());
  if (!turned->IsOk()) return;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Example with W 3 and H 2: true sends (0, 0) to (1, 0) and (2, 1) to (0, 2).
      if (direction)
        CopyPixel(source, x, y, *turned, height - 1 - y, x);
      else
        CopyPixel(source, x, y, *turned, y, width - 1 - x);
    }
  }
  orientation = Transition[orientation][direction ? TurnOneWay : TurnOtherWay];
  SetWorkingImage(std::move(turned));
}

void TDecalImage::Recolor(const TVector3& colour) {
  TVector3 c = colour;
  if (c.x < 0.001f && c.y < 0.001f && c.z < 0.001f) c.Set(0.1f, 0.1f, 0.1f);
  // Starting again from the type's picture keeps recolours from building on each other; the
  // orientation field survives Reset and is replayed at the end.
  Reset();
  if (!workingImage) return;
  // A working image exists only when Reset found a decal with a type, so decal->type is set at
  // this point.
  const int colorType = decal->type->colorType;
  for (int y = 0; y < workingImage->Height(); ++y) {
    std::uint8_t* p = workingImage->Row(y);
    for (int x = 0; x < workingImage->Width(); ++x, p += 3) {
      const int b = p[0], g = p[1], r = p[2];
      if (colorType == TDecalData::Tint) {
        // Example: r 200, g 100, b 0 give grey 100; colour (1, 0.5, 0) then gives r 100, g 50, b
        // 0.
        const int grey = static_cast<std::uint8_t>((r + g + b) / 3);
        p[2] = Scaled(c.x, grey);
        p[1] = Scaled(c.y, grey);
        p[0] = Scaled(c.z, grey);
      } else if (colorType == TDecalData::NearWhite && r > 250 && g > 250 && b > 250) {
        p[2] = Scaled(c.x, 255);
        p[1] = Scaled(c.y, 255);
        p[0] = Scaled(c.z, 255);
      }
    }
  }
  ReapplyOrientation();
}

void TDecalImage::ReapplyOrientation() {
  const int kept = orientation;
  // Starting from 0 lets each step walk the table. Example: kept orientation 5 runs
  // MirrorTopBottom (0 to 4), then TurnOneWay (4 to 5).
  orientation = 0;
  for (int operation : Recipe[kept]) {
    switch (operation) {
      case MirrorLeftRight:
        Mirror(true);
        break;
      case MirrorTopBottom:
        Mirror(false);
        break;
      case TurnOneWay:
        Turn(true);
        break;
      case TurnOtherWay:
        Turn(false);
        break;
      default:
        break;
    }
  }
}

void TDecalImage::MakeDragImage() {
  if (!workingImage) return;
  // Example: 48 x 32 at scale 1.5 gives 72 x 48.
  const int width = ScaledSide(workingImage->Width(), scale);
  const int height = ScaledSide(workingImage->Height(), scale);
  // The working image stays unscaled, so each call scales afresh from it.
  scaledImage = std::make_unique<TKitImage>(*workingImage);
  scaledImage->Resize(width, height);
  dragImage = std::make_unique<TKitImage>(*scaledImage);
  if (VideoSystem) dragImage->Convert(VideoSystem->GetPixelFormat());
  // Black in the drag image's own type (all zero bytes where it has none).
  const std::size_t bytes = static_cast<std::size_t>(dragImage->BytesPerPixel());
  // The all-zero pixel is used when the one-pixel black cannot be converted to the drag image's
  // type, or when it comes out at another size.
  std::vector<std::uint8_t> blackPixel(bytes, 0);
  TKitImage black(1, 1, kWorkingType);
  if (black.Convert(dragImage->PixelType()) && static_cast<std::size_t>(black.BytesPerPixel()) == bytes)
    std::memcpy(blackPixel.data(), black.PixelAt(0, 0), bytes);
  for (int y = 0; y < dragImage->Height(); ++y) {
    for (int x = 0; x < dragImage->Width(); ++x) {
      if (x % 2 == 1 && y % 2 == 1) continue;
      std::memcpy(dragImage->PixelAt(x, y), blackPixel.data(), bytes);
    }
  }
}
