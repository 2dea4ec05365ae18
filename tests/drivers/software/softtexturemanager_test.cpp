/*
 * Checks the software driver's texture manager against a recording device and a test palette: each
 * texture is converted to one-byte palette indices, squared, and given a handle in the manager's
 * list. Release, update and release-all are checked against that list. The replaced global new and
 * delete count live blocks, so the last test can show that destroying the manager frees its listed
 * handles. The fixture installs the palette source before each test and removes it after, because
 * the manager reads the palette only through that source.
 */
#include "drivers/software/softtexturemanager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/recordingdevice.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kitpalette.h"

// Blocks allocated with new and not yet deleted, program-wide: the test of
// the manager's destructor watches its handles go.
namespace {
// Changed only by the replacement operators below, so it counts every block from plain, array and
// sized forms alike.
std::atomic<long> liveBlocks{0};
long LiveBlocks() { return liveBlocks.load(); }
}  // namespace

void* operator new(std::size_t size) {
  // A zero-byte request still mallocs one byte, so each new returns a distinct non-null pointer
  // and counts one block.
  void* p = std::malloc(size == 0 ? 1 : size);
  if (!p) throw std::bad_alloc();
  ++liveBlocks;
  return p;
}
// The array and sized forms forward to the plain ones so each block is counted once up and once
// down.
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept {
  // Deleting null must not lower the count, since no block was counted for it.
  if (!p) return;
  --liveBlocks;
  std::free(p);
}
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// A shared palette of greys, except entry 7 pure red and entry 9 pure blue.
const std::uint8_t* TestPalette() {
  // 256 entries of three bytes (R, G, B), built once and kept for the whole run.
  static std::uint8_t palette[768];
  static bool made = false;
  if (!made) {
    // Entry i is the grey (i, i, i), so a grey of 128 maps to index 128 and black to 0.
    for (int i = 0; i < 256; ++i)
      palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<std::uint8_t>(i);
    const std::uint8_t red[3] = {255, 0, 0};
    const std::uint8_t blue[3] = {0, 0, 255};
    for (int c = 0; c < 3; ++c) {
      palette[7 * 3 + c] = red[c];
      palette[9 * 3 + c] = blue[c];
    }
    made = true;
  }
  return palette;
}

// Members are built in declaration order: device and paletteRetaken exist before manager, whose
// constructor takes both.
struct SoftTextureManagerTest : ::testing::Test {
  TRecordingDevice device;
  int paletteRetaken = 0;
  // The callback counts how often the manager asks for the palette again; ReleaseAll is expected
  // to call it once.
  TSoftTextureManager manager{&device, [this] { ++paletteRetaken; }};

  void SetUp() override {
    device.textureManager = &manager;
    // Nearest remap means each colour takes the closest palette entry, which is why pure red lands
    // on 7 and pure blue on 9.
    plat::SetKitPaletteSource({TestPalette, [] { return plat::kRemapNearest; }});
  }
  void TearDown() override {
    device.textureManager = nullptr;
    // Cleared so no other test sees this palette.
    plat::SetKitPaletteSource({});
  }

  // A 24-bit texture (bytes B, G, R), every pixel of one colour.
  static void Fill24(TTexture& texture, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = texture.Pixels();
    // PixelCount includes any mip levels, so a mipped 4 x 4 texture is filled over 16 + 4 + 1 = 21
    // pixels.
    for (int i = 0; i < texture.PixelCount(); ++i) {
      p[i * 3] = b;
      p[i * 3 + 1] = g;
      p[i * 3 + 2] = r;
    }
  }

  static TSoftTextureData* DataOf(const TTextureHandle* handle) {
    // The manager keeps its per-texture record behind the handle's untyped driverData.
    return static_cast<TSoftTextureData*>(handle->driverData);
  }
};

TEST_F(SoftTextureManagerTest, PixelTypeIsTheSharedPaletteForEveryKitType) {
  // A null texture gives type 0 rather than the shared palette type.
  EXPECT_EQ(manager.GetPixelType(nullptr), 0);
  for (int type : {8, 9, 10, 11, 14, 15, 16, 17, 24, 32}) {
    TTexture texture("t", 4, 4, type, 0);
    EXPECT_EQ(manager.GetPixelType(&texture), plat::kPixelShared11) << type;
  }
  // An image without pixels has no type the device could take.
  TTexture empty("empty", 0, 0, 24, 0);
  EXPECT_EQ(empty.PixelType(), 0);
  EXPECT_EQ(manager.GetPixelType(&empty), 0);
}

