// Textures: fitting to a power-of-two square, mip levels byte for byte,
// uploading to a device's texture manager, and the texture list's rules.
#include "engine/texture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/enginefatal.h"
#include "engine/texturelist.h"
#include "common/temp_folder.h"
#include "recordingdevice.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Takes PixelBytes from the start of the pixels, which covers the mip levels as well, so one
// vector comparison checks every level.
Bytes PixelsOf(const TKitImage& image) { return Bytes(image.Pixels(), image.Pixels() + image.PixelBytes()); }

// A texture manager that answers as told and counts what it is asked.
class TFakeTextureManager : public TTextureManager {
 public:
  explicit TFakeTextureManager(TRenderDevice* device) : TTextureManager(device) {}
  // DeleteAll is called here, while this class's overrides are still in place.
  ~TFakeTextureManager() override { DeleteAll(); }

  uint32_t GetAvailableMemory() override { return 0; }
  int ReleaseAll() override { return 1; }
  // Upload asks this first; the test that sets 0 finds the texture neither converted nor created.
  int GetPixelType(TTexture*) override { return pixelType; }
  // Every call is counted, even failing ones. Only a success pushes a handle that ties the texture
  // to the device, and Upload tests later read that handle as deviceHandle.
  int CreateTexture(TTexture* texture) override {
    ++creates;
    if (!createResult) return 0;
    PushFront(new TTextureHandle(texture, device, nullptr));
    return 1;
  }
  int ReleaseTexture(TTexture*) override { return 0; }
  // The comma expression counts the call first, then answers with updateResult.
  int UpdateTexture(TTexture*) override { return ++updates, updateResult; }

  // Defaulting to Rgb565 is why Bgr24 textures come back from Upload as Rgb565.
  int pixelType = plat::kPixelRgb565;
  int createResult = 1;
  int updateResult = 1;
  int creates = 0;
  int updates = 0;
};

