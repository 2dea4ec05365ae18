// The software device's slots: states, locks, clearing, frames, lights and
// the triangle list, on a device built directly from the driver's units.

#include "drivers/software/softdevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "Src/palettewindow.h"
#include "drivers/software/defaultmaterial.h"
#include "drivers/software/palette_fixture.h"
#include "engine/light.h"
#include "engine/material.h"
#include "platform/display.h"

namespace {

constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 120;

// Each test gets its own fixture, so the device starts closed with its built-in states until a
// test calls OpenDevice, and nothing carries over from another test.
class SoftDeviceTest : public ::testing::Test {
 protected:
  // Both steps must succeed before anything is opened: a helper window has to exist, and the
  // shared palette is set to the grey palette. Later tests read that palette back from the display
  // and compare clear colours against it.
  void SetUp() override {
    ASSERT_NE(GetHelperWindow(), nullptr);
    RgbPalette grey = GreyPalette();
    ASSERT_NE(SetSharedPalette(grey.data()), nullptr);
  }
  // Open answers 1 on success. Checking for a non-null back buffer as well lets the helpers below
  // dereference it without checks of their own.
  void OpenDevice(int width = kScreenWidth, int height = kScreenHeight) {
    ASSERT_EQ(device.Open(width, height), 1);
    ASSERT_NE(device.backBuffer, nullptr);
  }
  // Counts the bytes equal to value across the back buffer, row by row through Row(y). Only the
  // Width() bytes of each row are looked at, so anything past them in a row is never counted. For
  // example, a 160 by 120 buffer filled with one value gives 19200.
  int CountBytes(std::uint8_t value) const {
    int n = 0;
    for (int y = 0; y < device.backBuffer->Height(); ++y)
      n += static_cast<int>(
          std::count(device.backBuffer->Row(y), device.backBuffer->Row(y) + device.backBuffer->Width(), value));
    return n;
  }
  // Writes a known background over the same Width() bytes of every row, so the pixels a clear or a
  // draw leaves alone can be told apart afterwards.
  void FillBack(std::uint8_t value) {
    for (int y = 0; y < device.backBuffer->Height(); ++y)
      std::fill(device.backBuffer->Row(y), device.backBuffer->Row(y) + device.backBuffer->Width(), value);
  }
  // Builds a vertex given directly in screen positions, for tests that turn the transform state
  // off. z is set to 1, and every other field stays zero from the value initialisation.
  static TDeviceVertex ScreenVertexAt(float x, float y) {
    TDeviceVertex v{};
    v.x = x;
    v.y = y;
    v.z = 1.0f;
    return v;
  }

