/*
 * Draws the auction screen's art and builds its 3D room. Background paints the fixed screen with
 * its buttons in the bare look, and SaveScreen repaints the buttons in one look over that and
 * saves an indexed image. TimerStrip lays every dial frame side by side, and Clouds renders a
 * noise sky as a JPEG. AuctionScene lays out the stage, hall, back wall and marker box in front of
 * the camera. MakeAuctionArt checks the fonts, then writes the scene and each image, stopping at
 * the first one that fails.
 */
#include "tools/sampledata/auctionart.h"

#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/jpegwriter.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/quadmesh.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr float kPi = std::numbers::pi_v<float>;

Colour Signal(int k) { return ToColour(GamePalette()[kSignalFirst + k]); }

struct Button {
  int left, top, right, bottom;
  const char* label;
  bool gavel;
};

// The rectangles of the auction's buttons, right and bottom exclusive.
const std::vector<Button>& Buttons() {
  // Built once and shared: Background draws the buttons bare, and SaveScreen redraws them in the
  // requested look at the same rectangles.
  static const std::vector<Button> buttons = {{332, 48, 499, 81, "BACK TO WORKSHOP", false},
                                              {516, 330, 633, 382, "BID", true},
                                              {516, 403, 633, 434, "NEXT CAR", false}};
  return buttons;
}

struct Fonts {
  Typeface label;
  Typeface small;
  Typeface title;
  Typeface big;
  Fonts(const std::string& folder)
      : label(folder + "/DejaVuSans-Bold.ttf", 11),
        small(folder + "/DejaVuSans-Bold.ttf", 9),
        title(folder + "/DejaVuSans-Bold.ttf", 22),
        big(folder + "/DejaVuSans-Bold.ttf", 18) {}
  // All four sizes come from one typeface file, and any size that fails fails the whole set.
  bool Ok() const { return label.Ok() && small.Ok() && title.Ok() && big.Ok(); }
};

// The auctioneer's gavel, head up and handle to the lower left.
void Gavel(Canvas& canvas, const Button& button, Colour ink) {
  // The gavel is centred vertically and sits 30 px in, which on BID puts it at (546, 356); every
  // shape is clipped to the button's rectangle.
  const float cx = button.left + 30.0f;
  const float cy = (button.top + button.bottom) / 2.0f;
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  canvas.FillShape(CapsuleShape(cx - 12, cy + 12, cx + 3, cy - 3, 2.5f), l, t, r, b, ink);
  canvas.FillShape(PolygonShape({cx - 4, cy - 16, cx + 6, cy - 26, cx + 20, cy - 12, cx + 10, cy - 2}), l, t,
                   r, b, ink);
  canvas.FillShape(RectShape(cx - 16, cy + 17, cx + 6, cy + 21), l, t, r, b, ink);
}

void DrawButton(Canvas& canvas, const Fonts& fonts, const Button& button, Look look) {
  const int l = button.left, t = button.top, r = button.right, b = button.bottom;
  ButtonFace(canvas, l, t, r, b, look, 81);
  const Colour ink = ButtonInk(look);
  if (button.gavel) {
    // On a pressed button the moved left, top and bottom shift cx, cy and the clip, so the gavel
    // sinks one pixel right and down with the face.
    const int shift = look == Look::Down ? 1 : 0;
    Button moved = button;
    moved.left += shift;
    moved.top += shift;
    moved.bottom += shift;
    Gavel(canvas, moved, ink);
  }
  // The gavel button's label starts 44 px in, clear of the icon, and uses the larger font.
  ButtonLabel(canvas, button.gavel ? fonts.big : fonts.label, button.label, button.gavel ? l + 44 : l, t, r,
              b, look, ink);
}