// The side is the largest power of two not above the larger side, capped at 256. So 300 x 200
// gives 256 and exponent 8, 3 x 5 gives 4 and exponent 2, and both 257 x 2 and 1000 x 1000 give
// 256.
TEST(TextureFit, SidesBecomeThePowerOfTwoSquareOfTheLargerSide) {
  const struct {
    int width, height, side, exponent;
  } cases[] = {{300, 200, 256, 8}, {100, 60, 64, 6}, {16, 16, 16, 4},  {1, 1, 1, 0},
               {3, 5, 4, 2},       {60, 100, 64, 6}, {257, 2, 256, 8}, {1000, 1000, 256, 8}};
  for (const auto& c : cases) {
    TTexture texture("blank", c.width, c.height, plat::kPixelBgr24, 0);
    EXPECT_EQ(texture.Width(), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(texture.Height(), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(texture.sizeExponent, c.exponent) << c.width << "x" << c.height;
    EXPECT_EQ(texture.PixelCount(), c.side * c.side);
  }
}

// Resizing through the image base still fits the texture: 100 x 60 becomes a 64-pixel square with
// exponent 6.
TEST(TextureFit, ResizingATextureFitsItInstead) {
  TTexture texture("blank", 16, 16, plat::kPixelBgr24, 0);
  TKitImage& image = texture;
  EXPECT_TRUE(image.Resize(100, 60));
  EXPECT_EQ(texture.Width(), 64);
  EXPECT_EQ(texture.Height(), 64);
  EXPECT_EQ(texture.sizeExponent, 6);
}

// Neither an empty image nor a 0 x 0 size gets pixels or mip levels, even when kTextureMipmaps is
// asked for.
TEST(TextureFit, AnEmptyImageGetsExponentNineAndNoMipmaps) {
  TKitImage empty;
  TTexture fromEmpty(empty, "empty", 0, kTextureMipmaps);
  EXPECT_EQ(fromEmpty.sizeExponent, TTexture::kEmptySizeExponent);
  EXPECT_EQ(fromEmpty.PixelCount(), 0);
  EXPECT_EQ(fromEmpty.Pixels(), nullptr);

  TTexture zeroSized("zero", 0, 0, plat::kPixelPalette8, kTextureMipmaps);
  EXPECT_EQ(zeroSized.sizeExponent, TTexture::kEmptySizeExponent);
  EXPECT_EQ(zeroSized.PixelCount(), 0);
}

// Each entry sums 4 to the power i for i from 0 to e; for e = 2 that is 1 + 4 + 16 = 21. Exponents
// outside 0 to 9 give 0.
TEST(TextureFit, MipmappedPixelCountsFollowTheTable) {
  const int expected[] = {1, 5, 21, 85, 341, 1365, 5461, 21845, 87381, 349525};
  for (int e = 0; e <= 9; ++e) EXPECT_EQ(MipmappedPixelCount(e), expected[e]) << e;
  EXPECT_EQ(MipmappedPixelCount(10), 0);
  EXPECT_EQ(MipmappedPixelCount(-1), 0);
}

TEST(TextureMipmaps, PaletteLevelsTakeTheNearestColourOfTheAverageFromLevelZero) {
  TTexture texture("pal", 4, 4, plat::kPixelPalette8, 0);
  std::uint8_t* pal = texture.Palette();
  // Every entry starts as the colour (50, 60, 70), so any index above 4 names that colour.
  for (int i = 0; i < 256; ++i) pal[3 * i] = 50, pal[3 * i + 1] = 60, pal[3 * i + 2] = 70;
  const std::uint8_t greys[5] = {0, 252, 124, 128, 63};
  // The first five entries become greys with equal channels, so an average can be matched against
  // one value.
  for (int i = 0; i < 5; ++i) std::memset(pal + 3 * i, greys[i], 3);
  const Bytes level0 = {0, 1, 1, 1,  //
                        0, 1, 1, 1,  //
                        0, 0, 4, 4,  //
                        0, 0, 4, 0};
  std::memcpy(texture.Pixels(), level0.data(), level0.size());
  texture.flags |= kTextureMipmaps;
  // Fitting again at the same size, now with the mipmap flag set, builds the levels after level 0.
  texture.FitPowerOfTwo(4, 4);

  // Level 1: (0,1,0,1) averages to 126, equally far from 124 (index 2) and
  // 128 (index 3), and the lower index wins; four 252s give index 1; four
  // 0s index 0; (4,4,4,0) averages to 47, nearest to the first entry of the
  // default colour, index 5. Level 2: 1701 >> 4 = 106, nearest 124.
  Bytes expected = level0;
  // Level 1 holds its blocks in row order, four indices, followed by the single level 2 index.
  // Level 2 sums all sixteen level 0 values: 756 + 756 + 126 + 63 = 1701.
  for (std::uint8_t b : {2, 1, 0, 5, 2}) expected.push_back(b);
  // That is 16 + 4 + 1 pixels.
  EXPECT_EQ(texture.PixelCount(), 21);
  EXPECT_EQ(texture.PixelType(), plat::kPixelPalette8);
  EXPECT_EQ(PixelsOf(texture), expected);
}

TEST(TextureMipmaps, TrueColourLevelsAverageEachByteOfLevelZero) {
  TTexture texture("bgra", 4, 4, plat::kPixelBgra32, 0);
  // Pixel (x, y) = (x, y * 10, x + y, 255 - x)
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      std::uint8_t* p = texture.PixelAt(x, y);
      // Each channel follows its own simple rule, so every level average can be worked by hand.
      p[0] = std::uint8_t(x), p[1] = std::uint8_t(y * 10), p[2] = std::uint8_t(x + y),
      p[3] = std::uint8_t(255 - x);
    }
  }
  const Bytes level0 = PixelsOf(texture);
  texture.flags |= kTextureMipmaps;
  texture.FitPowerOfTwo(4, 4);

  Bytes expected = level0;
  // Level 1, blocks of 2 x 2, each sum shifted right by 2: B 2 or 10, G 20
  // or 100, R 8bx + 8by + 4, A 1018 or 1010.
  const Bytes level1 = {0, 5, 1, 254, 2, 5, 3, 252, 0, 25, 3, 254, 2, 25, 5, 252};
  // Level 2: B 24 >> 4, G 240 >> 4, R 48 >> 4, A 4056 >> 4.
  const Bytes level2 = {1, 15, 3, 253};
  expected.insert(expected.end(), level1.begin(), level1.end());
  expected.insert(expected.end(), level2.begin(), level2.end());
  EXPECT_EQ(texture.PixelCount(), 21);
  EXPECT_EQ(PixelsOf(texture), expected);
}

