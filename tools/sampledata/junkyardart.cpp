/*
 * Builds the junkyard: a 640 x 480 screen in two button looks, the shed room as a 3D scene
 * description, and the textures its materials name. MakeJunkYardArt loads five bold typefaces and
 * gives up if any fails, then saves the scene, the two screens and the four textures, stopping at
 * the first write that fails. The texture file names in JunkYardScene must match the ones saved
 * there.
 */
#include "tools/sampledata/junkyardart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/quadmesh.h"
#include "tools/sampledata/screenframe.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// The screen is 640 x 480 pixels, and the buttons, pane and panels below are placed in its pixel
// coordinates.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The 3D view, as the car lot's.
constexpr int kPaneLeft = 83, kPaneTop = 97, kPaneRight = 548, kPaneBottom = 385;

// The shed.
constexpr float kShedLeft = -1500, kShedRight = 1500, kShedFront = -700, kShedBack = 800, kShedHeight = 420;
// The racks along the back wall: three of three shelves.
constexpr float kRackDepth = 100, kRackZ = kShedBack - 80;
// Shelf tops are 30, 140 and 250 above the floor; the racks' uprights rise to 280.
constexpr float kShelfHeights[3] = {30, 140, 250};
// With length 880, the racks span x -1390..-510, -440..440 and 510..1390, inside the shed's
// -1500..1500.
constexpr float kRackCentres[3] = {-950, 0, 950};
constexpr float kRackLength = 880;

// One labelled button across the top right and two unlabelled walk buttons at the lower left and
// lower right of the pane.
const WalkButton kButtons[] = {
    {332, 48, 499, 81, "BACK TO CAR LOT", 0}, {31, 352, 65, 385, "", -1}, {566, 352, 600, 385, "", 1}};

void Background(Canvas& canvas, const Typeface& small, const Typeface& title) {
  // The line under the title is the game's: it says whose parts are shown.
  ScreenTop(canvas, small, title, "JUNKYARD", 90);

  ViewFrame(canvas, kPaneLeft, kPaneTop, kPaneRight, kPaneBottom, 4);
  WalkBays(canvas, small, kButtons);
  // Below the pane: a raised panel from row 396 to 462 with a heading and a text well, then a hint
  // line in rows 464 to 478.
  RaisedPanel(canvas, 0, 396, kWidth, 462);
  DrawTextCentred(canvas, small, "ON THE SHELVES", kPaneLeft, 404, kPaneRight, 418, Amber(11));
  TextWell(canvas, kPaneLeft, 424, kPaneRight, 451);
  DrawTextCentred(canvas, small, "Walk along the racks with the arrow keys or the walk buttons.", 0, 464,
                  kWidth, 478, Steel(17));
}

bool SaveScreen(const Typeface& label, const Typeface& small, const Typeface& title, Look look,
                const std::string& path) {
  Canvas canvas(kWidth, kHeight, Steel(5));
  Background(canvas, small, title);
  // The buttons are drawn in the given look over the same background, so both screens match
  // everywhere else.
  for (const WalkButton& button : kButtons) DrawWalkButton(canvas, label, button, look, 91);
  return SaveIndexed(canvas, path);
}

// Stained concrete in slabs.
Canvas FloorTexture() {
  Canvas canvas(128, 128, {128, 124, 116});
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // A fine noise changes per texel, while a coarser one stays constant over 12 x 12 blocks (x
      // / 12, y / 12); texels 0 to 11 in both directions share one block value, which gives the
      // slabs.
      const float v = Hash01(x, y, 51) * 14.0f - 7.0f + Hash01(x / 12, y / 12, 52) * 12.0f;
      canvas.FillRect(x, y, x + 1, y + 1, {124 + v, 120 + v, 112 + v});
    }
  // Two overlapping darker circles make a stain; the 2-pixel dark lines on the top and left edges
  // show as joints where the texture tiles.
  canvas.FillShape(CircleShape(40, 80, 9), 0, 0, 128, 128, Colour{104, 100, 94});
  canvas.FillShape(CircleShape(47, 86, 5), 0, 0, 128, 128, Colour{98, 94, 90});
  canvas.FillRect(0, 0, 128, 2, {84, 82, 78});
  canvas.FillRect(0, 0, 2, 128, {84, 82, 78});
  return canvas;
}

