#include "Src/videosys.h"

#include <array>
#include <cstdio>

#include "Src/palettewindow.h"
#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/fileutil.h"
#include "base/kitload.h"
#include "base/tstring.h"
#include "engine/material.h"
#include "engine/renderdevice.h"
#include "engine/texture.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

const TDriverFileTable DriverFiles = {{"Tarnhard.vd", "Tarnlit.vd", "Tarnvox.vd"}, 32, 96};

TVideoSystem* VideoSystem = nullptr;
bool SoftwareMode = false;
constinit TInitter VideoInitter("Video");

namespace {

constexpr int ScreenWidth = 640;
constexpr int ScreenHeight = 480;
constexpr int LargestPitch = 19999;
constexpr int MaxScreenshots = 100;
constexpr int PatternLength = 32;

// Lines name the unit as the game's source tree does; fatal lines carry the
// game's own line numbers.
constexpr const char* SourceName = "Src\\videosys";

TDebugger& Info() { return BeginInfoLine(SourceName, __LINE__); }
TDebugger& Fatal(int line) { return BeginFatalLine(SourceName, line); }

// The loader's reason goes to the log only: a missing optional driver is
// no news for the terminal.
void LogLoaderError(const TVideoDriver& driver) {
  if (!driver.loaderError.IsEmpty()) Info().Append(driver.loaderError).End();
}

// Why the display has no window goes to the log and to the terminal as
// well: the game ends at once, and whoever started it from a terminal,
// with no window to see, is told why there.
void ReportDisplayError() {
  const char* why = plat::DisplayError();
  if (!*why) return;
  Info().Append(why).End();
  std::fprintf(stderr, "Error opening software video mode: %s\n", why);
  std::fflush(stderr);
}

TString NotInitialisedLine(const TString& path) {
  return TString("Driver \"") + path + "\" could not be initialized";
}

TString NotSupportedLine(const char* driverName, int width, int height, int bits) {
  TString line;
  line.Format("Driver \"%s\" does not support %dx%d (%d bit color)", driverName, width, height, bits);
  return line;
}

// The pixel value the pitch scan compares: the byte itself in 8-bit
// buffers; in 16-bit buffers a brightness level 0, 1 or 2 of the 5-6-5
// pixel, so that the pattern is found whatever colours the device made of it.
int ScanValue(const std::uint8_t* pixels, int bytesPerPixel, int index) {
  if (bytesPerPixel == 1) return pixels[index];
  const int v = pixels[index * 2] | pixels[index * 2 + 1] << 8;
  const int sum = (v >> 11) + ((v >> 5) & 63) + (v & 31);
  if (sum < DriverFiles.lowThreshold) return 0;
  if (sum < DriverFiles.highThreshold) return 1;
  return 2;
}

void SetSpriteCorners(TSpriteQuad& sprite, float x0, float y0, float x1, float y1, float u1, float v1) {
  sprite.corner0 = TDeviceVertex{};
  sprite.corner1 = TDeviceVertex{};
  sprite.corner0.x = x0;
  sprite.corner0.y = y0;
  sprite.corner1.x = x1;
  sprite.corner1.y = y1;
  sprite.corner1.u = u1;
  sprite.corner1.v = v1;
}

}  // namespace

// Finds where the first run of non-zero values repeats.
TPitchScan ScanScreenPitch(const TKitImage& image) {
  TPitchScan scan;
  const int b = image.BytesPerPixel();
  if (b != 1 && b != 2) return scan;
  const std::uint8_t* pixels = image.Pixels();
  const int total = image.Width() * image.Height();
  int s = 0;
  while (s < total && ScanValue(pixels, b, s) == 0) ++s;
  if (s + PatternLength > total) return scan;
  std::array<int, PatternLength> reference{};
  for (int n = 0; n < PatternLength; ++n) reference[n] = ScanValue(pixels, b, s + n);
  int n = 0;
  int last = 0;
  for (int i = s + PatternLength - 1; i < total; ++i) {
    if (reference[n] == ScanValue(pixels, b, i)) {
      last = i;
      ++n;
    }
    if (n > 0 && i - last > 1) n = 0;
    if (n == PatternLength) {
      scan.start = s;
      scan.index = i;
      return scan;
    }
  }
  return scan;
}

bool IsValidScreenPitch(int pitch, int width) { return pitch >= width && pitch <= LargestPitch; }