TEST_F(SoftTextureManagerTest, AvailableMemoryIsFixed) {
  // The figure is a constant: creating a texture does not lower it.
  EXPECT_EQ(manager.GetAvailableMemory(), 134217728u);
  TTexture texture("t", 16, 16, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  EXPECT_EQ(manager.GetAvailableMemory(), 134217728u);
}

TEST_F(SoftTextureManagerTest, CreateConvertsToTheSharedPaletteAndSquares) {
  TTexture texture("wide", 8, 8, 24, 0);
  // The image underneath is made 64 x 32 behind the texture's back.
  ASSERT_TRUE(texture.Create(64, 32, plat::kPixelBgr24));
  // Pure red everywhere, so every converted index must be 7.
  Fill24(texture, 255, 0, 0);
  EXPECT_EQ(manager.CreateTexture(nullptr), 0);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  // Squared to the larger side: 64 x 32 becomes 64 x 64.
  EXPECT_EQ(texture.Width(), 64);
  EXPECT_EQ(texture.Height(), 64);
  EXPECT_EQ(texture.PixelType(), plat::kPixelShared11);
  // All 64 * 64 = 4096 pixels, including the rows added by squaring, must hold the red index.
  for (int i = 0; i < 64 * 64; ++i) ASSERT_EQ(texture.Pixels()[i], 7) << i;

  TTextureHandle* handle = texture.deviceHandle;
  ASSERT_NE(handle, nullptr);
  EXPECT_TRUE(manager.Contains(handle));
  EXPECT_EQ(manager.count, 1);
  EXPECT_EQ(handle->texture, &texture);
  EXPECT_EQ(handle->width, 64);
  EXPECT_EQ(handle->height, 64);
  EXPECT_EQ(handle->pixelType, plat::kPixelShared11);
  // The driver data points straight at the texture's own pixels, and owned is expected to be zero:
  // no separate copy is made.
  EXPECT_EQ(DataOf(handle)->texels, texture.Pixels());
  EXPECT_EQ(DataOf(handle)->owned, 0u);
}

TEST_F(SoftTextureManagerTest, PaletteIndicesFollowTheColours) {
  TTexture texture("mixed", 2, 2, 24, 0);
  std::uint8_t* p = texture.Pixels();
  // Bytes in B, G, R order: pure red, pure blue, mid grey and black, expected to become 7, 9, 128
  // and 0.
  const std::uint8_t bgr[4][3] = {{0, 0, 255}, {255, 0, 0}, {128, 128, 128}, {0, 0, 0}};
  for (int i = 0; i < 4; ++i)
    for (int c = 0; c < 3; ++c) p[i * 3 + c] = bgr[i][c];
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  EXPECT_EQ(texture.Pixels()[0], 7);
  EXPECT_EQ(texture.Pixels()[1], 9);
  EXPECT_EQ(texture.Pixels()[2], 128);
  EXPECT_EQ(texture.Pixels()[3], 0);
}

TEST_F(SoftTextureManagerTest, MipLevelsAreConvertedToo) {
  TTexture texture("mipped", 4, 4, 24, kTextureMipmaps);
  Fill24(texture, 0, 0, 255);
  // 16 + 4 + 1 = 21 pixels across the three levels; conversion to one byte each keeps the count.
  ASSERT_EQ(texture.PixelCount(), 21);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  EXPECT_EQ(texture.PixelCount(), 21);
  for (int i = 0; i < 21; ++i) ASSERT_EQ(texture.Pixels()[i], 9) << i;
}

TEST_F(SoftTextureManagerTest, NoSharedPaletteNoTexture) {
  // With no palette source installed, creation fails and leaves the texture and the list
  // untouched.
  plat::SetKitPaletteSource({});
  TTexture texture("t", 8, 8, 24, 0);
  EXPECT_EQ(manager.CreateTexture(&texture), 0);
  EXPECT_EQ(texture.deviceHandle, nullptr);
  EXPECT_EQ(manager.count, 0);
}

TEST_F(SoftTextureManagerTest, CreatingTwiceListsTwoHandles) {
  TTexture texture("t", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  TTextureHandle* first = texture.deviceHandle;
  // A second create does not replace the first handle; both stay listed and the texture keeps only
  // the newest.
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  TTextureHandle* second = texture.deviceHandle;
  EXPECT_NE(first, second);
  EXPECT_EQ(manager.count, 2);
  EXPECT_EQ(manager.first, second);  // the newest at the head
  EXPECT_TRUE(manager.Contains(first));

  // Releasing drops the newest; the first stays listed until ReleaseAll.
  EXPECT_EQ(manager.ReleaseTexture(&texture), 1);
  EXPECT_EQ(texture.deviceHandle, nullptr);
  EXPECT_EQ(manager.count, 1);
  EXPECT_TRUE(manager.Contains(first));
  // The texture's handle field is now null, so a second release has nothing to find.
  EXPECT_EQ(manager.ReleaseTexture(&texture), 0);
}

TEST_F(SoftTextureManagerTest, ReleaseClearsTheTexturesHandle) {
  TTexture never("never", 8, 8, 24, 0);
  EXPECT_EQ(manager.ReleaseTexture(&never), 0);
  EXPECT_EQ(manager.ReleaseTexture(nullptr), 0);

  TTexture texture("t", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  EXPECT_EQ(manager.ReleaseTexture(&texture), 1);
  // The handle is gone, and so is the texture's pointer to it.
  EXPECT_EQ(texture.deviceHandle, nullptr);
  EXPECT_EQ(manager.count, 0);
  EXPECT_EQ(manager.ReleaseTexture(&texture), 0);
  // Update also goes by the texture's handle field, so it fails once that is cleared.
  EXPECT_EQ(manager.UpdateTexture(&texture), 0);
  // It can be created again.
  EXPECT_EQ(manager.CreateTexture(&texture), 1);
  EXPECT_EQ(manager.UpdateTexture(&texture), 1);
}

TEST_F(SoftTextureManagerTest, UpdateTakesThePixelAddressAgain) {
  TTexture texture("t", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&texture), 1);
  // A repaint that gives the image a new buffer of the same size and type.
  std::vector<std::uint8_t> repainted(64, 9);
  ASSERT_TRUE(texture.SetPixelBuffer(std::move(repainted), 64));
  EXPECT_EQ(manager.UpdateTexture(&texture), 1);
  // The handle's texel pointer follows the new buffer, not the freed one.
  EXPECT_EQ(DataOf(texture.deviceHandle)->texels, texture.Pixels());
  EXPECT_EQ(texture.Pixels()[0], 9);
}

TEST_F(SoftTextureManagerTest, UpdateRefusals) {
  EXPECT_EQ(manager.UpdateTexture(nullptr), 0);
  TTexture never("never", 8, 8, 24, 0);
  EXPECT_EQ(manager.UpdateTexture(&never), 0);

  TTexture resized("resized", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&resized), 1);
  ASSERT_TRUE(resized.Create(16, 16, plat::kPixelShared11));
  // A size different from the handle's makes update refuse.
  EXPECT_EQ(manager.UpdateTexture(&resized), 0);

  TTexture retyped("retyped", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&retyped), 1);
  ASSERT_TRUE(retyped.Convert(plat::kPixelBgr24));
  // So does a pixel type other than the shared palette type.
  EXPECT_EQ(manager.UpdateTexture(&retyped), 0);

  // A texture whose handle field names another texture's handle.
  TTexture other("other", 8, 8, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&other), 1);
  TTexture impostor("impostor", 8, 8, 11, 0);
  // The borrowed handle's texture field still names other, and both calls are expected to refuse
  // it.
  impostor.deviceHandle = other.deviceHandle;
  EXPECT_EQ(manager.UpdateTexture(&impostor), 0);
  EXPECT_EQ(manager.ReleaseTexture(&impostor), 0);
  // The refused release leaves the other texture's handle listed.
  EXPECT_TRUE(manager.Contains(other.deviceHandle));
}

