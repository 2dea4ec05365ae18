// The video system with the built software driver, headless (the test run
// sets SDL_VIDEODRIVER=dummy): binding drivers, the software mode, the
// pitch measure, a scene of the engine drawn through the device, and
// screenshots.

#include "Src/videosys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "Src/game_globals.h"
#include "Src/palettewindow.h"
#include "Src/video_fixture.h"
#include "base/kitload.h"
#include "engine/renderdevice.h"
#include "engine/spriteset.h"
#include "platform/display.h"
#include "platform/kit/kitimage.h"

namespace {

using Lines = std::vector<std::string>;

// Bytes of the palette cache file as the driver writes it.
constexpr std::size_t kCacheSize = 176516;
constexpr std::size_t kDarkenOffset = 104836;
constexpr std::size_t kBlendOffset = 110980;

std::vector<std::uint8_t> ReadFile(const char* name) {
  std::ifstream in(name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The cache file's key: a chain of palette bytes (entries in the stored
// blue, green, red order).
int PaletteKey(const std::array<std::uint8_t, 768>& rgb) {
  auto red = [&](int k) { return rgb[k * 3]; };
  auto green = [&](int k) { return rgb[k * 3 + 1]; };
  auto blue = [&](int k) { return rgb[k * 3 + 2]; };
  const int k0 = red(128);
  const int k1 = blue(k0);
  const int k2 = green(k1);
  return red(k2) * green(k2) / (blue(k2) + 1);
}

class VideoSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameGlobals();
    LoggedLines().clear();
    CreateDebugger(CaptureLog);
    palette = GamePalette();
    ASSERT_TRUE(TGameFolder::WritePalettePicture(palette));
    TGameFolder::InstallDriver(TARNLIT_PLUGIN_PATH);
    CreateVideoSystem();
  }
  void TearDown() override {
    DestroyVideoSystem();
    DestroyDebugger();
  }

  void OpenSoftware() {
    VideoSystem->OpenSoftwareMode();
    ASSERT_NE(VideoSystem->GetDevice(), nullptr);
  }

  TGameFolder folder;
  std::array<std::uint8_t, 768> palette{};
};

TEST_F(VideoSystemTest, BindingTheSoftwareDriver) {
  TVideoDriver driver("Data\\Tarnlit.vd");
  EXPECT_EQ(driver.failed, 0);
  EXPECT_FLOAT_EQ(driver.version, 0.5f);
  EXPECT_STREQ(driver.GetDriverName(), "8bit Software");
  ASSERT_NE(driver.logo, nullptr);
  EXPECT_EQ(driver.logo->Width(), 96);
  TRenderDevice* device = driver.GetFirstDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->name.GetText(), "8-bit Software Device (Orvid)");
  // The helper window exists once a driver is bound.
  EXPECT_NE(plat::FindWindowByClass(MakeHelperClassName()), nullptr);
}

TEST_F(VideoSystemTest, DriversThatCannotBeUsed) {
  struct Case {
    const char* path;
    const char* why;
  };
  TGameFolder::InstallDriver(TEST_NO_LOGO_PLUGIN, "Data/NoLogo.vd");
  TGameFolder::InstallDriver(TEST_NULL_LOGO_PLUGIN, "Data/NullLogo.vd");
  const Case cases[] = {{nullptr, "no path"},
                        {"Data\\Missing.vd", "no file"},
                        {"Data\\Pal.bmp", "not a library"},
                        {"Data\\NoLogo.vd", "no GetILogo export"},
                        {"Data\\NullLogo.vd", "a null logo"}};
  for (const Case& c : cases) {
    TVideoDriver driver(c.path);
    EXPECT_EQ(driver.failed, 1) << c.why;
    EXPECT_EQ(driver.GetFirstDevice(), nullptr) << c.why;
  }
  TVideoDriver noLogo("Data\\NoLogo.vd");
  EXPECT_STREQ(noLogo.GetDriverName(), "No Logo");
  EXPECT_FLOAT_EQ(noLogo.version, 0.25f);
  TVideoDriver missing("Data\\Missing.vd");
  EXPECT_STREQ(missing.GetDriverName(), "Unknown");
  // Binding writes no line of its own; why a library did not load is kept
  // for the video system's line.
  EXPECT_EQ(LoggedLines(), Lines{});
  EXPECT_NE(missing.loaderError.Find("Missing.vd"), -1) << missing.loaderError.GetText();
}