// One frame of the timer with its top left corner at (l, t): a dial whose
// amber sector shrinks clockwise from full (frame 0) to nothing (frame 15),
// when the dial's hub turns red.
void TimerDial(Canvas& canvas, int frame, int l, int t) {
  const float cx = float(l) + kTimerFrame / 2.0f;
  const float cy = float(t) + kTimerFrame / 2.0f;
  const int r = l + kTimerFrame, b = t + kTimerFrame;
  // This is the share of the dial left: 1 at frame 0, 0 on the last frame and 0.5 halfway.
  const float share = float(kTimerFrames - 1 - frame) / float(kTimerFrames - 1);
  canvas.FillShape(CircleShape(cx, cy, 10.5f), l, t, r, b, Steel(16));
  canvas.FillShape(CircleShape(cx, cy, 9.0f), l, t, r, b, Steel(1));
  const Shape sector = [cx, cy, share](float x, float y) {
    const float dx = x - cx, dy = y - cy;
    if (dx * dx + dy * dy > 8.0f * 8.0f) return false;
    // Clockwise from twelve o'clock, 0 to 1.
    float turn = std::atan2(dx, -dy) / (2.0f * kPi);
    if (turn < 0.0f) turn += 1.0f;
    // With share 0 no pixel passes, which leaves the face bare on the last frame.
    return turn < share;
  };
  canvas.FillShape(sector, l, t, r, b, Amber(10));
  for (int k = 0; k < 12; ++k) {
    // Twelve tick dots sit 30 degrees apart on radius 9.7; k = 3 lands at (cx + 9.7, cy).
    const float a = float(k) * kPi / 6.0f;
    canvas.FillShape(CircleShape(cx + 9.7f * std::sin(a), cy - 9.7f * std::cos(a), 0.7f), l, t, r, b,
                     Steel(4));
  }
  canvas.FillShape(CircleShape(cx, cy, 2.0f), l, t, r, b, frame == kTimerFrames - 1 ? Signal(0) : Steel(20));
}

void Background(Canvas& canvas, const Fonts& fonts) {
  ScreenTop(canvas, fonts.small, fonts.title, "AUCTION", 80);
  DrawText(canvas, fonts.label, "ON THE BLOCK", 16, 66, Amber(11));
  DrawText(canvas, fonts.small, "cars go to the highest bidder", 16, 80, Steel(16));
  // The stage's window.
  ViewFrame(canvas, kBidPaneLeft, kBidPaneTop, kBidPaneRight, kBidPaneBottom, 3);
  // The clock and the rules under the stage.
  RaisedPanel(canvas, 6, 292, 512, 476);
  TextWell(canvas, kTimerLeft, kTimerTop, kTimerLeft + kTimerFrame, kTimerTop + kTimerFrame);
  TimerDial(canvas, 0, kTimerLeft, kTimerTop);
  DrawText(canvas, fonts.label, "TIME", kTimerLeft - 42, kTimerTop + 16, Amber(11));
  const char* const rules[] = {"Press BID to take the asking price. While nobody bids,",
                               "the asking price drops. When the clock has run out,",
                               "the highest bid wins: you pay only for a car you win.",
                               "Selling your car, the room bids for it. Outbid them to",
                               "keep it, for a service fee of 5% of the bid."};
  DrawText(canvas, fonts.label, "HOW IT WORKS", 22, 346, Amber(11));
  for (int k = 0; k < 5; ++k)
    DrawText(canvas, fonts.label, rules[k], 22, 368 + 19 * k + (k >= 3 ? 6 : 0), Steel(20));
  // The bidding column: three prices, then the buttons.
  DrawTextCentred(canvas, fonts.small, "BIDDING", 514, 90, 640, 103, Amber(11));
  const struct {
    int top;
    const char* label;
  } wells[] = {{125, "CURRENT BID"}, {205, "ASKING PRICE"}, {283, "YOUR BID"}};
  for (const auto& well : wells) {
    // Each label sits in the band from 17 to 4 px above its 28 px well.
    DrawTextCentred(canvas, fonts.small, well.label, 514, well.top - 17, 628, well.top - 4, Steel(18));
    TextWell(canvas, 519, well.top, 623, well.top + 28);
  }
  DrawTextCentred(canvas, fonts.small, "NOT FOR YOU?", 514, 388, 636, 401, Steel(16));
  for (const Button& button : Buttons()) DrawButton(canvas, fonts, button, Look::Bare);
}