TEST(TextureMipmaps, OtherTypesAreAveragedInThirtyTwoBitsAndConvertedBack) {
  TKitImage image(2, 2, plat::kPixelBgr24);
  const Bytes pixels = {0, 0, 0, 255, 255, 255, 10, 20, 30, 1, 2, 3};
  std::memcpy(image.Pixels(), pixels.data(), pixels.size());
  // The constructor copies the image, fits it and builds the levels from the mipmap flag.
  TTexture texture(image, "bgr", 0, kTextureMipmaps);
  Bytes expected = pixels;
  // The single level 1 pixel: B (0+255+10+1) >> 2 = 66, G 277 >> 2 = 69, R 288 >> 2 = 72, stored
  // back as Bgr24.
  for (std::uint8_t b : {66, 69, 72}) expected.push_back(b);
  EXPECT_EQ(texture.PixelType(), plat::kPixelBgr24);
  EXPECT_EQ(texture.PixelCount(), 5);
  EXPECT_EQ(PixelsOf(texture), expected);
}

TEST(TextureMipmaps, AFourByFourPaletteTextureGrowsToTwentyOnePixels) {
  TTexture texture("pal", 4, 4, plat::kPixelPalette8, kTextureMipmaps);
  // 16 + 4 + 1; Width still reports level 0.
  EXPECT_EQ(texture.PixelCount(), 21);
  EXPECT_EQ(texture.Width(), 4);
}

TEST(TextureMipmaps, FittingAgainRebuildsTheLevelsFromLevelZero) {
  TTexture texture("twice", 8, 8, plat::kPixelRgb565, kTextureMipmaps);
  const Bytes first = PixelsOf(texture);
  // Fitting a mipmapped texture again gives 64 + 16 + 4 + 1 = 85, not a larger count. The levels
  // are rebuilt from level 0, so the bytes match.
  texture.FitPowerOfTwo(8, 8);
  EXPECT_EQ(texture.PixelCount(), 85);
  EXPECT_EQ(PixelsOf(texture), first);
}

TEST(TextureCopy, CopiesPixelsPaletteAndTakesTheNameAndFlags) {
  TKitImage image(2, 2, plat::kPixelPalette8);
  const Bytes pixels = {1, 2, 3, 4};
  std::memcpy(image.Pixels(), pixels.data(), 4);
  image.Palette()[3] = 99;
  // Pixels, palette, name and flags all come from the copy. No device handle exists until Upload.
  TTexture texture(image, "copy", 0, kTextureFromList);
  EXPECT_STREQ(texture.name.GetText(), "copy");
  EXPECT_EQ(texture.flags, kTextureFromList);
  EXPECT_EQ(PixelsOf(texture), pixels);
  EXPECT_EQ(texture.Palette()[3], 99);
  EXPECT_EQ(texture.deviceHandle, nullptr);
  // The image itself is untouched.
  EXPECT_EQ(image.Pixels()[0], 1);
}

TEST(TextureCopy, AskedPixelTypeIsAppliedAfterFitting) {
  TKitImage image(3, 2, plat::kPixelBgr24);
  // The 3 x 2 image is fitted to 2 x 2 first, then converted to Rgb565.
  TTexture texture(image, "conv", plat::kPixelRgb565, 0);
  EXPECT_EQ(texture.PixelType(), plat::kPixelRgb565);
  EXPECT_EQ(texture.Width(), 2);
  EXPECT_EQ(texture.Height(), 2);
}

TEST(TextureUpload, ConvertsCreatesAndUpdates) {
  TRecordingDevice device;
  TFakeTextureManager manager(&device);
  // The pointer is cleared before the test ends. The manager is declared after the device, so it
  // is destroyed first.
  device.textureManager = &manager;
  TTexture texture("up", 8, 4, plat::kPixelBgr24, 0);
  // The texture takes the manager's Rgb565 type and is created once and updated once. The 8 x 4
  // size was already fitted to 8 x 8, which the handle reports.
  EXPECT_EQ(texture.Upload(&device), 1);
  EXPECT_EQ(texture.PixelType(), plat::kPixelRgb565);
  EXPECT_EQ(manager.creates, 1);
  EXPECT_EQ(manager.updates, 1);
  ASSERT_NE(texture.deviceHandle, nullptr);
  EXPECT_EQ(texture.deviceHandle->texture, &texture);
  EXPECT_EQ(texture.deviceHandle->width, 8);
  EXPECT_EQ(texture.deviceHandle->height, 8);
  EXPECT_EQ(texture.deviceHandle->pixelType, plat::kPixelRgb565);
  device.textureManager = nullptr;
}

