/*
 * Draws the sample cars' textures by code and turns a finished canvas into a 24-bit texture for
 * the car file. Each Draw function makes its own fixed-size canvas from a base colour, then layers
 * rects, gradients, shapes, bevels and brush strokes, so later fills cover earlier ones, and
 * returns the canvas by value. The lettered textures open the bold face from the given font folder
 * and simply leave out the text when it fails to open. TextureFromCanvas is the one step between
 * any of these drawings and the engine's texture.
 */
#include "tools/sampledata/cartextures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

Colour Grey(float v) { return {v, v, v}; }

const Colour kChrome{212, 218, 226};
const Colour kRubber{34, 34, 36};

std::string BoldFont(const std::string& folder) { return folder + "/DejaVuSans-Bold.ttf"; }

}  // namespace

// Stores the channels blue, green, red, as kPixelBgr24 lays them out; each float is rounded and
// clamped, so 255.6 becomes 255 and -3 becomes 0.
std::unique_ptr<TTexture> TextureFromCanvas(const Canvas& canvas, const char* name) {
  auto texture = std::make_unique<TTexture>(name, canvas.Width(), canvas.Height(), plat::kPixelBgr24, 0u);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.Get(x, y);
      std::uint8_t* p = texture->PixelAt(x, y);
      p[0] = static_cast<std::uint8_t>(std::clamp(std::lround(c.b), 0L, 255L));
      p[1] = static_cast<std::uint8_t>(std::clamp(std::lround(c.g), 0L, 255L));
      p[2] = static_cast<std::uint8_t>(std::clamp(std::lround(c.r), 0L, 255L));
    }
  }
  return texture;
}

Canvas DrawHoneycombGrille() {
  Canvas canvas(64, 32, Grey(18));
  for (int row = 0; row < 6; ++row) {
    for (int col = 0; col < 12; ++col) {
      // Odd rows shift by half a column step (2.7) so the cells stagger like a honeycomb.
      const float cx = 3.0f + col * 5.4f + (row % 2) * 2.7f, cy = 3.5f + row * 5.0f;
      canvas.FillShape(CircleShape(cx, cy, 2.0f), Grey(58));
      // The smaller dark circle sits 0.4 down and right, leaving a lighter rim on each cell's
      // upper left.
      canvas.FillShape(CircleShape(cx + 0.4f, cy + 0.4f, 1.4f), Grey(8));
    }
  }
  // The chrome strips and badge come after the cells so they cover any cell reaching the edges or
  // the middle.
  canvas.FillRect(0, 0, 64, 2, kChrome);
  canvas.FillRect(0, 30, 64, 32, kChrome);
  canvas.FillShape(CircleShape(32, 16, 6.5f), kChrome);
  canvas.FillShape(CircleShape(32, 16, 4.5f), Colour{178, 24, 28});
  return canvas;
}

Canvas DrawBarGrille() {
  Canvas canvas(64, 32, Grey(14));
  for (int y = 2; y < 30; y += 4) canvas.Gradient(1, y, 63, y + 2, Grey(240), Grey(120));
  for (int x = 0; x < 64; x += 8) canvas.FillRect(x, 0, x + 1, 32, Grey(150));
  canvas.Bevel(0, 0, 64, 32, Grey(250), Grey(90), 1, false);
  return canvas;
}

Canvas DrawTread() {
  Canvas canvas(64, 64, kRubber);
  for (int y = 0; y < 64; y += 8) {
    for (int x = 0; x < 64; x += 16) {
      // Every other 8-pixel row shifts its blocks by 8, staggering the tread; each block is 6 x 6
      // with a 1-pixel margin.
      const int shift = (y / 8) % 2 ? 8 : 0;
      canvas.FillRect(x + shift + 1, y + 1, x + shift + 7, y + 7, Grey(52));
    }
  }
  // The centre groove is drawn last, cutting through the blocks.
  canvas.FillRect(30, 0, 34, 64, Grey(14));
  return canvas;
}

