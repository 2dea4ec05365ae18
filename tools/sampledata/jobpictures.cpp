/*
 * Draws the square phase pictures: a steel panel whose upper area is a gradient and whose lower
 * area is brushed, split by an amber strip, with one scene symbol at the upper right, a car in the
 * job's paint at the left, an optional caption at the foot and a bevelled rim. Every helper paints
 * onto the same canvas in call order, so later shapes cover earlier ones, and DrawPhasePicture
 * fixes that order. Colours are entries of the shared game palette.
 */
#include "tools/sampledata/jobpictures.h"

#include <cmath>
#include <numbers>

#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// Steel and Amber pick the k-th entry of their run in the game palette; k is not checked against
// the run's length.
Colour Steel(int k) { return ToColour(GamePalette()[kSteelFirst + k]); }
Colour Amber(int k) { return ToColour(GamePalette()[kAmberFirst + k]); }
// A grey with all three channels equal to v, on the same 0 to 255 scale as Grey(255) below.
Colour Grey(float v) { return {v, v, v}; }

// A side view of a car: body, cabin with its glass, two wheels.
void DrawCar(Canvas& canvas, float x, float y, float scale, Colour paint) {
  // Car-local units to canvas pixels: with x = 4 and scale = 0.72, px(46) = 4 + 33.12 = 37.12, so
  // the whole car is 46 units wide.
  const auto px = [&](float v) { return x + v * scale; };
  const auto py = [&](float v) { return y + v * scale; };
  const Colour dark = Lerp(paint, Grey(0), 0.45f), light = Lerp(paint, Grey(255), 0.35f);
  // Each row of the body is shaded from light at its top (py(8)) to dark at its bottom (py(17)),
  // with the fraction clamped to 0..1; with y = 25 and scale = 0.72, py(8) = 30.76 and 9 * scale =
  // 6.48, so row 34 is about halfway.
  canvas.FillShape(RoundRectShape(px(0), py(8), px(46), py(17), 3 * scale), [&](int, int py2) {
    return Lerp(light, dark, std::fmin(1.0f, std::fmax(0.0f, (py2 - py(8)) / (9 * scale))));
  });
  // The cabin is a trapezoid standing on the body's top edge.
  canvas.FillShape(PolygonShape({px(11), py(8), px(16), py(1), px(31), py(1), px(37), py(8)}), paint);
  canvas.FillShape(PolygonShape({px(13.5f), py(7.5f), px(17), py(2.5f), px(23), py(2.5f), px(23), py(7.5f)}),
                   ToColour(GamePalette()[kGlassFirst + 3]));
  // The second window starts at 24.5, past the first one's edge at 23, leaving a pillar of cabin
  // colour between them.
  canvas.FillShape(
      PolygonShape({px(24.5f), py(7.5f), px(24.5f), py(2.5f), px(30), py(2.5f), px(34.5f), py(7.5f)}),
      ToColour(GamePalette()[kGlassFirst + 3]));
  // Wheels are drawn after the body so they cover its lower edge; the lighter inner disc is the
  // hub.
  for (float wx : {10.0f, 36.0f}) {
    canvas.FillShape(CircleShape(px(wx), py(17), 4.6f * scale), Grey(20));
    canvas.FillShape(CircleShape(px(wx), py(17), 2.2f * scale), Grey(190));
  }
  // An amber lamp at the right end of the body and a red one at the left end.
  canvas.FillShape(RectShape(px(44), py(10), px(46), py(12)), Amber(14));
  canvas.FillShape(RectShape(px(0), py(10), px(1.5f), py(12.5f)), Colour{200, 30, 30});
}

// A handset with two round ends across the top of the phone body, three rings at x 38 to its left,
// and a keypad of two rows of three dots.
void DrawPhone(Canvas& canvas) {
  canvas.FillShape(RoundRectShape(44, 6, 68, 30, 4), Steel(4));
  canvas.FillShape(CapsuleShape(47, 12, 65, 12, 3.2f), Grey(24));
  canvas.FillShape(CircleShape(47, 12, 4.2f), Grey(24));
  canvas.FillShape(CircleShape(65, 12, 4.2f), Grey(24));
  for (int k = 0; k < 3; ++k)
    canvas.FillShape(Difference(CircleShape(38, 12, 4.0f + 3.5f * k), CircleShape(38, 12, 2.8f + 3.5f * k)),
                     [&](int x, int) {
                       // Each ring is amber only left of its centre column 38; pixels at x 38 and
                       // beyond get black.
                       return x < 38 ? Amber(12) : Colour{0, 0, 0};
                     });
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) canvas.FillShape(CircleShape(50.0f + 6 * c, 20.0f + 5 * r, 1.5f), Grey(210));
}