TVideoDriver::TVideoDriver(const char* aPath) : driverName("Unknown") {
  if (!aPath) {
    failed = 1;
    return;
  }
  path = aPath;
  GetHelperWindow();
  module = plat::LoadLibrary(aPath);
  if (!module) {
    loaderError = plat::LibraryError().c_str();
    failed = 1;
    return;
  }
  getDevices = reinterpret_cast<TGetIDevices>(plat::FindSymbol(module, "GetIDevices"));
  if (!getDevices) {
    failed = 1;
    return;
  }
  auto getVersion = reinterpret_cast<TGetIVersion>(plat::FindSymbol(module, "GetIVersion"));
  if (!getVersion) {
    failed = 1;
    return;
  }
  version = getVersion();
  auto getName = reinterpret_cast<TGetIDriverName>(plat::FindSymbol(module, "GetIDriverName"));
  if (!getName) {
    failed = 1;
    return;
  }
  if (const char* name = getName()) driverName = name;
  auto getLogo = reinterpret_cast<TGetILogo>(plat::FindSymbol(module, "GetILogo"));
  if (!getLogo) {
    failed = 1;
    return;
  }
  logo = getLogo();
  if (!logo) failed = 1;
}

TVideoDriver::~TVideoDriver() {
  // The logo was made by the library's code, so it goes before the library.
  delete logo;
  if (module) plat::FreeLibrary(module);
}

TRenderDevice* TVideoDriver::GetFirstDevice() {
  if (failed || !getDevices) return nullptr;
  TLinkList* list = getDevices();
  if (!list) {
    failed = 1;
    return nullptr;
  }
  return static_cast<TRenderDevice*>(list->first);
}

TVideoSystem::TVideoSystem() : drivers(3, TPtrArray<TVideoDriver>::DeleteItem, 16) {}

TVideoSystem::~TVideoSystem() {
  if (device) device->Close();
  ClearMode();
  SoftwareMode = false;
  // Freeing each library deletes its devices.
  drivers.Clear();
}

void TVideoSystem::ClearMode() {
  device = nullptr;
  window = nullptr;
  driverIndex = width = height = bits = 0;
  windowed = false;
  windowOriginX = windowOriginY = 0;
}

TVideoDriver* TVideoSystem::BindDriver(int index) {
  if (!drivers[static_cast<unsigned>(index)]) {
    TString path = DataFolder + DriverFiles.names[index];
    drivers.SetAt(new TVideoDriver(path.GetText()), static_cast<unsigned>(index));
  }
  return drivers[static_cast<unsigned>(index)];
}

TRenderDevice* TVideoSystem::FindDeviceWithMode(TVideoDriver* driver, int aWidth, int aHeight, int aBits) {
  for (TLinkNode* node = driver->GetFirstDevice(); node; node = node->next) {
    auto* candidate = static_cast<TRenderDevice*>(node);
    for (TLinkNode* m = candidate->displayModes; m; m = m->next) {
      const auto* mode = static_cast<const TDisplayMode*>(m);
      if (mode->width == aWidth && mode->height == aHeight && mode->bitsPerPixel == aBits) return candidate;
    }
  }
  return nullptr;
}

void TVideoSystem::OpenSoftwareMode() {
  Info().Append("Opening video mode: Software 8-bit").End();
  TVideoDriver* driver = BindDriver(kDriverSoftware);
  // A fatal line ends the program; the returns only guard against a log
  // callback that comes back.
  if (driver->failed) {
    LogLoaderError(*driver);
    Fatal(130).Append(NotInitialisedLine(driver->path.GetText())).End();
    return;
  }
  TRenderDevice* soft = driver->GetFirstDevice();
  if (!soft) {
    Fatal(134).Append("Couldn't open software vd.").End();
    return;
  }

  // The palette picture must be an 8-bit palettised picture: its palette is
  // the game's palette from here on.
  TString palettePath = DataFolder + "Pal.bmp";
  {
    TKitImage palette;
    if (!LoadKitImage(palette, palettePath) || palette.PixelType() != plat::kPixelPalette8) {
      Fatal(__LINE__)
          .Append("Palette picture \"")
          .Append(palettePath)
          .Append("\" is missing or not an 8-bit picture")
          .End();
      return;
    }
    SetSharedPalette(palette.Palette());
  }

  if (!soft->Open(ScreenWidth, ScreenHeight)) {
    ReportDisplayError();
    Fatal(142).Append("Error opening software video mode").End();
    return;
  }
  width = ScreenWidth;
  height = ScreenHeight;
  bits = 8;
  windowed = false;
  driverIndex = kDriverSoftware;
  device = soft;
  pixelFormat = plat::kPixelShared11;
  SoftwareMode = true;
  MeasureScreenPitch();
}

