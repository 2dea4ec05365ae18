/*
 * Draws four sample snapshots of a car, either in the workshop or on the lot. Each is written as a
 * full 640 x 480 JPEG and a 160 x 120 8-bit BMP thumbnail into the mechanic's snapshot folder.
 * Render paints a background, then CarPainter draws one side of the car in its own 440 x 122 box,
 * mapped onto the picture by the look's position and facing. The picture is reduced to the game
 * palette once, and both files are made from those same pixels.
 */
#include "tools/sampledata/snapshots.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/jpegwriter.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {
namespace {

constexpr int kShotWidth = 640;
constexpr int kShotHeight = 480;
// WriteThumbnail relies on the thumbnail being a quarter of the shot each way: its step is 640 /
// 160 = 4, taken from the widths only, and 480 / 120 is also 4.
constexpr int kThumbWidth = 160;
constexpr int kThumbHeight = 120;
// MapY puts the bottom of the car box, y 122, on this row; the wheel centres therefore lie on it.
constexpr int kGround = 400;  // where the wheels stand

// Each ramp helper reads the game palette at that ramp's first entry plus k, unchecked.
Colour Grey(int k) { return ToColour(GamePalette()[kGreyFirst + k]); }
Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Earth(int k) { return ToColour(GamePalette()[kEarthFirst + k]); }
Colour Glass(int k) { return ToColour(GamePalette()[kGlassFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }
Colour Signal(int k) { return ToColour(GamePalette()[kSignalFirst + k]); }
// Shade -1 is the paint itself, else one of its shades (kPaintDeep...).
Colour Paint(int k, int shade) {
  return ToColour(shade < 0 ? PaintColours()[k] : PaintShade(k, shade));
}

// The workshop: steel wall with seams, a tool board, the floor with its
// amber safety stripe.
void Workshop(Canvas& canvas) {
  canvas.Gradient(0, 0, kShotWidth, 300, Steel(4), Steel(10));
  for (int x = 0; x < kShotWidth; x += 40) canvas.FillRect(x, 0, x + 1, 300, Steel(2));
  // The tool board is a brown rectangle with a raised three-pixel edge.
  canvas.FillRect(40, 60, 260, 180, Earth(5));
  canvas.Bevel(40, 60, 260, 180, Earth(7), Earth(2), 3, false);
  for (int i = 0; i < 6; ++i) {
    // Six capsules stand 34 pixels apart from x = 64, each 6 pixels shorter than the one before,
    // ending at 150, 144 and so on down to 120. Each is clipped to 6 pixels either side of its
    // line, which is wider than its 3.5 radius.
    const float x = 64.0f + i * 34.0f;
    canvas.FillShape(CapsuleShape(x, 80, x, 150 - i * 6.0f, 3.5f), int(x) - 6, 70, int(x) + 6, 160,
                     Grey(14 + i));
  }
  canvas.FillRect(420, 40, 600, 48, Grey(20));
  // The circle spans rows 14 to 74, but its clip box ends at row 48, so only the part above the
  // bar's bottom is drawn.
  canvas.FillShape(CircleShape(510, 44, 30), 478, 14, 542, 48, Amber(12));
  canvas.Gradient(0, 300, kShotWidth, kShotHeight, Grey(9), Grey(5));
  canvas.FillRect(0, 450, kShotWidth, 462, Amber(9));
  // Every 48 pixels a slanted four-sided band is filled over the amber stripe: its bottom edge
  // runs from x to x + 12 on row 462, and its top edge from x + 20 to x + 32 on row 450.
  for (int x = 0; x < kShotWidth; x += 48)
    canvas.FillShape(
        PolygonShape({float(x), 462, float(x + 20), 450, float(x + 32), 450, float(x + 12), 462}), x, 450,
        x + 33, 462, Grey(2));
}

// The car lot: sky, a fence and the asphalt with its bay lines.
void CarLot(Canvas& canvas) {
  canvas.Gradient(0, 0, kShotWidth, 250, Glass(5), Glass(1));
  canvas.FillShape(CircleShape(90, 70, 28), 60, 40, 120, 100, Amber(15));
  canvas.FillRect(0, 250, kShotWidth, 300, Grey(12));
  // Pickets 3 pixels wide stand every 22 pixels from row 236. The rail is drawn after them so that
  // it crosses them.
  for (int x = 6; x < kShotWidth; x += 22) canvas.FillRect(x, 236, x + 3, 300, Grey(18));
  canvas.FillRect(0, 244, kShotWidth, 247, Grey(17));
  canvas.Gradient(0, 300, kShotWidth, kShotHeight, Grey(6), Grey(3));
  // Every 200 pixels a slanted line runs from x..x+8 at the bottom edge to x+60..x+66 at row 300.
  for (int x = 20; x < kShotWidth; x += 200)
    canvas.FillShape(PolygonShape({float(x), 480, float(x + 60), 300, float(x + 66), 300, float(x + 8), 480}),
                     x, 300, x + 67, 480, Grey(24));
}

struct CarLook {
  bool cab = false;  // the four-door cab, else the fastback
  bool facingLeft = false;
  // Picture column of the box's left edge, added by MapX: with left 100, the 440-wide box spans
  // columns 100 to 540.
  int left = 100;  // where the car's box starts on the picture
  int paint = 0;   // paint colour of the body
};

// One side of a car in a 440 x 122 box (front to the right), drawn onto
// the picture through the look's position and facing.
class CarPainter {
 public:
  // Only references are held, so the canvas and the look must outlive the painter; Render builds
  // it and draws in one expression.
  CarPainter(Canvas& canvas, const CarLook& look) : canvas_(canvas), look_(look) {}

  // The drawing order is the layering: shadow, body, dark arches cut into the body, windows, seams
  // and sill, bumpers and lamps, the cab's roof block, then the wheels on top as tyre (30), rim
  // (18) and hub (7).
  void Draw() {
    const float bottom = 122;
    // The shadow under the car.
    Shape shadow = [this](float x, float y) {
      // An ellipse of horizontal radius 250 and vertical radius 12, centred two rows below the
      // ground. MapX(220) is the same for both facings because 440 - 220 = 220. Its extent, left -
      // 30 to left + 470 and rows 390 to 414, fits inside the clip box.
      const float dx = (x - MapX(220)) / 250.0f, dy = (y - kGround - 2) / 12.0f;
      return dx * dx + dy * dy < 1;
    };
    canvas_.FillShape(shadow, look_.left - 40, kGround - 12, look_.left + 480, kGround + 16, Grey(1));

    // Each outline is a list of x, y pairs in box coordinates, with the front at x = 440 and the
    // bottom at y = 122.
    const std::vector<float> body =
        look_.cab ? std::vector<float>{0,   bottom, 0,   80, 60,  74, 118, 72, 136, 30,
                                       312, 30,     338, 72, 430, 80, 440, 96, 440, bottom}
                  : std::vector<float>{0,   bottom, 2,   86, 20,  76, 120, 70, 172, 38,  204, 30,
                                       256, 30,     300, 62, 400, 70, 432, 82, 440, 100, 438, bottom};
    const int k = look_.paint;
    PolygonFill(body, [k](float, float y) {
      // The colour is chosen by box y: the highlight above 50, a blend from 50 to 78 (y = 64 is
      // halfway), and the plain paint below 78.
      return y < 50   ? Paint(k, kPaintHighlight)
             : y < 78 ? Lerp(Paint(k, kPaintHighlight), Paint(k, -1), (y - 50) / 28)
                      : Paint(k, -1);
    });
    // Wheel arches, then the wheels in them.
    for (float cx : {90.0f, 350.0f}) Circle(cx, bottom, 36, Grey(1));
    const std::vector<std::vector<float>> windows =
        look_.cab ? std::vector<std::vector<float>>{{144, 38, 218, 38, 218, 68, 128, 70},
                                                    {226, 38, 304, 38, 326, 68, 226, 68}}
                  : std::vector<std::vector<float>>{{178, 44, 208, 36, 226, 36, 226, 66, 166, 66},
                                                    {232, 36, 252, 36, 290, 64, 232, 66}};
    for (const auto& window : windows)
      PolygonFill(window, [](float, float y) { return Lerp(Glass(4), Glass(0), (y - 36) / 34); });
    // Door seams and the sill.
    for (float x : look_.cab ? std::vector<float>{130, 222, 322} : std::vector<float>{160, 290})
      Rect(x, 66, x + 1.5f, 110, Paint(k, kPaintDeep));
    Rect(96, 106, 344, 110, Paint(k, kPaintDeep));
    // Bumpers and lamps.
    Rect(430, 100, 444, 114, Grey(24));
    Rect(-4, 100, 10, 114, Grey(24));
    Rect(428, 84, 440, 94, Amber(15));
    Rect(0, 84, 8, 96, Signal(0));
    // Only the cab gets a two-layer block standing on the roof line at y = 30.
    if (look_.cab) {
      Rect(200, 16, 250, 30, Amber(11));
      Rect(204, 19, 246, 27, Amber(15));
    }
    for (float cx : {90.0f, 350.0f}) {
      Circle(cx, bottom, 30, Earth(0));
      Circle(cx, bottom, 18, Grey(20));
      Circle(cx, bottom, 7, Grey(12));
    }
  }

 private:
  // A left-facing car is mirrored inside its box: box x 0 lands at left + 440, and x 440 at left.
  // MapY shifts so that box y 0 lands on row 278.
  float MapX(float x) const { return look_.left + (look_.facingLeft ? 440 - x : x); }
  float MapY(float y) const { return kGround - 122 + y; }
  // The car box coordinates of a picture point.
  float BackX(float x) const { return look_.facingLeft ? 440 - (x - look_.left) : x - look_.left; }
  float BackY(float y) const { return y - (kGround - 122); }

  // Maps each vertex to the picture and tracks the bounds. The clip box is widened by one pixel
  // before and two after, which covers fractional edges. The colour callback gets the box
  // coordinates of each pixel centre, so colour rules work the same for either facing.
  void PolygonFill(const std::vector<float>& points, const std::function<Colour(float x, float y)>& colour) {
    std::vector<float> xy;
    float top = 1e9f, low = -1e9f, left = 1e9f, right = -1e9f;
    // Stopping at i + 1 ignores a trailing odd value.
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
      const float x = MapX(points[i]), y = MapY(points[i + 1]);
      xy.push_back(x);
      xy.push_back(y);
      top = std::min(top, y), low = std::max(low, y), left = std::min(left, x), right = std::max(right, x);
    }
    canvas_.FillShape(PolygonShape(xy), int(left) - 1, int(top) - 1, int(right) + 2, int(low) + 2,
                      [&](int x, int y) { return colour(BackX(x + 0.5f), BackY(y + 0.5f)); });
  }

  void Rect(float x0, float y0, float x1, float y1, Colour c) {
    // A rectangle is drawn as a four-corner polygon so that it mirrors with the car.
    PolygonFill({x0, y0, x1, y0, x1, y1, x0, y1}, [c](float, float) { return c; });
  }

  void Circle(float cx, float cy, float r, Colour c) {
    // Only the centre is mapped; a circle looks the same mirrored.
    const float x = MapX(cx), y = MapY(cy);
    canvas_.FillShape(CircleShape(x, y, r), int(x - r) - 1, int(y - r) - 1, int(x + r) + 2, int(y + r) + 2,
                      c);
  }

  Canvas& canvas_;
  const CarLook& look_;
};

struct Snapshot {
  const char* name;
  bool lot;
  CarLook car;
};

// The picture as the game's 8-bit display shows it: every pixel a game
// palette colour.
std::vector<Rgb> Render(const Snapshot& shot) {
  // The background covers the Grey(0) ground, and the car is drawn over it. ToIndices, unkeyed,
  // maps every pixel to a palette index, and the loop turns each index back into its palette
  // colour.
  Canvas canvas(kShotWidth, kShotHeight, Grey(0));
  if (shot.lot)
    CarLot(canvas);
  else
    Workshop(canvas);
  CarPainter(canvas, shot.car).Draw();
  const std::vector<std::uint8_t> indices = canvas.ToIndices(GamePalette(), false);
  std::vector<Rgb> pixels(indices.size());
  for (std::size_t i = 0; i < indices.size(); ++i) pixels[i] = GamePalette()[indices[i]];
  return pixels;
}

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  // Little-endian, low byte first: Put32 of 1078 (0x436) writes 0x36, 0x04, 0, 0.
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The thumbnail: each pixel the mean of a 4 x 4 block, on the game palette,
// as an 8-bit BMP with that palette (rows bottom-up, 160 bytes each).
bool WriteThumbnail(const std::string& path, const std::vector<Rgb>& pixels) {
  constexpr int kStep = kShotWidth / kThumbWidth;
  constexpr std::uint32_t kBitsOffset = 14 + 40 + 256 * 4;
  // 19200 bytes; each row of 160 bytes is already a multiple of 4, so no row padding is needed.
  constexpr std::uint32_t kImageSize = kThumbWidth * kThumbHeight;
  std::vector<std::uint8_t> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, kBitsOffset + kImageSize);
  Put32(out, 0);
  Put32(out, kBitsOffset);
  Put32(out, 40);
  Put32(out, kThumbWidth);
  // A positive height marks the rows as stored bottom-up.
  Put32(out, kThumbHeight);
  Put16(out, 1);
  Put16(out, 8);
  // Compression 0 (none), then the image size, two zero resolution fields, 256 colours used, and 0
  // important colours.
  Put32(out, 0);
  Put32(out, kImageSize);
  Put32(out, 0);
  Put32(out, 0);
  Put32(out, 256);
  Put32(out, 0);
  // Each BMP palette entry is stored as blue, green, red, zero.
  for (const Rgb& c : GamePalette()) out.insert(out.end(), {c.b, c.g, c.r, 0});
  // The first row written is thumbnail row 119, which averages shot rows 476 to 479.
  for (int y = kThumbHeight - 1; y >= 0; --y)
    for (int x = 0; x < kThumbWidth; ++x) {
      float r = 0, g = 0, b = 0;
      for (int sy = 0; sy < kStep; ++sy)
        for (int sx = 0; sx < kStep; ++sx) {
          // For thumbnail pixel (2, 1) this reads shot rows 4 to 7 and columns 8 to 11.
          const Rgb& p = pixels[static_cast<std::size_t>((y * kStep + sy) * kShotWidth + x * kStep + sx)];
          r += p.r, g += p.g, b += p.b;
        }
      const float n = kStep * kStep;
      // The 16-pixel mean is usually not a palette colour, so NearestIndex maps it back onto the
      // palette.
      out.push_back(static_cast<std::uint8_t>(NearestIndex(GamePalette(), r / n, g / n, b / n)));
    }
  return WriteWholeFile(path, out);
}

}  // namespace

bool MakeSnapshots(const std::string& dataFolder) {
  const Snapshot shots[] = {
      {"Shot0001", false, {false, false, 100, 0}},
      {"Shot0002", true, {true, true, 110, 4}},
      {"Shot0003", true, {false, true, 90, 9}},
      {"Shot0004", false, {true, false, 95, 15}},
  };
  const std::string folder = dataFolder + "/SnapShots/Shots_" + kSnapshotMechanic + "/";
  for (const Snapshot& shot : shots) {
    // Each shot is rendered once, and the same pixels feed both the JPEG and the thumbnail.
    const std::vector<Rgb> pixels = Render(shot);
    // The first failed write ends the loop with false; the shots written before it stay on disk.
    if (!WriteJpeg(folder + shot.name + ".jpg", kShotWidth, kShotHeight, pixels) ||
        !WriteThumbnail(folder + shot.name + ".bmp", pixels))
      return false;
  }
  return true;
}

}  // namespace sampledata