// A wrench lying from lower left to upper right: the jaw is a disc with a smaller circle and a
// rectangle cut out, the other end is a ring, and a thin light capsule runs along the handle.
void DrawWrench(Canvas& canvas) {
  canvas.FillShape(CapsuleShape(44, 30, 66, 8, 3.2f), Grey(200));
  canvas.FillShape(
      Difference(CircleShape(66, 8, 6.5f), Union({CircleShape(69, 5, 3.6f), RectShape(66, 0, 75, 6)})),
      Grey(200));
  canvas.FillShape(Difference(CircleShape(43, 31, 6.0f), CircleShape(43, 31, 3.0f)), Grey(200));
  canvas.FillShape(CapsuleShape(46, 27, 63, 10, 1.0f), Grey(250));
}

// 12 ticks sit on radius 9 inside the face; the canvas y axis grows downward, so k = 3 (a = pi/2)
// puts a tick at (56, 27), below the centre.
void DrawClock(Canvas& canvas) {
  canvas.FillShape(CircleShape(56, 18, 13), Amber(10));
  canvas.FillShape(CircleShape(56, 18, 11), ToColour(GamePalette()[kPaperFirst + 6]));
  for (int k = 0; k < 12; ++k) {
    const double a = 2.0 * std::numbers::pi * k / 12;
    canvas.FillShape(
        CircleShape(56 + 9 * static_cast<float>(std::cos(a)), 18 + 9 * static_cast<float>(std::sin(a)), 0.9f),
        Grey(40));
  }
  // The long hand points straight up, 8 pixels, and the short one goes down and to the right.
  canvas.FillShape(CapsuleShape(56, 18, 56, 10, 1.2f), Grey(30));
  canvas.FillShape(CapsuleShape(56, 18, 62, 21, 1.2f), Grey(30));
}

// A green disc with a light check mark made of two capsules meeting at (54, 24).
void DrawHandshake(Canvas& canvas) {
  canvas.FillShape(CircleShape(56, 18, 13), Colour{40, 150, 60});
  canvas.FillShape(CapsuleShape(49, 18, 54, 24, 2.2f), Grey(250));
  canvas.FillShape(CapsuleShape(54, 24, 64, 11, 2.2f), Grey(250));
}

}  // namespace

Canvas DrawPhasePicture(PhaseScene scene, Colour carColour, const std::string& fontFolder,
                        const std::string& caption) {
  const int side = kPhasePictureSide;
  Canvas canvas(side, side, Steel(9));
  // The gradient fills rows 2 to 44; the brushed area and the amber strip both start at row 44, so
  // the strip sits on top of the brush.
  canvas.Gradient(2, 2, side - 2, 44, Steel(14), Steel(8));
  canvas.Brush(2, 44, side - 2, side - 2, 6.0f, 75);
  canvas.FillRect(2, 44, side - 2, 46, Amber(9));
  // No default case: a scene value outside the four cases draws no symbol, but the car and caption
  // still appear.
  switch (scene) {
    case PhaseScene::Phone:
      DrawPhone(canvas);
      break;
    case PhaseScene::Wrench:
      DrawWrench(canvas);
      break;
    case PhaseScene::Clock:
      DrawClock(canvas);
      break;
    case PhaseScene::Handshake:
      DrawHandshake(canvas);
      break;
  }
  // At scale 0.72 the car spans about x 4 to 37 and y 25.7 to 40.6 (wheel bottom 17 + 4.6 units),
  // just above the strip at row 44.
  DrawCar(canvas, 4, 25, 0.72f, carColour);
  // The typeface is loaded only when a caption is given; if the font cannot be opened, the picture
  // is returned without a caption and no error is reported.
  if (!caption.empty()) {
    const Typeface face(fontFolder + "/DejaVuSans-Bold.ttf", 10);
    // The caption box runs from row 50 to side - 4, inside the 2-pixel rim.
    if (face.Ok()) DrawTextCentred(canvas, face, caption, 2, 50, side - 2, side - 4, ToColour(kPanelInk));
  }
  // The bevel comes last so its 2-pixel rim lies over everything drawn into the edges.
  canvas.Bevel(0, 0, side, side, Steel(18), Steel(2), 2, false);
  return canvas;
}

}  // namespace sampledata
