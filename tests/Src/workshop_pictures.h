#pragma once
// The workshop's pictures, made by code for a test game folder: the
// background and its up and down button pictures each of one colour of the
// test palette's cube, and the car view's overlays.

#include "Src/ui_fixture.h"

// Cube colours (ui_fixture.h) of the three full-screen workshop pictures and
// of the overlays.
constexpr int WorkShopBare = Cube(1, 1, 1);
constexpr int WorkShopUp = Cube(0, 0, 4);
constexpr int WorkShopDown = Cube(4, 4, 0);
constexpr int UseKeysInk = Cube(5, 5, 5);

inline void WriteWorkShopPictures() {
  WriteCubeTga("Data/GfxDemo/WorkShop.tga", 640, 480, [](int, int) { return WorkShopBare; });
  WriteCubeTga("Data/GfxDemo/WorkShopUP.tga", 640, 480, [](int, int) { return WorkShopUp; });
  WriteCubeTga("Data/GfxDemo/WorkShopDN.tga", 640, 480, [](int, int) { return WorkShopDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/UseKeys.tga", 40, 20, [](int, int) { return UseKeysInk; });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemR.tga", 16, 16, [](int, int) { return Cube(5, 0, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemY.tga", 16, 16, [](int, int) { return Cube(5, 5, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemG.tga", 16, 16, [](int, int) { return Cube(0, 5, 0); });
}