Canvas DrawSidewall(bool whiteWall) {
  Canvas canvas(64, 64, kRubber);
  // The white wall is the ring between radii 18 and 24.
  if (whiteWall) canvas.FillShape(Difference(CircleShape(32, 32, 24), CircleShape(32, 32, 18)), Grey(236));
  canvas.FillShape(Difference(CircleShape(32, 32, 30), CircleShape(32, 32, 29)), Grey(60));
  canvas.FillShape(CircleShape(32, 32, 16), Grey(70));
  return canvas;
}

Canvas DrawHubCap(int spokes) {
  Canvas canvas(64, 64, Grey(90));
  // Shades by (x + y) / 128: brightest at the top left, the centre (32, 32) halfway, darkest at
  // the bottom right.
  canvas.FillShape(CircleShape(32, 32, 31), [](int x, int y) {
    return Lerp(Grey(250), Grey(120), std::clamp((x + y) / 128.0f, 0.0f, 1.0f));
  });
  canvas.FillShape(Difference(CircleShape(32, 32, 27), CircleShape(32, 32, 25)), Grey(110));
  // With 0 spokes the loop never runs, so no division by spokes happens and the dish stays plain.
  for (int k = 0; k < spokes; ++k) {
    const double a = 2.0 * std::numbers::pi * k / spokes;
    const float ex = 32 + 22 * static_cast<float>(std::cos(a)),
                ey = 32 + 22 * static_cast<float>(std::sin(a));
    // Each hole lies half a spoke step past its spoke, between two spokes: with 4 spokes, a spoke
    // at 0° and a hole at 45°, radius 17.
    const double b = a + std::numbers::pi / spokes;
    const float hx = 32 + 17 * static_cast<float>(std::cos(b)),
                hy = 32 + 17 * static_cast<float>(std::sin(b));
    canvas.FillShape(CapsuleShape(32, 32, ex, ey, 3.2f), Grey(235));
    canvas.FillShape(CircleShape(hx, hy, 4.5f), Grey(30));
  }
  canvas.FillShape(CircleShape(32, 32, 7), Grey(200));
  canvas.FillShape(CircleShape(31, 31, 4), Grey(245));
  return canvas;
}

Canvas DrawHeadlamp() {
  Canvas canvas(32, 32, Grey(200));
  canvas.FillShape(CircleShape(16, 16, 15.5f), [](int x, int y) {
    // Distance of the pixel's centre from the lamp's centre over 16, so cream in the middle fades
    // to grey at the rim.
    const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16.0f;
    return Lerp(Colour{255, 255, 236}, Colour{170, 176, 168}, std::clamp(d, 0.0f, 1.0f));
  });
  // Lens flutes 1 pixel wide every 4 pixels, x = 5 to 25.
  for (int x = 5; x < 28; x += 4) canvas.FillRect(x, 6, x + 1, 26, Colour{226, 228, 214});
  canvas.FillShape(CircleShape(16, 16, 4), Colour{255, 250, 200});
  return canvas;
}

Canvas DrawTailLamp() {
  Canvas canvas(32, 16, Colour{90, 8, 8});
  // Four lens segments 6 wide starting at x = 1, 9, 17 and 25.
  for (int x = 1; x < 32; x += 8) canvas.Gradient(x, 2, x + 6, 14, Colour{255, 70, 50}, Colour{150, 10, 10});
  canvas.FillRect(13, 5, 19, 11, Colour{250, 236, 226});
  return canvas;
}

Canvas DrawPlate(const std::string& fontFolder, const std::string& text) {
  Canvas canvas(64, 32, Colour{246, 214, 64});
  canvas.Bevel(0, 0, 64, 32, Grey(30), Grey(30), 2, false);
  const Typeface face(BoldFont(fontFolder), 15);
  // Without the face the plate keeps only its yellow ground and border.
  if (face.Ok()) DrawTextCentred(canvas, face, text, 2, 3, 62, 29, Grey(24));
  return canvas;
}

