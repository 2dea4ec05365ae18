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
// The air ratchet's pointer, bolt arrow and instruction dialog.
constexpr int WrenchInk = Cube(5, 2, 0);
constexpr int BoltArrowInk = Cube(5, 5, 1);
constexpr int DialogFrame = Cube(1, 1, 3);
constexpr int DialogCancelUp = Cube(5, 5, 0);
constexpr int DialogCancelDown = Cube(3, 3, 0);

inline void WriteWorkShopPictures() {
  WriteCubeTga("Data/GfxDemo/WorkShop.tga", 640, 480, [](int, int) { return WorkShopBare; });
  WriteCubeTga("Data/GfxDemo/WorkShopUP.tga", 640, 480, [](int, int) { return WorkShopUp; });
  WriteCubeTga("Data/GfxDemo/WorkShopDN.tga", 640, 480, [](int, int) { return WorkShopDown; });
  WriteCubeTga("Data/GfxDemo/Overlays/UseKeys.tga", 40, 20, [](int, int) { return UseKeysInk; });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemR.tga", 16, 16, [](int, int) { return Cube(5, 0, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemY.tga", 16, 16, [](int, int) { return Cube(5, 5, 0); });
  WriteCubeTga("Data/GfxDemo/Overlays/AssemG.tga", 16, 16, [](int, int) { return Cube(0, 5, 0); });
  WriteCubeTga("Data/GfxDemo/Pointers/Wrench.tga", 32, 32, [](int x, int y) { return x + y < 20 ? WrenchInk : 0; });
  WriteCubeTga("Data/GfxDemo/Overlays/BoltArrow.tga", 16, 16, [](int, int) { return BoltArrowInk; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/Frame.tga", 240, 180, [](int, int) { return DialogFrame; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelUP.tga", 50, 20, [](int, int) { return DialogCancelUp; });
  WriteCubeTga("Data/GfxDemo/Overlays/Dialog/CancelDN.tga", 50, 20, [](int, int) { return DialogCancelDown; });
}