TEST_F(SoftTextureManagerTest, ReleaseAllDropsEveryHandleAndRetakesThePalette) {
  TTexture a("a", 8, 8, 24, 0);
  TTexture b("b", 16, 16, 24, 0);
  ASSERT_EQ(manager.CreateTexture(&a), 1);
  ASSERT_EQ(manager.CreateTexture(&b), 1);
  // Three handles in all; b's first handle is listed but no longer held by b.
  ASSERT_EQ(manager.CreateTexture(&b), 1);
  EXPECT_EQ(manager.ReleaseAll(), 1);
  EXPECT_EQ(manager.count, 0);
  EXPECT_EQ(manager.first, nullptr);
  EXPECT_EQ(paletteRetaken, 1);
  // a and b still hold stale handle pointers, and the manager refuses them since they are no
  // longer listed.
  EXPECT_EQ(manager.UpdateTexture(&a), 0);
  EXPECT_EQ(manager.ReleaseTexture(&b), 0);
  // New textures after the release are independent of the stale fields.
  ASSERT_EQ(manager.CreateTexture(&a), 1);
  EXPECT_EQ(manager.UpdateTexture(&a), 1);
  EXPECT_EQ(manager.UpdateTexture(&b), 0);
}

TEST_F(SoftTextureManagerTest, DestroyingTheManagerFreesListedHandles) {
  // Already of pixel type 11 and square, so creating its handles converts
  // nothing and allocates only the handles and their driver data.
  TTexture texture("t", 8, 8, plat::kPixelShared11, 0);
  // Taken after the texture exists, so only blocks made by the local manager are counted.
  const long before = LiveBlocks();
  long whileListed = 0;
  {
    // No palette callback; the destructor path needs none.
    TSoftTextureManager local(&device, nullptr);
    ASSERT_EQ(local.CreateTexture(&texture), 1);
    ASSERT_EQ(local.CreateTexture(&texture), 1);
    ASSERT_EQ(local.count, 2);
    whileListed = LiveBlocks();
  }
  const long after = LiveBlocks();
  // Four blocks: one handle and one driver-data record for each create.
  EXPECT_EQ(whileListed - before, 4);  // two handles, two driver-data records
  // The count falls back to where it started once the manager is gone.
  EXPECT_EQ(after, before);
}

}  // namespace