// Corrugated sheet with rust running down from its rivets.
Canvas WallTexture() {
  Canvas canvas(128, 128, {120, 128, 134});
  for (int x = 0; x < 128; ++x) {
    // cos(x * pi / 8) repeats every 16 texels, raising and lowering brightness by up to 14 to draw
    // the ribs.
    const float rib = std::cos(x * 3.14159f / 8.0f) * 14.0f;
    for (int y = 0; y < 128; ++y) {
      // Columns go in strips of 8 (x / 8); a strip whose hash exceeds 0.7 gets rust that starts at
      // 30 on row 0 and fades by 0.4 a row, to nothing by row 75, reddening it more than it blues
      // it.
      const float rust = Hash01(x / 8, 0, 61) > 0.7f ? std::max(0.0f, 30.0f - y * 0.4f) : 0.0f;
      canvas.FillRect(x, y, x + 1, y + 1,
                      {120 + rib + rust, 128 + rib + rust * 0.4f, 134 + rib - rust * 0.3f});
    }
  }
  canvas.Brush(0, 0, 128, 128, 2.0f, 62);
  return canvas;
}

// Dark roof beams over the shed.
Canvas RoofTexture() {
  Canvas canvas(128, 128, {44, 46, 50});
  // Four dark beams 8 rows high, every 32 rows.
  for (int k = 0; k < 4; ++k) canvas.FillRect(0, k * 32, 128, k * 32 + 8, {30, 30, 32});
  canvas.Brush(0, 0, 128, 128, 4.0f, 63);
  return canvas;
}

// A painted board over the racks: the top quarter of the square.
Canvas SignTexture(const Typeface& big, const Typeface& small) {
  // Only rows 0 to 63 are painted as a board; the rest of the square stays dark.
  Canvas canvas(256, 256, {40, 40, 40});
  canvas.FillRect(0, 0, 256, 64, {226, 214, 180});
  canvas.Bevel(0, 0, 256, 64, {120, 90, 60}, {70, 50, 30}, 3, false);
  DrawTextCentred(canvas, big, "USED PARTS", 0, 6, 256, 40, {150, 40, 30});
  DrawTextCentred(canvas, small, "AS THEY ARE  -  NO RETURNS", 0, 40, 256, 58, {40, 40, 46});
  return canvas;
}

}  // namespace