bool SaveScreen(const Fonts& fonts, Look look, const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Background(canvas, fonts);
  // Bare already has its buttons from Background; the other looks paint over them in the same
  // rectangles.
  if (look != Look::Bare)
    for (const Button& button : Buttons()) DrawButton(canvas, fonts, button, look);
  return SaveIndexed(canvas, path);
}

bool TimerStrip(const std::string& path) {
  Canvas canvas(kTimerFrame * kTimerFrames, kTimerFrame, ToColour(kPanel));
  // Frame k sits at x = k * kTimerFrame, so frame 2 starts at twice the dial's width.
  for (int frame = 0; frame < kTimerFrames; ++frame) TimerDial(canvas, frame, frame * kTimerFrame, 0);
  return SaveIndexed(canvas, path);
}

// Smooth value noise of a repeatable lattice, 0..1.
float Noise(float x, float y, std::uint32_t seed) {
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = x - float(x0), fy = y - float(y0);
  // Smoothstep weights 3f^2 - 2f^3 flatten the slope at lattice points: f = 0.25 gives 0.15625 and
  // f = 0.5 gives 0.5.
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  // Masking with 1023 wraps the lattice, so the noise repeats every 1024 cells, negative cells
  // included.
  auto at = [seed](int i, int j) { return Hash01(std::uint32_t(i & 1023), std::uint32_t(j & 1023), seed); };
  const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * sx;
  const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * sx;
  return top + (bottom - top) * sy;
}

// A summer sky: deep blue overhead, paler at the horizon (the bottom rows),
// with soft heaped clouds that thin out towards the top.
bool Clouds(const std::string& path) {
  std::vector<Rgb> pixels(std::size_t(kCloudsSize) * kCloudsSize);
  const Colour high{58, 104, 170}, low{168, 200, 226}, cloud{246, 246, 242}, shade{176, 186, 200};
  for (int y = 0; y < kCloudsSize; ++y) {
    const float v = float(y) / float(kCloudsSize - 1);
    // Squaring v keeps the deep blue over more of the top; a third of the way down the blend is
    // only 0.11.
    const Colour sky = Lerp(high, low, v * v);
    for (int x = 0; x < kCloudsSize; ++x) {
      // Five octaves halve the amplitude and double the frequency each time, so the weights sum to
      // 0.96875 and n stays below 1.
      float n = 0.0f, amplitude = 0.5f, scale = 1.0f / 48.0f;
      for (int octave = 0; octave < 5; ++octave) {
        // y is sampled 1.8 times faster, so clouds come out wider than tall; each octave has its
        // own seed, from 11 to 15.
        n += amplitude * Noise(float(x) * scale, float(y) * scale * 1.8f, 11u + std::uint32_t(octave));
        amplitude *= 0.5f;
        scale *= 2.0f;
      }
      // On the top row cloud starts at n = 0.52 and is full at 0.77; on the bottom row (v = 1) it
      // spans 0.40 to 0.65, so clouds thin towards the top.
      const float cover = std::clamp((n - 0.52f + 0.12f * v) * 4.0f, 0.0f, 1.0f);
      // Denser parts, with n from 0.62 to 0.82, blend up to 60 percent towards the shade colour.
      const float underside = std::clamp((n - 0.62f) * 5.0f, 0.0f, 1.0f);
      const Colour c = Lerp(sky, Lerp(cloud, shade, underside * 0.6f), cover);
      pixels[std::size_t(y) * kCloudsSize + std::size_t(x)] = {
          std::uint8_t(c.r + 0.5f), std::uint8_t(c.g + 0.5f), std::uint8_t(c.b + 0.5f)};
    }
  }
  return WriteJpeg(path, kCloudsSize, kCloudsSize, pixels);
}

// A flat four-cornered mesh of one material, its corners given about the
// node's position, which places it.
void AddQuad(max3ds::TSceneDesc& scene, const std::string& name, const char* material,
             const TVector3& position, const TVector3 (&corners)[4]) {
  QuadMesh quad(name);
  quad.Add(material, corners, 1.0f, 0.0f);
  quad.AddTo(scene, position);
}

}  // namespace