TEST(TextureUpload, ADeviceThatCannotTakeTheTextureLeavesItAsItWas) {
  TRecordingDevice device;
  TFakeTextureManager manager(&device);
  // With no pixel type to offer, Upload fails before converting or creating.
  manager.pixelType = 0;
  device.textureManager = &manager;
  TTexture texture("keep", 4, 4, plat::kPixelBgr24, 0);
  const Bytes before = PixelsOf(texture);
  EXPECT_EQ(texture.Upload(&device), 0);
  EXPECT_EQ(texture.PixelType(), plat::kPixelBgr24);
  EXPECT_EQ(PixelsOf(texture), before);
  EXPECT_EQ(manager.creates, 0);
  EXPECT_EQ(texture.deviceHandle, nullptr);
  device.textureManager = nullptr;
}

TEST(TextureUpload, ResultFollowsCreateAndUpdate) {
  // A failed create returns 0 and never calls update. A failed update returns 0 after one update.
  // Only both succeeding gives 1.
  const struct { int create, update, result, updates; } cases[] = {{0, 1, 0, 0}, {1, 0, 0, 1}, {1, 1, 1, 1}};
  for (const auto& c : cases) {
    TRecordingDevice device;
    TFakeTextureManager manager(&device);
    manager.createResult = c.create;
    manager.updateResult = c.update;
    device.textureManager = &manager;
    TTexture texture("t", 2, 2, plat::kPixelRgb565, 0);
    EXPECT_EQ(texture.Upload(&device), c.result);
    EXPECT_EQ(manager.updates, c.updates);
    device.textureManager = nullptr;
  }
  TTexture texture("t", 2, 2, plat::kPixelRgb565, 0);
  // A null device fails, and so does a device whose texture manager was never set.
  EXPECT_EQ(texture.Upload(nullptr), 0);
  TRecordingDevice bare;
  EXPECT_EQ(texture.Upload(&bare), 0);
}

class TextureFiles : public ::testing::Test {
 protected:
  // A picture file of the given size and type in the test's folder.
  std::string Picture(const std::string& name, int width, int height, int type) {
    TKitImage image(width, height, type);
    for (int y = 0; y < height; ++y)
      std::memset(image.Row(y), 40 + y, static_cast<std::size_t>(width) * image.BytesPerPixel());
    const std::string path = folder / name;
    EXPECT_TRUE(image.SaveBmp(path));
    return path;
  }

  TempFolder folder;
};

TEST_F(TextureFiles, LoadsFromAPathAndFits) {
  const std::string path = Picture("wall.bmp", 20, 10, plat::kPixelBgr24);
  // The name stays the path exactly as given. The 20 x 10 picture fits to 16 x 16 and is converted
  // to the asked type.
  TTexture texture(path.c_str(), plat::kPixelRgb565, 0);
  EXPECT_STREQ(texture.name.GetText(), path.c_str());
  EXPECT_EQ(texture.Width(), 16);
  EXPECT_EQ(texture.Height(), 16);
  EXPECT_EQ(texture.PixelType(), plat::kPixelRgb565);
}

TEST_F(TextureFiles, AMissingFileEndsTheProgramWithExitCodeOne) {
  const std::string path = folder / "missing.bmp";
  // These are death tests: each call runs in a child process that must exit with code 1 and print
  // a line matching the pattern. The backslash keeps the final dot literal.
  EXPECT_EXIT(TTexture(path.c_str(), 0, 0), ::testing::ExitedWithCode(1),
              "Velk: File \"" + path + "\" not found\\.");
  TTextureList list;
  EXPECT_EXIT(list.GetOrLoad(path.c_str(), 0), ::testing::ExitedWithCode(1), "not found");
  EXPECT_EXIT(list.GetOrLoadImage(path.c_str()), ::testing::ExitedWithCode(1), "not found");
}