  WorkingFolder folder;
  TSoftDevice device;
};

// Before any Open, the default states, ambient level and texts are already in place. Each call
// that needs a back buffer answers 0 or null.
TEST_F(SoftDeviceTest, BuiltClosedWithItsStatesReset) {
  EXPECT_NE(device.IsStateOn(kStateTransform), 0u);
  EXPECT_EQ(device.IsStateOn(kStateLowQuality), 0u);
  EXPECT_EQ(device.renderStates, 0x1u | 0x2u | 0x8u | 0x80u);
  EXPECT_FLOAT_EQ(device.ambient.x, 0.1f);
  EXPECT_FLOAT_EQ(device.ambient.y, 0.1f);
  EXPECT_FLOAT_EQ(device.ambient.z, 0.1f);
  EXPECT_STREQ(device.name.GetText(), "8-bit Software Device (Orvid)");
  EXPECT_STREQ(device.statusText.GetText(), "This device is functioning properly.");
  EXPECT_EQ(device.displayModes, nullptr);
  EXPECT_NE(device.textureManager, nullptr);
  EXPECT_EQ(device.backBuffer, nullptr);
  EXPECT_EQ(device.lightList, nullptr);
  // Closed: no lock, no clear, no frame.
  EXPECT_EQ(device.Lock(2), nullptr);
  EXPECT_EQ(device.Clear(3), 0);
  EXPECT_EQ(device.Frame(0), 0);
  EXPECT_EQ(device.BindMesh(nullptr), nullptr);
  EXPECT_EQ(device.UnbindMesh(nullptr), 0);
}

// Each single bit from 0x1 to 0x80, and 0x1000, answers 1. The mixed values 0x3 and 0x5 and the
// bit 0x100 answer 0. Whatever the answer, setting from an empty mask leaves exactly c.state in
// renderStates, and clearing brings it back to 0.
TEST_F(SoftDeviceTest, RenderStatesAreRecordedAndAnswered) {
  struct Case {
    std::uint32_t state;
    int answer;
  };
  const Case cases[] = {{0x1, 1},  {0x2, 1},  {0x4, 1}, {0x8, 1}, {0x10, 1},  {0x20, 1},
                        {0x40, 1}, {0x80, 1}, {0x3, 0}, {0x5, 0}, {0x100, 0}, {0x1000, 1}};
  for (const Case& c : cases) {
    device.renderStates = 0;
    EXPECT_EQ(device.SetRenderState(c.state, 1), c.answer) << c.state;
    EXPECT_EQ(device.renderStates, c.state) << c.state;
    EXPECT_EQ(device.SetRenderState(c.state, 0), c.answer) << c.state;
    EXPECT_EQ(device.renderStates, 0u) << c.state;
  }
  // Besides the mask, the transform and low-quality states are mirrored both ways into flags held
  // by the transform and raster sub-objects.
  device.SetRenderState(kStateTransform, 0);
  EXPECT_FALSE(device.transform.transform);
  device.SetRenderState(kStateTransform, 1);
  EXPECT_TRUE(device.transform.transform);
  device.SetRenderState(kStateLowQuality, 1);
  EXPECT_TRUE(device.rasterState.lowQuality);
  device.SetRenderState(kStateLowQuality, 0);
  EXPECT_FALSE(device.rasterState.lowQuality);
}

// Open attaches a one-byte-per-pixel back buffer of the asked size and sets the display mode. It
// also readies the raster state with a depth buffer and builds the palette tables.
TEST_F(SoftDeviceTest, OpenAttachesTheBackBufferAndTakesTheSharedPalette) {
  OpenDevice();
  EXPECT_EQ(device.backBuffer->Width(), kScreenWidth);
  EXPECT_EQ(device.backBuffer->Height(), kScreenHeight);
  EXPECT_EQ(device.backBuffer->BytesPerPixel(), 1);
  EXPECT_TRUE(plat::IsDisplayModeSet());
  EXPECT_TRUE(device.rasterState.ready);
  EXPECT_EQ(device.rasterState.width, kScreenWidth);
  EXPECT_NE(device.rasterState.depthBuffer, nullptr);
  EXPECT_TRUE(device.paletteTables.IsBuilt());
  // The viewport is stored as x, y, width and height. After a default Open both copies cover the
  // whole 160 by 120 screen.
  const int expected[4] = {0, 0, kScreenWidth, kScreenHeight};
  EXPECT_TRUE(std::equal(device.viewport, device.viewport + 4, expected));
  EXPECT_TRUE(std::equal(device.transform.viewport, device.transform.viewport + 4, expected));
  // The hardware palette is the game's.
  std::uint8_t shown[768];
  plat::GetDisplayPalette(shown);
  RgbPalette grey = GreyPalette();
  EXPECT_TRUE(std::equal(shown, shown + 768, grey.begin()));
  // The default material is the one in use once the raster state is ready.
  EXPECT_EQ(device.currentMaterial, SoftDefaultMaterial());

  // Close drops the back buffer and the display mode, so Lock fails again. Reopening at 64 by 32
  // shows the device can be opened anew at another size.
  device.Close();
  EXPECT_EQ(device.backBuffer, nullptr);
  EXPECT_FALSE(plat::IsDisplayModeSet());
  EXPECT_EQ(device.Lock(2), nullptr);
  OpenDevice(64, 32);
  EXPECT_EQ(device.backBuffer->Width(), 64);
}

// Switching 0x4 or 0x8 on or off must leave the caller's material in place, on the device and in
// the raster state alike. A null SetMaterial afterwards puts the default material back.
TEST_F(SoftDeviceTest, SwitchingStates4And8KeepsTheMaterial) {
  OpenDevice();
  TMaterial material;
  material.color = TVector3(1.0f, 0.0f, 0.0f);
  device.SetMaterial(&material);
  ASSERT_EQ(device.currentMaterial, &material);
  for (std::uint32_t state : {0x4u, 0x8u}) {
    for (int on : {1, 0}) {
      EXPECT_EQ(device.SetRenderState(state, on), 1);
      EXPECT_EQ(device.currentMaterial, &material);
      EXPECT_EQ(device.rasterState.material, &material);
    }
  }
  device.SetMaterial(nullptr);
  EXPECT_EQ(device.currentMaterial, SoftDefaultMaterial());
}

// The game frees its materials after closing the device; the next Open must
// not re-apply one (ASan reports the use of freed memory otherwise).
TEST_F(SoftDeviceTest, CloseForgetsTheCurrentMaterial) {
  OpenDevice();
  auto* material = new TMaterial;
  material->color = TVector3(1.0f, 0.0f, 0.0f);
  device.SetMaterial(material);
  // Frame(0) and Frame(2) run a full frame start and end with the caller's material applied,
  // before Close is tested.
  ASSERT_EQ(device.Frame(0), 1);
  device.SetMaterial(material);
  ASSERT_EQ(device.Frame(2), 1);
  ASSERT_EQ(device.currentMaterial, material);
  // After Close both the device and the raster state point at the default material. The reopen,
  // state change and Frame(2) that follow the delete therefore meet only the default material.
  device.Close();
  EXPECT_EQ(device.currentMaterial, SoftDefaultMaterial());
  EXPECT_EQ(device.rasterState.material, SoftDefaultMaterial());
  delete material;
  OpenDevice();
  EXPECT_EQ(device.currentMaterial, SoftDefaultMaterial());
  EXPECT_EQ(device.SetRenderState(0x4, 1), 1);
  EXPECT_EQ(device.Frame(2), 1);
}

// A frame cut short by Close leaves no queued polygon with its material.
TEST_F(SoftDeviceTest, CloseEmptiesTheTranslucentQueue) {
  OpenDevice();
  auto* glass = new TMaterial;
  // A blendSrc of 2 makes the material translucent, as the assert below shows, and the square then
  // goes into the translucent queue instead of being left for no one.
  glass->blendSrc = 2;
  glass->flags |= kMaterialTwoSided;
  device.SetMaterial(glass);
  ASSERT_TRUE(device.rasterState.translucent);
  device.SetRenderState(kStateTransform, 0);
  std::vector<TDeviceVertex> square = {ScreenVertexAt(10, 10), ScreenVertexAt(10, 40), ScreenVertexAt(40, 40),
                                       ScreenVertexAt(40, 10)};
  // Drawn with the transform off, so the four ScreenVertexAt points are taken as screen positions.
  device.DrawPolygon(square.data(), 4);
  ASSERT_EQ(device.translucentQueue.Count(), 1);
  device.Close();
  EXPECT_EQ(device.translucentQueue.Count(), 0);
  delete glass;
  OpenDevice();
  EXPECT_EQ(device.Frame(2), 1);
}

// Lock(2) and Lock(0) hand back the back buffer itself. While any lock is held, a second Lock
// answers null whatever its flags. Unlock clears lockFlags.
TEST_F(SoftDeviceTest, OneLockAtATime) {
  OpenDevice();
  EXPECT_EQ(device.Lock(2), device.backBuffer);
  EXPECT_EQ(device.Lock(2), nullptr);
  EXPECT_EQ(device.Lock(1), nullptr);
  device.Unlock();
  EXPECT_EQ(device.lockFlags, 0u);
  // A lock with no flags is a lock too.
  EXPECT_EQ(device.Lock(0), device.backBuffer);
  EXPECT_EQ(device.Lock(0), nullptr);
  device.Unlock();

  // Lock(3) gives a separate image of the visible surface at the screen's size. It is kept in
  // lockedVisible until Unlock.
  TKitImage* visible = device.Lock(3);
  ASSERT_NE(visible, nullptr);
  EXPECT_NE(visible, device.backBuffer);
  EXPECT_EQ(visible, device.lockedVisible);
  EXPECT_EQ(visible->Width(), kScreenWidth);
  EXPECT_EQ(visible->Height(), kScreenHeight);
  EXPECT_EQ(visible->BytesPerPixel(), 1);
  // The display's front buffer is the locked memory.
  EXPECT_FALSE(plat::LockFrontBuffer());
  device.Unlock();
  EXPECT_EQ(device.lockedVisible, nullptr);
  // Once Unlock has released the visible lock, the platform front buffer can be locked again, and
  // it is unlocked straight away.
  plat::PixelBuffer front = plat::LockFrontBuffer();
  EXPECT_TRUE(front);
  plat::UnlockFrontBuffer();
}

// Clear(1) fills only the viewport with the clear colour's index. With the viewport at 10,20 and
// size 100 by 50, the painted area runs over x 10 to 109 and y 20 to 69. That is 5000 bytes, and
// the other 14200 keep 0xAA.
TEST_F(SoftDeviceTest, ClearFillsExactlyTheViewport) {
  OpenDevice();
  FillBack(0xAA);
  const TVector3 white(1.0f, 1.0f, 1.0f);
  device.SetClearColour(&white);
  // Full white matches the last grey entry, 255.
  EXPECT_EQ(device.clearColourIndex, 255);
  device.SetViewport(10, 20, 100, 50);
  EXPECT_EQ(device.Clear(1), 1);
  EXPECT_EQ(CountBytes(255), 100 * 50);
  EXPECT_EQ(CountBytes(0xAA), kScreenWidth * kScreenHeight - 100 * 50);
  EXPECT_EQ(*device.backBuffer->PixelAt(10, 20), 255);
  EXPECT_EQ(*device.backBuffer->PixelAt(109, 69), 255);
  EXPECT_EQ(*device.backBuffer->PixelAt(9, 20), 0xAA);
  EXPECT_EQ(*device.backBuffer->PixelAt(110, 69), 0xAA);
  EXPECT_EQ(*device.backBuffer->PixelAt(10, 70), 0xAA);

  // Depth only with bit 1.
  std::fill(device.rasterState.depthBuffer, device.rasterState.depthBuffer + kScreenWidth * kScreenHeight, 0x1234);
  // Clear(2) zeroes the depth values inside the same viewport, keeps 0x1234 outside it and leaves
  // the colour bytes as they were.
  EXPECT_EQ(device.Clear(2), 1);
  EXPECT_EQ(device.rasterState.DepthAt(10, 20), 0);
  EXPECT_EQ(device.rasterState.DepthAt(109, 69), 0);
  EXPECT_EQ(device.rasterState.DepthAt(110, 69), 0x1234);
  EXPECT_EQ(device.rasterState.DepthAt(9, 20), 0x1234);
  EXPECT_EQ(CountBytes(255), 100 * 50) << "bit 1 alone leaves the colours";
}

// A negative origin or an oversized viewport is cut to the buffer. With -20,-10 and twice the
// screen size, all 19200 bytes become 0. A viewport starting right of the buffer still answers 1.
TEST_F(SoftDeviceTest, ClearStaysInsideTheBufferWhateverTheViewport) {
  OpenDevice();
  FillBack(0xAA);
  const TVector3 black(0.0f, 0.0f, 0.0f);
  device.SetClearColour(&black);
  device.SetViewport(-20, -10, kScreenWidth * 2, kScreenHeight * 2);
  EXPECT_EQ(device.Clear(3), 1);
  EXPECT_EQ(CountBytes(0), kScreenWidth * kScreenHeight);
  device.SetViewport(kScreenWidth + 5, 0, 50, 50);
  EXPECT_EQ(device.Clear(3), 1);

  // Bounds beyond the range of int are cut at the buffer, not wrapped.
  FillBack(0xAA);
  // Here the far edge 10 plus INT_MAX cannot be held in an int. The expected result is the
  // rectangle from 10,20 to the buffer's corner: (160 - 10) * (120 - 20) = 15000 bytes set to 0,
  // with the last depth value cleared too.
  device.SetViewport(10, 20, INT_MAX, INT_MAX);
  EXPECT_EQ(device.Clear(3), 1);
  EXPECT_EQ(CountBytes(0), (kScreenWidth - 10) * (kScreenHeight - 20));
  EXPECT_EQ(device.rasterState.DepthAt(kScreenWidth - 1, kScreenHeight - 1), 0);
  FillBack(0xAA);
  // An origin near INT_MAX lies wholly outside the buffer, so all 19200 bytes keep 0xAA.
  device.SetViewport(INT_MAX - 5, INT_MAX - 5, 100, 100);
  EXPECT_EQ(device.Clear(3), 1);
  EXPECT_EQ(CountBytes(0xAA), kScreenWidth * kScreenHeight);
}

// Colours map to the nearest grey entry, so 0.5 gives 127. Components above 1 give 255 and
// components below 0 give 0.
TEST_F(SoftDeviceTest, ClearColourIsTheNearestPaletteEntry) {
  OpenDevice();
  struct Case {
    TVector3 colour;
    int index;
  };
  const Case cases[] = {{{1.0f, 1.0f, 1.0f}, 255},
                        {{0.0f, 0.0f, 0.0f}, 0},
                        {{0.5f, 0.5f, 0.5f}, 127},
                        {{2.0f, 3.0f, 9.0f}, 255},
                        {{-1.0f, -1.0f, -1.0f}, 0}};
  for (const Case& c : cases) {
    device.SetClearColour(&c.colour);
    EXPECT_EQ(device.clearColourIndex, c.index) << c.colour.x;
  }
}

// Phases outside 0 to 2, such as 3 and -1, answer 0 and leave the back buffer untouched.
TEST_F(SoftDeviceTest, FramePhases) {
  OpenDevice();
  FillBack(7);
  EXPECT_EQ(device.Frame(3), 0);
  EXPECT_EQ(device.Frame(-1), 0);
  EXPECT_EQ(CountBytes(7), kScreenWidth * kScreenHeight);

  EXPECT_EQ(device.Frame(0), 1);
  FillBack(9);
  *device.backBuffer->PixelAt(3, 4) = 200;
  // Phases 1 and 2 answer 1, and after phase 2 the back buffer is on the visible surface. The byte
  // at row 4, column 3 is read at 4 * pitch + 3.
  EXPECT_EQ(device.Frame(1), 1);
  EXPECT_EQ(device.Frame(2), 1);
  // The finished frame is on the visible surface.
  plat::PixelBuffer front = plat::LockFrontBuffer();
  ASSERT_TRUE(front);
  EXPECT_EQ(front.pixels[4 * front.pitch + 3], 200);
  EXPECT_EQ(front.pixels[0], 9);
  plat::UnlockFrontBuffer();
}

// With a null window OpenWindowed answers 0, and afterwards the changes to 0x10, the transform
// state and ambient are all back to their built values, with no back buffer attached.
TEST_F(SoftDeviceTest, OpenWindowedFailsAndResetsTheStates) {
  device.SetRenderState(0x10, 1);
  device.SetRenderState(kStateTransform, 0);
  device.ambient = TVector3(1.0f, 1.0f, 1.0f);
  EXPECT_EQ(device.OpenWindowed(nullptr), 0);
  EXPECT_EQ(device.IsStateOn(0x10), 0u);
  EXPECT_NE(device.IsStateOn(kStateTransform), 0u);
  EXPECT_FLOAT_EQ(device.ambient.x, 0.1f);
  EXPECT_EQ(device.backBuffer, nullptr);
}

// The light list is linked through each light's deviceLink, so the light added last comes first.
// Adding null leaves the head unchanged.
TEST_F(SoftDeviceTest, LightsAreListedNewestFirstInTheWorldMatrixSpace) {
  OpenDevice();
  TPointLight near;
  TPointLight far;
  near.worldMatrix = TranslationMatrix(15.0f, 2.0f, 0.0f);
  far.worldMatrix = TranslationMatrix(-5.0f, 0.0f, 30.0f);
  const TMatrix4 world = TranslationMatrix(10.0f, 0.0f, 0.0f);
  device.SetWorldMatrix(&world);
  device.AddLight(&near);
  device.AddLight(&far);
  device.AddLight(nullptr);
  EXPECT_EQ(device.lightList, &far);
  EXPECT_EQ(far.deviceLink, &near);
  EXPECT_EQ(near.deviceLink, nullptr);
  // Each light's view translation is its world position less the device's world translation of 10
  // in x. That gives 15 - 10 = 5 for near and -5 - 10 = -15 for far, with y and z unchanged.
  EXPECT_FLOAT_EQ(near.viewMatrix[3].x, 5.0f);
  EXPECT_FLOAT_EQ(near.viewMatrix[3].y, 2.0f);
  EXPECT_FLOAT_EQ(far.viewMatrix[3].x, -15.0f);
  EXPECT_FLOAT_EQ(far.viewMatrix[3].z, 30.0f);
  device.ClearLights();
  EXPECT_EQ(device.lightList, nullptr);
}

// With identity view and world matrices on a 640 by 480 screen, a point straight ahead lands at
// the centre, 320,240, and keeps its z of 50.
TEST_F(SoftDeviceTest, ProjectPointUsesTheTransformEngine) {
  OpenDevice(640, 480);
  const TMatrix4 identity = IdentityMatrix();
  device.SetViewMatrix(&identity);
  device.SetWorldMatrix(&identity);
  device.SetPerspective(1.0f, 1.0f, 1.0f, 1200.0f);
  const TVector3 ahead(0.0f, 0.0f, 50.0f);
  TVector3 out;
  device.ProjectPoint(&out, &ahead);
  EXPECT_FLOAT_EQ(out.x, 320.0f);
  EXPECT_FLOAT_EQ(out.y, 240.0f);
  EXPECT_FLOAT_EQ(out.z, 50.0f);
}

// The transform is off, so the vertices are screen positions, and the white material on the grey
// palette shows as 255. The clear sets every pixel to 0 first, so any 255 is drawn.
TEST_F(SoftDeviceTest, TriangleListDrawsEachTriangleOnItsOwn) {
  OpenDevice();
  const TVector3 black(0.0f, 0.0f, 0.0f);
  device.SetClearColour(&black);
  device.Frame(0);
  device.Clear(3);
  device.SetRenderState(kStateTransform, 0);
  TMaterial material;
  material.shadeColor = 0;
  material.flags = kMaterialTwoSided;
  material.color = TVector3(1.0f, 1.0f, 1.0f);
  device.SetMaterial(&material);
  // Two small triangles far apart, and a stray seventh vertex.
  TDeviceVertex list[7] = {ScreenVertexAt(10, 10),  ScreenVertexAt(30, 10),  ScreenVertexAt(10, 30),
                           ScreenVertexAt(130, 90), ScreenVertexAt(150, 90), ScreenVertexAt(130, 110),
                           ScreenVertexAt(0, 119)};
  // The first six vertices make two triangles. The seventh, not enough for a third, leaves pixel
  // 2,115 near it at 0.
  device.DrawTriangleList(list, 7);
  EXPECT_EQ(*device.backBuffer->PixelAt(14, 14), 255);
  EXPECT_EQ(*device.backBuffer->PixelAt(134, 94), 255);
  // Drawn as one polygon, the space between them would be filled.
  EXPECT_EQ(*device.backBuffer->PixelAt(80, 60), 0);
  EXPECT_EQ(*device.backBuffer->PixelAt(60, 20), 0);
  EXPECT_EQ(*device.backBuffer->PixelAt(2, 115), 0);
  device.Frame(2);
}

// With low quality on, DrawPolygon leaves rows such as 11 unfilled. Frame(2) fills them from the
// drawn rows, so rows 10 to 14 at x 30 are all lit while row 9 above the quad stays 0.
TEST_F(SoftDeviceTest, LowQualityRowsAreDoubledAtTheEndOfTheFrame) {
  OpenDevice();
  const TVector3 black(0.0f, 0.0f, 0.0f);
  device.SetClearColour(&black);
  device.Frame(0);
  device.Clear(3);
  device.SetRenderState(kStateTransform, 0);
  device.SetRenderState(kStateLowQuality, 1);
  TMaterial material;
  material.shadeColor = 0;
  material.flags = kMaterialTwoSided;
  material.color = TVector3(1.0f, 1.0f, 1.0f);
  device.SetMaterial(&material);
  TDeviceVertex quad[4] = {ScreenVertexAt(20, 10), ScreenVertexAt(60, 10), ScreenVertexAt(60, 15),
                           ScreenVertexAt(20, 15)};
  device.DrawPolygon(quad, 4);
  EXPECT_EQ(*device.backBuffer->PixelAt(30, 10), 255);
  EXPECT_EQ(*device.backBuffer->PixelAt(30, 11), 0) << "odd rows wait for the end of the frame";
  device.Frame(2);
  for (int y = 10; y < 15; ++y) EXPECT_EQ(*device.backBuffer->PixelAt(30, y), 255) << y;
  EXPECT_EQ(*device.backBuffer->PixelAt(30, 9), 0);
}

}  // namespace