max3ds::TSceneDesc AuctionScene() {
  // A car coming from the right stops 8.5 to 10 units short of the floor's
  // position: the floor sits that far left of the middle of the stage.
  constexpr float kRestX = -9.0f;
  constexpr float kLeft = -4000, kRight = 4000, kFront = -400, kBack = 900, kHall = -4000;
  max3ds::TSceneDesc scene;
  scene.materials = {RoomMaterial("Boards", {150, 108, 70}), RoomMaterial("Amber", kAmber),
                     RoomMaterial("Steel", {112, 126, 142}), RoomMaterial("Curtain", {150, 36, 44}),
                     RoomMaterial("Hall", {92, 96, 104}),    RoomMaterial("Marker", {255, 0, 255})};
  QuadMesh floor("Floor");
  // The grid is given relative to the node at kRestX, so it still spans x -4000 to 4000 in the
  // room: local -3991 to 4009 plus -9.
  floor.LevelGrid("Boards", kLeft - kRestX, kRight - kRestX, kFront, kBack, 32, 6);
  floor.AddTo(scene, {kRestX, 0, 0});
  // The stage's front edge drops to the hall floor, amber like every edge
  // of the house; the hall runs to the camera.
  AddQuad(scene, "StageEdge", "Amber", {0, 0, kFront},
          {{kLeft, -50, 0}, {kRight, -50, 0}, {kRight, 0, 0}, {kLeft, 0, 0}});
  // The hall lies 50 below the stage and meets the foot of the stage edge at z = -400.
  QuadMesh hall("HallFloor");
  hall.LevelGrid("Hall", kLeft, kRight, kHall, kFront, 32, 8);
  hall.AddTo(scene, {0, -50, 0});
  // A low back wall with a curtain over it; the sky shows above.
  AddQuad(scene, "BackWall", "Steel", {0, 0, kBack},
          {{kLeft, 0, 0}, {kRight, 0, 0}, {kRight, 90, 0}, {kLeft, 90, 0}});
  // Wall, curtain and rail stack up at z = 900, covering 0-90, 90-140 and 140-152.
  AddQuad(scene, "Curtain", "Curtain", {0, 90, kBack},
          {{kLeft, 0, 0}, {kRight, 0, 0}, {kRight, 50, 0}, {kLeft, 50, 0}});
  AddQuad(scene, "Rail", "Amber", {0, 140, kBack},
          {{kLeft, 0, 0}, {kRight, 0, 0}, {kRight, 12, 0}, {kLeft, 12, 0}});
  // The visible stage, never drawn: the game reads its bounds.
  AddQuad(scene, "BoundBox", "Marker", {0, 0, 0},
          {{-800, 0, -300}, {800, 0, -300}, {800, 300, 300}, {-800, 300, 300}});

  // The camera at (0, 170, -640) looks down to (0, 75, 0), above the stage's middle.
  AddRoomCamera(scene, {0, 170, -640}, {0, 75, 0});
  max3ds::TLightDesc lamp = RoomLamp({-600, 1400, -1000});
  lamp.innerRange = 1000.0f;
  lamp.outerRange = 8000.0f;
  AddLamp(scene, lamp);
  return scene;
}

bool MakeAuctionArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Fonts fonts(fontFolder);
  if (!fonts.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string gfx = dataFolder + "/GfxDemo/";
  const std::string scenes = dataFolder + "/Scenes/";
  // The scene is written first, and the images follow through &&, so the first failure skips the
  // rest and returns false.
  if (!SaveRoomScene(AuctionScene(), scenes + "Auction.3ds")) return false;
  return SaveScreen(fonts, Look::Bare, gfx + "Auction.tga") &&
         SaveScreen(fonts, Look::Up, gfx + "AuctionUP.tga") &&
         SaveScreen(fonts, Look::Down, gfx + "AuctionDN.tga") && TimerStrip(gfx + "Overlays/Timer.tga") &&
         Clouds(scenes + "Clouds.jpg");
}

}  // namespace sampledata