// The absent Direct3D driver is no news for the terminal: the loader's
// reason is written to the log only, after the line that names the file.
TEST_F(VideoSystemTest, TheLoadersReasonGoesToTheLogNotToTheTerminal) {
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(VideoSystem->OpenDirect3DMode());
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  const Lines lines = LoggedLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Opening video mode: Direct3D 16-bit");
  EXPECT_EQ(lines[1], "Driver \"Data\\Tarnhard.vd\" could not be initialized");
  EXPECT_NE(lines[2].find("Tarnhard.vd"), std::string::npos) << lines[2];
  EXPECT_NE(lines[2].find("cannot open shared object file"), std::string::npos) << lines[2];
}

TEST_F(VideoSystemTest, SoftwareModeOpens640x480AndMeasuresThePitch) {
  TGameFolder::WriteSplashLogo(64, 32, 255, 255, 0);
  OpenSoftware();
  EXPECT_TRUE(SoftwareMode);
  EXPECT_EQ(VideoSystem->width, 640);
  EXPECT_EQ(VideoSystem->height, 480);
  EXPECT_EQ(VideoSystem->bits, 8);
  EXPECT_EQ(VideoSystem->driverIndex, 1);
  EXPECT_FALSE(VideoSystem->windowed);
  EXPECT_EQ(VideoSystem->GetPixelFormat(), plat::kPixelShared11);
  EXPECT_EQ(VideoSystem->GetScreenPitch(), 640);
  // The pattern sprite starts at column 10 of row 0, whose pixel takes the
  // pattern's first texel, as every span reads inside its face; the pattern
  // repeats one row later.
  EXPECT_EQ(LoggedLines(), (Lines{"Opening video mode: Software 8-bit", "Video buffer size: (640, 480) x 1",
                                  "Calculated screen pitch: 640 (10 681)"}));

  // The game's palette went to the shared palette and the display.
  const std::uint8_t* shared = GetSharedPalette();
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), shared));
  std::uint8_t shown[768];
  plat::GetDisplayPalette(shown);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), shown));

  // The logo stays on screen at its own size after the measure.
  TRenderDevice* device = VideoSystem->GetDevice();
  TKitImage* screen = device->Lock(1);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(*screen->PixelAt(320, 240), kYellowIndex);
  EXPECT_EQ(*screen->PixelAt(289, 225), kYellowIndex);
  EXPECT_EQ(*screen->PixelAt(350, 254), kYellowIndex);
  EXPECT_EQ(*screen->PixelAt(286, 240), 0);
  EXPECT_EQ(*screen->PixelAt(320, 258), 0);
  device->Unlock();
}

TEST_F(VideoSystemTest, PaletteCacheFileHoldsTheTablesOfTheGamePalette) {
  OpenSoftware();
  const std::vector<std::uint8_t> cache = ReadFile("Tarnlit.plt");
  ASSERT_EQ(cache.size(), kCacheSize);
  std::int32_t key = 0;
  std::memcpy(&key, cache.data(), 4);
  EXPECT_EQ(key, PaletteKey(palette));
  // The average of a pair (k, k) is entry k's own (lightness, saturation,
  // hue): black, white, red, green and blue of the cube.
  struct Form {
    int entry, l, s, h;
  };
  for (const Form& f : {Form{0, 0, 0, 170}, Form{215, 255, 0, 170}, Form{180, 128, 255, 0},
                        Form{30, 128, 255, 170}, Form{5, 128, 255, 85}}) {
    const std::size_t at = 4 + static_cast<std::size_t>(f.entry * 256 - f.entry * (f.entry - 1) / 2) * 3;
    EXPECT_EQ(cache[at], f.l) << f.entry;
    EXPECT_EQ(cache[at + 1], f.s) << f.entry;
    EXPECT_EQ(cache[at + 2], f.h) << f.entry;
  }
  // Darken level 7 of a colour of the cube is that colour; level 0 is black.
  for (int k : {0, 1, 43, 100, kYellowIndex, 215}) {
    EXPECT_EQ(cache[kDarkenOffset + (7 * 256 + k) * 3], k) << k;
    EXPECT_EQ(cache[kDarkenOffset + (0 * 256 + k) * 3], 0) << k;
  }
  // Darken level 3 of white is (109, 109, 109): nearest in lightness is the
  // grey 111 of the ramp (entry 234), not the cube's 102.
  EXPECT_EQ(cache[kDarkenOffset + (3 * 256 + 215) * 3], 234);
  // A near-black source leaves the destination; black over red stays red.
  EXPECT_EQ(cache[kBlendOffset + 180 * 256 + 0], 180);
  // 20 % black and 80 % white: 204 grey, the cube's (4, 4, 4).
  EXPECT_EQ(cache[kBlendOffset + 0 * 256 + 215], 4 * 36 + 4 * 6 + 4);
}