// A file that is there but is no picture the kit reads is not called
// missing: the message says it cannot be read, and why.
TEST_F(TextureFiles, AFileThatIsThereButUnreadableIsSaidToBeSo) {
  struct Case {
    const char* name;
    const char* bytes;
    const char* why;
  };
  const Case cases[] = {
      {"cut.tga", "\x00\x00\x02", "it is damaged or not a picture"},
      {"empty.bmp", "", "it is damaged or not a picture"},
      {"notes.txt", "a text", "it is a kind of picture the game does not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    WriteWholeFile(path, c.bytes);
    // A file that exists but cannot be read gets the same fixed line from the constructor and from
    // both list loaders.
    const std::string line = "Velk: File \"" + path + "\" cannot be read: " + c.why + "\\.";
    EXPECT_EXIT(TTexture(path.c_str(), 0, 0), ::testing::ExitedWithCode(1), line);
    TTextureList list;
    EXPECT_EXIT(list.GetOrLoad(path.c_str(), 0), ::testing::ExitedWithCode(1), line);
    EXPECT_EXIT(list.GetOrLoadImage(path.c_str()), ::testing::ExitedWithCode(1), line);
  }
  // Nor is a folder standing where the picture should be.
  const std::string path = folder / "folder.bmp";
  // A directory at the picture's path is reported as unreadable, not missing.
  std::filesystem::create_directories(path);
  EXPECT_EXIT(TTexture(path.c_str(), 0, 0), ::testing::ExitedWithCode(1),
              "Velk: File \"" + path + "\" cannot be read: it is damaged or not a picture\\.");
}

TEST_F(TextureFiles, GetOrLoadLoadsOnceAndKeepsThePicturesType) {
  const std::string path = Picture("a.bmp", 8, 8, plat::kPixelBgr24);
  TTextureList list;
  // GetOrLoad keeps the picture's own Bgr24 type and takes the given flags. A second call for the
  // same path gives the same pointer, whatever flags it passes.
  TTexture* first = list.GetOrLoad(path.c_str(), kTextureFromList);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->PixelType(), plat::kPixelBgr24);
  EXPECT_EQ(first->flags, kTextureFromList);
  EXPECT_EQ(list.GetOrLoad(path.c_str(), 0), first);
  EXPECT_EQ(list.GetCount(), 1);
  // Freeing the texture is left to the test; the list does not free it.
  delete first;
}

TEST_F(TextureFiles, GetOrLoadImagePicksTheTextureType) {
  const struct {
    const char* name;
    int type, expected;
  } cases[] = {{"p.bmp", plat::kPixelPalette8, plat::kPixelPalette8},
               {"c.bmp", plat::kPixelBgr24, plat::kPixelRgb565},
               {"a.bmp", plat::kPixelBgra32, plat::kPixelBgra32}};
  TTextureList list;
  for (const auto& c : cases) {
    const std::string path = Picture(c.name, 4, 4, c.type);
    TTexture* texture = list.GetOrLoadImage(path.c_str());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->PixelType(), c.expected) << c.name;
    EXPECT_EQ(texture->flags, 3u);
    // Every texture this loader makes carries mip levels: a 4 x 4 picture holds 16 + 4 + 1 pixels.
    EXPECT_EQ(texture->PixelCount(), 21) << "mip levels";
    EXPECT_EQ(list.GetOrLoadImage(path.c_str()), texture);
  }
  EXPECT_EQ(list.GetCount(), 3);
  // The list's nodes are walked from the head to free each texture it loaded.
  for (auto* node = list.GetHead(); node; node = node->next) delete node->texture;
}

TEST(TextureList, FindIsExactAndCaseSensitive) {
  TTexture a("Data\\Wall.bmp", 2, 2, plat::kPixelBgr24, 0);
  TTextureList list;
  list.Add(&a);
  // Find matches the whole name exactly, case included; a null name finds nothing.
  EXPECT_EQ(list.Find("Data\\Wall.bmp"), &a);
  EXPECT_EQ(list.Find("Data\\wall.bmp"), nullptr);
  EXPECT_EQ(list.Find("Wall.bmp"), nullptr);
  EXPECT_EQ(list.Find(nullptr), nullptr);
}

