/*
 * Writes, with WriteCubeTga, each picture the workshop uses under Data/GfxDemo, filling it pixel
 * by pixel from a function of its coordinates that returns a cube colour. The named constants let
 * tests compare screen pixels with the colour a picture was made in. The backgrounds, overlays and
 * buttons are flat single colours. The two pointers are an ink triangle in their top-left corner,
 * and the brushes are a dark square centred on BrushCentre. The paths are relative, so the files
 * land under whatever folder is current when WriteWorkShopPictures runs.
 */
#pragma once
// The workshop's pictures, made by code for a test game folder: the
// background and its up and down button pictures each of one colour of the
// test palette's cube, and the car view's overlays.

#include <cstdlib>
#include <string>

#include "Src/ui_fixture.h"

// Cube colours (ui_fixture.h) of the three full-screen workshop pictures and
// of the overlays.
constexpr int WorkShopBare = Cube(1, 1, 1);
constexpr int WorkShopUp = Cube(0, 0, 4);
constexpr int WorkShopDown = Cube(4, 4, 0);
constexpr int UseKeysInk = Cube(5, 5, 5);
// The air ratchet's pointer, bolt arrow and instruction dialog.
constexpr int WrenchInk = Cube(5, 2, 0);
constexpr int BoltArrowInk = Cube(5, 5, 1);
constexpr int DialogFrame = Cube(1, 1, 3);
constexpr int DialogCancelUp = Cube(5, 5, 0);
constexpr int DialogCancelDown = Cube(3, 3, 0);
// The spray can's pointer and brushes, dark in a centred square of 1, 5 and
// 11 pixels (the Part brush has none), the decals panel's button and the
// decal picker.
constexpr int SprayInk = Cube(0, 5, 5);
constexpr int BrushGround = Cube(4, 4, 4);
// The centre pixel of each 22 by 22 brush picture; a reach of r paints a square of side 2r + 1
// around it, so reach 5 covers 6 to 16 and stays inside the picture.
constexpr int BrushCentre = 11;
constexpr int DecalsTray = Cube(1, 0, 1);
constexpr int DecalsUp = Cube(2, 4, 0);
constexpr int DecalsDown = Cube(4, 2, 0);
constexpr int PickerFrame = Cube(1, 2, 1);
constexpr int PickerButtonUp = Cube(2, 2, 4);
constexpr int PickerButtonDown = Cube(4, 2, 2);
constexpr int PickerButtonDisabled = Cube(2, 2, 2);

inline void WriteWorkShopPictures() {
  // The three backgrounds match the game's 640 by 480 screen.
  WriteCubeTga("Data/GfxDemo/WorkShop.tga", 640, 480, [](int, int) { return WorkShopBare; });
  WriteCubeTga("Data/GfxDemo/WorkShopUP.tga", 640, 480, [](int, int) { return WorkShopUp; });
  WriteCubeTga("Data/GfxDemo/WorkShopDN.tga", 640, 480, [](int, int) { return WorkShopDown; });
  // UseKeys and the three assembly lights are flat rectangles; the lights' colours have no named
  // constant.
  WriteCubeTga("Data/GfxDemo/Overlays/UseKeys.tga", 40, 20, [](int, int) { return UseKeysInk; });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemR.tga", 16, 16, [](int, int) { return Cube(5, 0, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemY.tga", 16, 16, [](int, int) { return Cube(5, 5, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemG.tga", 16, 16, [](int, int) { return Cube(0, 5, 0); });
  // The pixels with x + y < 20 form a right triangle, 20 ink pixels in row 0 down to one in row
  // 19; every other pixel is index 0.
  WriteCubeTga("Data/GfxDemo/Pointers/Wrench.tga", 32, 32,
               [](int x, int y) { return x + y < 20 ? WrenchInk : 0; });
  WriteCubeTga("Data/GfxDemo/Overlays/BoltArrow.tga", 16, 16, [](int, int) { return BoltArrowInk; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/Frame.tga", 240, 180, [](int, int) { return DialogFrame; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelUP.tga", 50, 20, [](int, int) { return DialogCancelUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelDN.tga", 50, 20,
               [](int, int) { return DialogCancelDown; });
  WriteCubeTga("Data/GfxDemo/Pointers/paint.tga", 32, 32,
               [](int x, int y) { return x + y < 20 ? SprayInk : 0; });
  const struct {
    const char* name;
    int reach;
  } brushes[] = {{"Small", 0}, {"Medium", 2}, {"Large", 5}, {"Part", -1}};
  // The Part brush's reach of -1 is below every absolute value, so its picture is BrushGround
  // throughout.
  for (const auto& brush : brushes) {
    const int reach = brush.reach;
    WriteCubeTga(
        std::string("Data/GfxDemo/Pointers/Brushes/") + brush.name + ".tga", 22, 22, [reach](int x, int y) {
          return std::abs(x - BrushCentre) <= reach && std::abs(y - BrushCentre) <= reach ? Cube(0, 0, 0)
                                                                                          : BrushGround;
        });
  }
  WriteCubeTga("Data/GfxDemo/Overlays/DecalsPanel.tga", 119, 135, [](int, int) { return DecalsTray; });
  WriteCubeTga("Data/GfxDemo/Overlays/DecalsUP.tga", 81, 21, [](int, int) { return DecalsUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/DecalsDN.tga", 81, 21, [](int, int) { return DecalsDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/DecalPicker.tga", 380, 257,
               [](int, int) { return PickerFrame; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkUP.tga", 100, 30, [](int, int) { return PickerButtonUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkDN.tga", 100, 30, [](int, int) { return PickerButtonDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkDIS.tga", 100, 30,
               [](int, int) { return PickerButtonDisabled; });
  const struct {
    const char* name;
    int width;
    int height;
  } pickerButtons[] = {{"Prev", 60, 30},     {"Next", 60, 30},      {"Mirror", 28, 26},   {"Flip", 28, 26},
                       {"TurnLeft", 28, 26}, {"TurnRight", 28, 26}, {"Recolour", 120, 26}};
  // Each picker button gets UP, DN and DIS pictures, made in the same three colours as the Ok
  // button.
  for (const auto& button : pickerButtons) {
    const std::string stem = std::string("Data/GfxDemo/Overlays/Dialog/") + button.name;
    WriteCubeTga(stem + "UP.tga", button.width, button.height, [](int, int) { return PickerButtonUp; });
    WriteCubeTga(stem + "DN.tga", button.width, button.height, [](int, int) { return PickerButtonDown; });
    WriteCubeTga(stem + "DIS.tga", button.width, button.height,
                 [](int, int) { return PickerButtonDisabled; });
  }
}