bool TVideoSystem::OpenDirect3DMode() {
  Info().Append("Opening video mode: Direct3D 16-bit").End();
  TVideoDriver* driver = BindDriver(kDriverDirect3D);
  if (driver->failed) {
    Info().Append(NotInitialisedLine(driver->path.GetText())).End();
    LogLoaderError(*driver);
    return false;
  }
  TRenderDevice* hard = FindDeviceWithMode(driver, ScreenWidth, ScreenHeight, 16);
  if (!hard) {
    Info().Append(NotSupportedLine(driver->GetDriverName(), ScreenWidth, ScreenHeight, 16)).End();
    return false;
  }
  if (!hard->Open(ScreenWidth, ScreenHeight)) {
    Info().Append("Error opening hardware video mode").End();
    hard->Close();
    return false;
  }
  Info().Append("Device: ").Append(hard->name.GetText()).Append(" opened").End();
  width = ScreenWidth;
  height = ScreenHeight;
  bits = 16;
  windowed = false;
  driverIndex = kDriverDirect3D;
  device = hard;
  pixelFormat = plat::kPixelRgb565;
  SoftwareMode = false;
  MeasureScreenPitch();
  if (IsValidScreenPitch(screenPitch, width)) return true;
  Info().Append("Invalid ScreenPitch. Closing Device").End();
  // The device stays the driver's: the driver deletes it when it is freed.
  hard->Close();
  ClearMode();
  return false;
}

void TVideoSystem::OpenMode(int aDriverIndex, int aWidth, int aHeight, int aBits, bool aWindowed) {
  if (device && aDriverIndex == driverIndex && aWidth == width && aHeight == height && aBits == bits &&
      aWindowed == windowed)
    return;
  if (aDriverIndex < kDriverDirect3D || aDriverIndex > kDriverAccelerator) {
    Fatal(172).Append(NotInitialisedLine("")).End();
    return;
  }
  TVideoDriver* driver = BindDriver(aDriverIndex);
  if (driver->failed) {
    LogLoaderError(*driver);
    Fatal(172).Append(NotInitialisedLine(driver->path.GetText())).End();
    return;
  }
  TRenderDevice* chosen = FindDeviceWithMode(driver, aWidth, aHeight, aBits);
  if (!chosen) {
    Fatal(181).Append(NotSupportedLine(driver->GetDriverName(), aWidth, aHeight, aBits)).End();
    return;
  }
  if (aWindowed) {
    // Nothing in the program makes a window for a windowed display.
    if (!window) {
      Fatal(216).Append("Error creating window").End();
      return;
    }
    if (device) device->Close();
    if (!chosen->OpenWindowed(window)) {
      Fatal(223).Append("Error opening video mode").End();
      return;
    }
  } else {
    window = nullptr;
    if (device) device->Close();
    if (!chosen->Open(aWidth, aHeight)) {
      Fatal(244).Append("Error opening video mode").End();
      return;
    }
  }
  driverIndex = aDriverIndex;
  width = aWidth;
  height = aHeight;
  bits = aBits;
  windowed = aWindowed;
  device = chosen;
  pixelFormat = plat::kPixelRgb565;
  SoftwareMode = false;
  MeasureScreenPitch();
}

void TVideoSystem::CloseMode() {
  if (device) device->Close();
  ClearMode();
}

void TVideoSystem::Refresh() {
  if (!windowed || !device) return;
  device->Frame(0);
  device->Frame(2);
}