TEST_F(VideoSystemTest, EngineSceneIsDrawnThroughThePaletteTables) {
  ASSERT_TRUE(TGameFolder::WriteCheckerTexture());
  OpenSoftware();
  TRenderDevice* device = VideoSystem->GetDevice();
  TTestScene scene(device);
  ASSERT_NE(scene.texture->deviceHandle, nullptr);
  EXPECT_EQ(scene.texture->PixelType(), plat::kPixelShared11);
  scene.Draw(device);
  device->Frame(2);

  const std::vector<std::uint8_t> cache = ReadFile("Tarnlit.plt");
  ASSERT_EQ(cache.size(), kCacheSize);
  // Every colour a texel can take at any shade level.
  std::set<int> texels(scene.texture->Pixels(), scene.texture->Pixels() + scene.texture->PixelCount());
  std::set<int> shaded;
  for (int level = 0; level < 8; ++level)
    for (int t : texels) shaded.insert(cache[kDarkenOffset + (level * 256 + t) * 3]);

  TKitImage* back = device->Lock(2);
  ASSERT_NE(back, nullptr);
  const std::vector<std::uint8_t> backPixels(back->Pixels(), back->Pixels() + 640 * 480);
  device->Unlock();
  int drawn = 0;
  std::set<int> seen;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const int p = backPixels[y * 640 + x];
      const int dx = x - 320;
      const int dy = y - 240;
      // The ball covers a disc of about 104 pixels around the centre.
      if (dx * dx + dy * dy > 110 * 110) {
        ASSERT_EQ(p, 0) << x << "," << y;
        continue;
      }
      if (dx * dx + dy * dy < 95 * 95) {
        ASSERT_NE(shaded.count(p), 0u) << x << "," << y << " = " << p;
        ++drawn;
        seen.insert(p);
      }
    }
  EXPECT_GT(drawn, 25000);
  // Lit: several shade levels of both texel colours show.
  EXPECT_GE(seen.size(), 6u);

  // The finished frame is on the visible surface.
  TKitImage* front = device->Lock(1);
  ASSERT_NE(front, nullptr);
  for (int y = 0; y < 480; y += 3)
    ASSERT_EQ(std::memcmp(front->Row(y), backPixels.data() + y * 640, 640), 0) << y;
  device->Unlock();
}

TEST_F(VideoSystemTest, DepthOfTheSceneHidesWhatLiesBehind) {
  ASSERT_TRUE(TGameFolder::WriteCheckerTexture());
  OpenSoftware();
  TRenderDevice* device = VideoSystem->GetDevice();
  TTestScene scene(device);
  TMaterial flat;
  flat.shadeColor = 0;
  flat.color.Set(0.0f, 1.0f, 0.0f);
  const int green = 5 * 6;
  TSpriteQuad sprite(&flat);
  sprite.corner0.x = 300;
  sprite.corner0.y = 100;
  sprite.corner1.x = 340;
  sprite.corner1.y = 380;
  // The ball's nearest point is 110 units away, straight ahead at the
  // centre; 95 pixels below the centre it is about 125 units away, and its
  // silhouette lies 150 units away.
  struct Case {
    float depth;
    bool showsAtCentre;
    bool showsNearEdge;
  };
  const Case cases[] = {{100.0f, true, true}, {115.0f, false, true}, {160.0f, false, false}};
  for (const Case& c : cases) {
    scene.Draw(device);
    sprite.depth = c.depth;
    device->SetMaterial(&flat);
    device->DrawSprite(&sprite);
    device->Frame(2);
    TKitImage* back = device->Lock(2);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back->PixelAt(320, 240) == green, c.showsAtCentre) << c.depth;
    EXPECT_EQ(*back->PixelAt(320, 335) == green, c.showsNearEdge) << c.depth;
    EXPECT_EQ(*back->PixelAt(320, 378), green) << "outside the ball, at " << c.depth;
    device->Unlock();
  }
}