TEST(TextureList, AddReturnsTheListedTextureOfTheSameName) {
  TTexture a("same", 2, 2, plat::kPixelBgr24, 0);
  TTexture b("same", 2, 2, plat::kPixelBgr24, 0);
  TTexture c("other", 2, 2, plat::kPixelBgr24, 0);
  TTextureList list;
  EXPECT_EQ(list.Add(&a), &a);
  // A second texture with a listed name is not added; the listed one is returned instead.
  EXPECT_EQ(list.Add(&b), &a);
  EXPECT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.Add(&c), &c);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetHead()->texture, &c) << "new textures go to the head";
  EXPECT_EQ(list.Add(nullptr), nullptr);
}

TEST(TextureList, ToArrayListsFromTheHeadAndEndsWithNull) {
  TTextureList list;
  // An empty list gives no array at all.
  EXPECT_EQ(list.ToArray(), nullptr);
  TTexture a("a", 1, 1, plat::kPixelBgr24, 0), b("b", 1, 1, plat::kPixelBgr24, 0);
  list.Add(&a);
  list.Add(&b);
  auto array = list.ToArray();
  ASSERT_NE(array, nullptr);
  // Entries run from the head, so the last texture added comes first, and a null ends the array.
  EXPECT_EQ(array[0], &b);
  EXPECT_EQ(array[1], &a);
  EXPECT_EQ(array[2], nullptr);
}

TEST(TextureList, ClearKeepsTheTexturesAlive) {
  TTexture a("a", 1, 1, plat::kPixelBgr24, 0);
  TTextureList list;
  list.Add(&a);
  // Clear only empties the list: the texture's name stays readable afterwards.
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Find("a"), nullptr);
  EXPECT_STREQ(a.name.GetText(), "a");
}

TEST(TextureList, AddAllMovesTexturesAndDeletesRefusedOnes) {
  TTextureList list, other;
  TTexture* kept = new TTexture("x", 1, 1, plat::kPixelBgr24, 0);
  list.Add(kept);
  other.Add(new TTexture("x", 1, 1, plat::kPixelBgr24, 0));  // refused, deleted
  TTexture* moved = new TTexture("y", 1, 1, plat::kPixelBgr24, 0);
  other.Add(moved);
  // All of other's textures leave it. The one named x clashes with kept, so it is deleted rather
  // than added.
  list.AddAll(other);
  EXPECT_EQ(other.GetCount(), 0);
  EXPECT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.Find("x"), kept);
  EXPECT_EQ(list.Find("y"), moved);
  delete kept;
  delete moved;
}

TEST(TextureList, UploadAllUploadsEveryTexture) {
  TRecordingDevice device;
  TFakeTextureManager manager(&device);
  device.textureManager = &manager;
  TTexture a("a", 2, 2, plat::kPixelBgr24, 0), b("b", 2, 2, plat::kPixelBgr24, 0);
  TTextureList list;
  list.Add(&a);
  list.Add(&b);
  // With no device nothing is created. With one, every texture is created and converted to the
  // manager's type.
  list.UploadAll(nullptr);
  EXPECT_EQ(manager.creates, 0);
  list.UploadAll(&device);
  EXPECT_EQ(manager.creates, 2);
  EXPECT_EQ(a.PixelType(), plat::kPixelRgb565);
  EXPECT_EQ(b.PixelType(), plat::kPixelRgb565);
  device.textureManager = nullptr;
}

TEST(TextureList, LogNamesWritesOneLineEach) {
  TTexture a("first", 1, 1, plat::kPixelBgr24, 0), b("second", 1, 1, plat::kPixelBgr24, 0);
  TTextureList list;
  list.Add(&a);
  list.Add(&b);
  std::ostringstream log;
  std::ostream* saved = EngineLogStream;
  // The engine log is redirected to a string for the call and restored afterwards, so names print
  // from the head, one per line.
  EngineLogStream = &log;
  list.LogNames();
  EngineLogStream = saved;
  EXPECT_EQ(log.str(), "second\nfirst\n");
}

}  // namespace