Canvas DrawSeatCloth(Colour base) {
  Canvas canvas(32, 32, base);
  // The dark stripe is 45% of the way to black, the light 20% of the way to white.
  const Colour dark = Lerp(base, Grey(0), 0.45f), light = Lerp(base, Grey(255), 0.2f);
  for (int x = 0; x < 32; x += 8) {
    canvas.Gradient(x, 0, x + 6, 32, light, base);
    canvas.FillRect(x + 6, 0, x + 8, 32, dark);
  }
  canvas.Brush(0, 0, 32, 32, 6.0f, 17);
  return canvas;
}

Canvas DrawGauges() {
  Canvas canvas(64, 32, Grey(26));
  for (int k = 0; k < 2; ++k) {
    const float cx = 16.0f + 32.0f * k;
    canvas.FillShape(CircleShape(cx, 16, 13), kChrome);
    canvas.FillShape(CircleShape(cx, 16, 11.5f), Grey(12));
    for (int t = 0; t < 9; ++t) {
      // Nine ticks over 1.5π from 0.75π: t = 0 at 135°, t = 8 at 405°, so with y growing downwards
      // the dial's gap is at the bottom.
      const double a = std::numbers::pi * (0.75 + 1.5 * t / 8.0);
      canvas.FillShape(CapsuleShape(cx + 8.5f * static_cast<float>(std::cos(a)),
                                    16 + 8.5f * static_cast<float>(std::sin(a)),
                                    cx + 10.5f * static_cast<float>(std::cos(a)),
                                    16 + 10.5f * static_cast<float>(std::sin(a)), 0.5f),
                       Grey(240));
    }
    // Both needles end at y = 9, the left one leaning left (-5) and the right one right (+6).
    canvas.FillShape(CapsuleShape(cx, 16, cx + (k ? 6.0f : -5.0f), 9, 0.8f), Colour{255, 120, 40});
  }
  return canvas;
}

Canvas DrawRadiatorCore() {
  Canvas canvas(32, 32, Grey(40));
  for (int y = 0; y < 32; y += 2) canvas.FillRect(0, y, 32, y + 1, Grey(70));
  for (int x = 0; x < 32; x += 4) canvas.FillRect(x, 0, x + 1, 32, Grey(24));
  return canvas;
}

Canvas DrawCastLettering(const std::string& fontFolder, const std::string& text, Colour base) {
  Canvas canvas(64, 16, base);
  canvas.Brush(0, 0, 64, 16, 10.0f, 5);
  const Typeface face(BoldFont(fontFolder), 10);
  if (face.Ok()) {
    // A darkened copy offset one pixel down and right comes first, then the chrome letters over
    // it, so they look raised.
    DrawTextCentred(canvas, face, text, 1, 1, 64, 17, Lerp(base, Grey(0), 0.6f));
    DrawTextCentred(canvas, face, text, 0, 0, 63, 16, kChrome);
  }
  return canvas;
}

Canvas DrawBatteryLabel(const std::string& fontFolder) {
  Canvas canvas(32, 32, Grey(22));
  canvas.FillRect(3, 10, 29, 22, Colour{240, 160, 30});
  const Typeface face(BoldFont(fontFolder), 8);
  if (face.Ok()) DrawTextCentred(canvas, face, "12V", 3, 10, 29, 22, Grey(20));
  canvas.FillShape(CircleShape(7, 4, 2.5f), Colour{200, 30, 30});
  canvas.FillShape(CircleShape(25, 4, 2.5f), Grey(90));
  return canvas;
}

Canvas DrawCheckerBand() {
  Canvas canvas(64, 16, Grey(245));
  // Fills the cells where x + y is odd, giving two rows of eight alternating squares.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2) canvas.FillRect(x * 8, y * 8, x * 8 + 8, y * 8 + 8, Grey(16));
  return canvas;
}

Canvas DrawTaxiSign(const std::string& fontFolder) {
  Canvas canvas(64, 32, Colour{255, 206, 40});
  // Light top and left edge, dark bottom and right, 2 pixels wide.
  canvas.Bevel(0, 0, 64, 32, Colour{255, 240, 170}, Colour{170, 120, 10}, 2, false);
  const Typeface face(BoldFont(fontFolder), 18);
  if (face.Ok()) DrawTextCentred(canvas, face, "TAXI", 2, 2, 62, 30, Grey(16));
  return canvas;
}

}  // namespace sampledata