TEST_F(VideoSystemTest, ScreenshotsAreNumberedBitmapsOfTheVisibleBuffer) {
  OpenSoftware();
  TRenderDevice* device = VideoSystem->GetDevice();
  LoggedLines().clear();
  VideoSystem->TakeScreenshot();
  EXPECT_EQ(LoggedLines(), Lines{"ALERT: Writing screenshot Data\\screenshots\\Hobwright-0.bmp"});
  TKitImage shot;
  ASSERT_TRUE(LoadKitImage(shot, "Data\\screenshots\\Hobwright-0.bmp"));
  EXPECT_EQ(shot.Width(), 640);
  EXPECT_EQ(shot.Height(), 480);
  EXPECT_EQ(shot.PixelType(), plat::kPixelPalette8);
  EXPECT_TRUE(std::equal(palette.begin(), palette.end(), shot.Palette()));
  TKitImage* front = device->Lock(1);
  ASSERT_NE(front, nullptr);
  for (int y = 0; y < 480; ++y) ASSERT_EQ(std::memcmp(front->Row(y), shot.Row(y), 640), 0) << y;
  device->Unlock();

  // A gap is filled first.
  VideoSystem->TakeScreenshot();
  VideoSystem->TakeScreenshot();
  std::filesystem::remove("Data/screenshots/Hobwright-1.bmp");
  VideoSystem->TakeScreenshot();
  EXPECT_TRUE(std::filesystem::exists("Data/screenshots/Hobwright-1.bmp"));
  EXPECT_FALSE(std::filesystem::exists("Data/screenshots/Hobwright-3.bmp"));

  // 99 is the last number; after it nothing is written.
  for (int n = 3; n < 99; ++n)
    std::ofstream("Data/screenshots/Hobwright-" + std::to_string(n) + ".bmp") << "x";
  LoggedLines().clear();
  VideoSystem->TakeScreenshot();
  EXPECT_EQ(LoggedLines(), Lines{"ALERT: Writing screenshot Data\\screenshots\\Hobwright-99.bmp"});
  EXPECT_GT(std::filesystem::file_size("Data/screenshots/Hobwright-99.bmp"), 640u * 480u);
  LoggedLines().clear();
  VideoSystem->TakeScreenshot();
  EXPECT_EQ(LoggedLines(), Lines{"Too many screenshots(100). delete some."});
}

TEST_F(VideoSystemTest, Direct3DModeWithoutItsDriverFails) {
  EXPECT_FALSE(VideoSystem->OpenDirect3DMode());
  EXPECT_EQ(VideoSystem->GetDevice(), nullptr);
  EXPECT_FALSE(SoftwareMode);
  // The software mode still opens afterwards, as the automatic choice does.
  OpenSoftware();
  EXPECT_TRUE(SoftwareMode);
  Lines lines = LoggedLines();
  // The system loader's own words, whatever they are, come third.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[2].rfind("Cannot load ", 0), 0u) << lines[2];
  lines.erase(lines.begin() + 2);
  EXPECT_EQ(lines, (Lines{"Opening video mode: Direct3D 16-bit",
                          "Driver \"Data\\Tarnhard.vd\" could not be initialized",
                          "Opening video mode: Software 8-bit", "Video buffer size: (640, 480) x 1",
                          "Calculated screen pitch: 640 (10 681)"}));
}

TEST_F(VideoSystemTest, Direct3DDriverWithout16BitModeFails) {
  TGameFolder::InstallDriver(TEST_HARD32_PLUGIN, "Data/Tarnhard.vd");
  EXPECT_FALSE(VideoSystem->OpenDirect3DMode());
  EXPECT_EQ(LoggedLines(), (Lines{"Opening video mode: Direct3D 16-bit",
                                  "Driver \"Test Hardware\" does not support 640x480 (16 bit color)"}));
  EXPECT_EQ(VideoSystem->GetDevice(), nullptr);
}