max3ds::TSceneDesc JunkYardScene() {
  max3ds::TSceneDesc scene;
  // The four textured materials name the files MakeJunkYardArt saves into Scenes; the others are
  // plain colours.
  scene.materials = {RoomMaterial("Concrete", {255, 255, 255}, "YardFloor.tga"),
                     RoomMaterial("Sheet", {255, 255, 255}, "YardWall.tga"),
                     RoomMaterial("Roof", {255, 255, 255}, "YardRoof.tga"),
                     RoomMaterial("Sign", {255, 255, 255}, "YardSign.tga"),
                     RoomMaterial("Rack", kAmber),
                     RoomMaterial("Board", {150, 112, 74}),
                     RoomMaterial("Marker", {255, 0, 255})};

  QuadMesh floor("Floor");
  // 300-unit tiles: 10 across x from -1500 to 1500 and 5 along z from -700 to 800, 50 in all.
  for (float x = kShedLeft; x < kShedRight; x += 300)
    for (float z = kShedFront; z < kShedBack; z += 300) floor.Level("Concrete", x, z, x + 300, z + 300);
  floor.AddTo(scene, {0, 0, 0});

  QuadMesh walls("Walls");
  // Walls stand only along the back and both sides; the front at kShedFront has none.
  for (float x = kShedLeft; x < kShedRight; x += 300)
    walls.Upright("Sheet", x, kShedBack, x + 300, kShedBack, 0, kShedHeight);
  for (float side : {kShedLeft, kShedRight})
    for (float z = kShedFront; z < kShedBack; z += 300)
      walls.Upright("Sheet", side, z, side, z + 300, 0, kShedHeight);
  // The roof is laid as level tiles at the wall height, 420.
  for (float x = kShedLeft; x < kShedRight; x += 300)
    for (float z = kShedFront; z < kShedBack; z += 300)
      walls.Level("Roof", x, z, x + 300, z + 300, kShedHeight);
  walls.AddTo(scene, {0, 0, 0});

  // The racks' uprights and the sign above the middle rack.
  QuadMesh racks("Racks");
  // Each rack gets four 8 x 8 uprights, one at each corner just outside its ends and inside its
  // depth.
  for (float centre : kRackCentres)
    for (float dx : {-kRackLength / 2 - 8, kRackLength / 2})
      for (float dz : {-kRackDepth / 2, kRackDepth / 2 - 8})
        racks.Box("Rack", {centre + dx, 0, kRackZ + dz},
                  {centre + dx + 8, kShelfHeights[2] + 30, kRackZ + dz + 8});
  // A sign 600 wide between heights 300 and 390, 2 units in front of the back wall.
  racks.Upright("Sign", -300, kShedBack - 2, 300, kShedBack - 2, 300, 390, 0.0f, 0.25f);
  racks.AddTo(scene, {0, 0, 0});

  // The shelves, their top at their node's height.
  // Numbered level by level, the one at eye height first, each from left
  // to right: a short yard lies along the walk, not in one corner.
  int n = 1;
  // The middle level comes first, then the bottom, then the top, so Shelf01 to Shelf03 are at 140,
  // Shelf04 to Shelf06 at 30 and Shelf07 to Shelf09 at 250.
  for (float height : {kShelfHeights[1], kShelfHeights[0], kShelfHeights[2]})
    for (float centre : kRackCentres) {
      QuadMesh shelf(TwoDigits("Shelf", n++));
      // The board runs from -10 to 0 about its node, so its top is the node's height.
      shelf.Box("Board", {-kRackLength / 2, -10, -kRackDepth / 2}, {kRackLength / 2, 0, kRackDepth / 2});
      shelf.AddTo(scene, {centre, height, kRackZ});
    }

  // The walk runs along x at z -100, in front of the racks; the focus sits at the walk's left end
  // on the back wall, 100 up.
  const TVector3 walkStart(-1100, kYardEyeHeight, -100), walkEnd(1100, kYardEyeHeight, -100);
  const TVector3 focus(-1100, 100, kShedBack);
  AddWalk(scene, walkStart, walkEnd, focus);
  return scene;
}

bool MakeJunkYardArt(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface label(fontFolder + "/DejaVuSans-Bold.ttf", 11);
  const Typeface small(fontFolder + "/DejaVuSans-Bold.ttf", 9);
  const Typeface title(fontFolder + "/DejaVuSans-Bold.ttf", 22);
  const Typeface signBig(fontFolder + "/DejaVuSans-Bold.ttf", 24);
  const Typeface signSmall(fontFolder + "/DejaVuSans-Bold.ttf", 10);
  if (!label.Ok() || !small.Ok() || !title.Ok() || !signBig.Ok() || !signSmall.Ok()) {
    std::fprintf(stderr, "sampledata: cannot open the typefaces in %s\n", fontFolder.c_str());
    return false;
  }
  const std::string gfx = dataFolder + "/GfxDemo/";
  const std::string scenes = dataFolder + "/Scenes/";
  // The scene is saved first; if it fails, no picture is written.
  if (!SaveRoomScene(JunkYardScene(), scenes + "JunkYard.3ds")) return false;
  return SaveScreen(label, small, title, Look::Up, gfx + "JunkYard.tga") &&
         SaveScreen(label, small, title, Look::Down, gfx + "JunkYardDN.tga") &&
         SaveTexture(FloorTexture(), scenes + "YardFloor.tga") &&
         SaveTexture(WallTexture(), scenes + "YardWall.tga") &&
         SaveTexture(RoofTexture(), scenes + "YardRoof.tga") &&
         SaveTexture(SignTexture(signBig, signSmall), scenes + "YardSign.tga");
}

}  // namespace sampledata