void TVideoSystem::MeasureScreenPitch() {
  if (!device) {
    Fatal(306).Append("Tried to find ScreenPitch with no Device.").End();
    return;
  }
  const TVector3 black(0.0f, 0.0f, 0.0f);
  if (SoftwareMode) {
    device->Frame(0);
    device->SetClearColour(&black);
    device->Clear(1);
    device->Frame(2);
  }

  // The logo shows while the pattern is read back; a missing logo picture
  // leaves it out and changes nothing in the measure.
  TKitImage logoImage;
  TTexture* logo = nullptr;
  TMaterial logoMaterial;
  TSpriteQuad logoSprite(&logoMaterial);
  if (LoadKitImage(logoImage, TResourcer::GfxPath("Splash\\Vantrel.tga"))) {
    const float w = static_cast<float>(logoImage.Width());
    const float h = static_cast<float>(logoImage.Height());
    logoImage.Resize(256, 256);
    logo = new TTexture(logoImage, "QVX Logo", plat::kPixelBgr24, kTextureFromList);
    logo->Upload(device);
    logoMaterial.texture = logo;
    SetSpriteCorners(logoSprite, 320.0f - w / 2, 240.0f - h / 2, 320.0f + w / 2, 240.0f + h / 2, 0.99609375f,
                     0.99609375f);
    logoSprite.depth = 10.0f;
  }

  // 32 x 8 pixels of 16 bits, filled as rows of 32 bytes: byte k of a row is
  // P[k / 2], so the pattern's pixels are all ones or all zeros.
  static constexpr std::uint8_t P[16] = {255, 0, 255, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0};
  TKitImage patternImage(32, 8, plat::kPixelRgb565);
  for (int row = 0; row < 8; ++row)
    for (int k = 0; k < 32; ++k) patternImage.Pixels()[row * 32 + k] = P[k / 2];
  TTexture pattern(patternImage, "QVX PITo", plat::kPixelRgb565, 0);
  pattern.Convert(pixelFormat);
  pattern.Upload(device);
  TMaterial patternMaterial;
  patternMaterial.texture = &pattern;
  TSpriteQuad patternSprite(&patternMaterial);
  SetSpriteCorners(patternSprite, 10.0f, 0.0f, 42.0f, 4.0f, 0.5f, 0.5f);
  patternSprite.depth = 0.0f;

  const TMatrix4 identity = IdentityMatrix();
  device->Frame(0);
  device->SetViewMatrix(&identity);
  device->SetViewport(0, 0, ScreenWidth, ScreenHeight);
  device->SetOrthographic(-320.0f, 240.0f, 320.0f, -240.0f, 0.1f, 500.0f);
  device->SetWorldMatrix(&identity);
  device->SetClearColour(&black);
  device->Clear(15);
  device->ClearLights();
  device->SetMaterial(patternSprite.material);
  device->DrawSprite(&patternSprite);
  device->Frame(1);
  if (logo) {
    device->SetMaterial(logoSprite.material);
    device->DrawSprite(&logoSprite);
  }
  device->Frame(2);

  TKitImage* screen = device->Lock(3);
  int b = 0;
  TPitchScan scan;
  int lockedPitch = 0;
  int lockedWidth = 0;
  int lockedHeight = 0;
  if (screen) {
    b = screen->BytesPerPixel();
    lockedWidth = screen->Width();
    lockedHeight = screen->Height();
    lockedPitch = screen->Pitch();
    scan = ScanScreenPitch(*screen);
  }
  screenPitch = (scan.index - scan.start - PatternLength + 1) * b;
  if (device->textureManager) device->textureManager->ReleaseAll();
  device->Unlock();
  // Released above, so nothing refers to these textures any more.
  logoMaterial.texture = nullptr;
  delete logo;

  Info()
      .Append("Video buffer size: (")
      .Append(lockedWidth)
      .Append(", ")
      .Append(lockedHeight)
      .Append(") x ")
      .Append(b)
      .End();
  Info()
      .Append("Calculated screen pitch: ")
      .Append(screenPitch)
      .Append(" (")
      .Append(scan.start)
      .Append(" ")
      .Append(scan.index)
      .Append(")")
      .End();
  // The software mode does not refuse a pitch; when the pattern was not
  // found the paste functions still get the buffer's real row length.
  if (SoftwareMode && !IsValidScreenPitch(screenPitch, width) && lockedPitch > 0) screenPitch = lockedPitch;
}

void TVideoSystem::TakeScreenshot() {
  if (!device) return;
  if (!screenshotFolderMade) {
    plat::MakeDirectory((DataFolder + "screenshots").GetText());
    screenshotFolderMade = true;
  }
  TString name;
  bool found = false;
  for (int n = 0; n < MaxScreenshots && !found; ++n) {
    name.Format("%sscreenshots\\Hobwright-%d.bmp", DataFolder.GetText(), n);
    found = !FileExists(name);
  }
  if (!found) {
    Info().Append("Too many screenshots(").Append(MaxScreenshots).Append("). delete some.").End();
    return;
  }
  if (TKitImage* screen = device->Lock(1)) {
    if (screen->SaveBmp(name.GetText())) Info().Append("ALERT: Writing screenshot ").Append(name).End();
    device->Unlock();
  }
}

void CreateVideoSystem() {
  VideoInitter.Set();
  VideoSystem = new TVideoSystem;
}

void DestroyVideoSystem() {
  VideoInitter.Clear();
  delete VideoSystem;
  VideoSystem = nullptr;
}