TEST_F(VideoSystemTest, Direct3DDeviceWithAnUnreadableBufferIsClosedNotDeleted) {
  TGameFolder::InstallDriver(TEST_HARD16_PLUGIN, "Data/Tarnhard.vd");
  EXPECT_FALSE(VideoSystem->OpenDirect3DMode());
  // The test device gives no buffer to lock, so nothing is scanned.
  EXPECT_EQ(LoggedLines(),
            (Lines{"Opening video mode: Direct3D 16-bit", "Device: Test Hardware Device opened",
                   "Video buffer size: (0, 0) x 0", "Calculated screen pitch: 0 (-1 0)",
                   "Invalid ScreenPitch. Closing Device"}));
  EXPECT_EQ(VideoSystem->GetDevice(), nullptr);
  EXPECT_EQ(VideoSystem->width, 0);
  // The driver still owns its device and deletes it when it is freed
  // (DestroyVideoSystem in TearDown); deleting it here as well would free it
  // twice.
  TRenderDevice* device = VideoSystem->drivers[0]->GetFirstDevice();
  ASSERT_NE(device, nullptr);
  EXPECT_STREQ(device->name.GetText(), "Test Hardware Device");
}

// Every line the video system writes, fatal ones included, as the log's
// callback receives them; fatal lines come back here instead of ending the
// test, and the code after them returns at once.
std::vector<std::string>& AllLines() {
  static std::vector<std::string> lines;
  return lines;
}
void KeepEveryLine(int, TDebugger* log) { AllLines().push_back(log->line); }

// Fatal lines carry the game's source name and line number, and no line
// holds a path of the machine the program was built on.
TEST_F(VideoSystemTest, FatalLinesNameTheGamesSourceAndLine) {
  struct Case {
    const char* what;
    const char* driver;  // installed as Data/Tarnlit.vd and Data/Tarnhard.vd
    std::function<void()> run;
    std::string fatal;
  };
  const Case cases[] = {
      {"software driver missing", nullptr, [] { VideoSystem->OpenSoftwareMode(); },
       "(Src\\videosys:130) Driver \"Data\\Tarnlit.vd\" could not be initialized"},
      {"software driver without devices", TEST_NO_DEVICE_PLUGIN, [] { VideoSystem->OpenSoftwareMode(); },
       "(Src\\videosys:134) Couldn't open software vd."},
      {"driver index outside the table", nullptr, [] { VideoSystem->OpenMode(3, 640, 480, 16, false); },
       "(Src\\videosys:172) Driver \"\" could not be initialized"},
      {"mode driver missing", nullptr, [] { VideoSystem->OpenMode(0, 640, 480, 16, false); },
       "(Src\\videosys:172) Driver \"Data\\Tarnhard.vd\" could not be initialized"},
      {"mode not offered", TEST_HARD32_PLUGIN, [] { VideoSystem->OpenMode(0, 640, 480, 16, false); },
       "(Src\\videosys:181) Driver \"Test Hardware\" does not support 640x480 (16 bit color)"},
      {"windowed without a window", TEST_HARD16_PLUGIN, [] { VideoSystem->OpenMode(0, 640, 480, 16, true); },
       "(Src\\videosys:216) Error creating window"},
      {"pitch without a device", nullptr, [] { VideoSystem->MeasureScreenPitch(); },
       "(Src\\videosys:306) Tried to find ScreenPitch with no Device."},
      {"video guard cleared", nullptr, [] { VideoInitter.Check(); },
       "(initter:11) Video must be initialized"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("Data/Tarnlit.vd");
    std::filesystem::remove("Data/Tarnhard.vd");
    if (c.driver) {
      TGameFolder::InstallDriver(c.driver);
      TGameFolder::InstallDriver(c.driver, "Data/Tarnhard.vd");
    }
    DestroyVideoSystem();
    if (c.fatal.find("initter") == std::string::npos) CreateVideoSystem();
    CreateDebugger(KeepEveryLine);
    AllLines().clear();
    c.run();
    ASSERT_FALSE(AllLines().empty());
    EXPECT_EQ(AllLines().back(), c.fatal);
    // The system loader's reason names the file as the disk does.
    for (const std::string& line : AllLines())
      if (line.rfind("Cannot load ", 0) != 0) EXPECT_EQ(line.find('/'), std::string::npos) << line;
    if (!VideoSystem) CreateVideoSystem();
  }
}

using VideoSystemDeathTest = VideoSystemTest;

TEST_F(VideoSystemDeathTest, SoftwareModeFailuresAreFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::remove("Data/Tarnlit.vd");
  EXPECT_EXIT(
      VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4),
      "FATAL ERROR: \\(Src\\\\videosys:130\\) Driver \"Data\\\\Tarnlit.vd\" could not be initialized");
  TGameFolder::InstallDriver(TEST_NULL_LOGO_PLUGIN);
  EXPECT_EXIT(VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4),
              "Driver \"Data\\\\Tarnlit.vd\" could not be initialized");
}

TEST_F(VideoSystemDeathTest, DriverWithoutDevicesIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TGameFolder::InstallDriver(TEST_NO_DEVICE_PLUGIN);
  EXPECT_EXIT(VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4), "Couldn't open software vd.");
}

TEST_F(VideoSystemDeathTest, MissingOrTrueColourPaletteIsFatalAndNamed) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::filesystem::remove("Data/Pal.bmp");
  EXPECT_EXIT(VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4),
              "Palette picture \"Data\\\\Pal.bmp\" is missing or not an 8-bit picture");
  TKitImage trueColour(16, 16, plat::kPixelBgr24);
  ASSERT_TRUE(trueColour.SaveBmp("Data/Pal.bmp"));
  EXPECT_EXIT(VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4),
              "Palette picture \"Data\\\\Pal.bmp\" is missing or not an 8-bit picture");
  std::ofstream("Data/Pal.bmp", std::ios::trunc) << "BM";
  EXPECT_EXIT(VideoSystem->OpenSoftwareMode(), ::testing::ExitedWithCode(4), "Pal.bmp");
}

TEST_F(VideoSystemDeathTest, PitchWithoutADeviceIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(VideoSystem->MeasureScreenPitch(), ::testing::ExitedWithCode(4),
              "Tried to find ScreenPitch with no Device.");
}

TEST(ScreenPitchScan, FindsThePatternRepeatOrNothing) {
  // 8-bit buffers of 100 x 6 with a pattern of 32 values at column 5.
  auto buffer = [](int repeatAt) {
    TKitImage image(100, 6, plat::kPixelShared11);
    for (int n = 0; n < 32; ++n) {
      const std::uint8_t v = static_cast<std::uint8_t>(n % 3 == 0 ? 0 : 10 + n);
      image.Pixels()[5 + n] = static_cast<std::uint8_t>(n == 0 ? 200 : v);
      if (repeatAt > 0) image.Pixels()[5 + repeatAt + n] = image.Pixels()[5 + n];
    }
    return image;
  };
  TPitchScan found = ScanScreenPitch(buffer(100));
  EXPECT_EQ(found.start, 5);
  EXPECT_EQ(found.index, 136);
  EXPECT_EQ(found.index - found.start - 32 + 1, 100);

  // No repeat, a buffer of zeros, a pattern cut off by the end, and a pixel
  // size that is not scanned: every read stays inside the buffer.
  std::vector<TKitImage> unscannable;
  unscannable.push_back(buffer(0));
  unscannable.emplace_back(100, 6, plat::kPixelShared11);
  unscannable.emplace_back(40, 1, plat::kPixelShared11);
  unscannable.back().Pixels()[20] = 9;
  unscannable.emplace_back(8, 8, plat::kPixelBgr24);
  for (const TKitImage& image : unscannable) {
    TPitchScan none = ScanScreenPitch(image);
    EXPECT_EQ(none.start, -1);
    EXPECT_EQ(none.index, 0);
  }

  // 16-bit buffers compare brightness levels.
  TKitImage deep(64, 4, plat::kPixelRgb565);
  for (int n = 0; n < 32; ++n) {
    const std::uint16_t v = n % 2 ? 0xFFFF : 0x8010;  // bright, and dim but not dark
    for (int copy : {3, 3 + 64}) std::memcpy(deep.Pixels() + (copy + n) * 2, &v, 2);
  }
  TPitchScan deepScan = ScanScreenPitch(deep);
  EXPECT_EQ(deepScan.start, 3);
  EXPECT_EQ((deepScan.index - deepScan.start - 32 + 1) * 2, 128);
}

TEST(ScreenPitchScan, ValidPitchesHoldARowAndStayBelow20000) {
  EXPECT_TRUE(IsValidScreenPitch(640, 640));
  EXPECT_TRUE(IsValidScreenPitch(1280, 640));
  EXPECT_TRUE(IsValidScreenPitch(19999, 640));
  EXPECT_FALSE(IsValidScreenPitch(20000, 640));
  EXPECT_FALSE(IsValidScreenPitch(639, 640));
  EXPECT_FALSE(IsValidScreenPitch(-30, 640));
}

}  // namespace
