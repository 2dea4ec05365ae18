#pragma once
// Helpers of the video system's tests: a fresh game folder with the built
// driver, a "Pal.bmp" and pictures written by the kit; the log lines the
// program writes; and a small scene of the engine to draw.

#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Src/videosys.h"
#include "base/debugger.h"
#include "common/temp_folder.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/primitives.h"
#include "engine/renderdevice.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

// The game's palette in the tests: the 216 colours of the six-level cube
// (entry 36 r + 6 g + b, so entry 0 is black and 215 white), then 40 greys.
inline std::array<std::uint8_t, 768> GamePalette() {
  std::array<std::uint8_t, 768> p{};
  for (int i = 0; i < 216; ++i) {
    p[i * 3] = static_cast<std::uint8_t>(i / 36 * 51);
    p[i * 3 + 1] = static_cast<std::uint8_t>(i / 6 % 6 * 51);
    p[i * 3 + 2] = static_cast<std::uint8_t>(i % 6 * 51);
  }
  for (int i = 216; i < 256; ++i) {
    auto v = static_cast<std::uint8_t>(3 + (i - 216) * 6);
    p[i * 3] = p[i * 3 + 1] = p[i * 3 + 2] = v;
  }
  return p;
}
inline constexpr int kYellowIndex = 5 * 36 + 5 * 6;  // (255, 255, 0)

// Lines the program logged; a fatal line ends the process with the game's
// exit code, as the game's own log callback does.
inline std::vector<std::string>& LoggedLines() {
  static std::vector<std::string> lines;
  return lines;
}
inline void CaptureLog(int level, TDebugger* log) {
  if (level == 1) {
    std::fprintf(stderr, "FATAL ERROR: %s\n", log->line);
    std::fflush(stderr);
    _exit(4);
  }
  if (level == 0) LoggedLines().push_back(log->line);
}

// Catches the program's log lines from now on, none yet.
inline void CaptureLogLines() {
  LoggedLines().clear();
  CreateDebugger(CaptureLog);
}

using PixelRgb = std::array<std::uint8_t, 3>;

// Writes an uncompressed 24-bit TGA, top-down, whose pixel (x, y) is
// rgbAt(x, y) (the kit has no TGA writer); its folders are made.
inline void WriteTga24(const std::string& path, int width, int height,
                       const std::function<PixelRgb(int, int)>& rgbAt) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  const std::uint8_t header[18] = {0,
                                   0,
                                   2,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   0,
                                   static_cast<std::uint8_t>(width),
                                   static_cast<std::uint8_t>(width >> 8),
                                   static_cast<std::uint8_t>(height),
                                   static_cast<std::uint8_t>(height >> 8),
                                   24,
                                   0x20};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const PixelRgb rgb = rgbAt(x, y);
      const char pixel[3] = {static_cast<char>(rgb[2]), static_cast<char>(rgb[1]), static_cast<char>(rgb[0])};
      out.write(pixel, 3);
    }
}

// A fresh folder that is the working directory while the object lives, set
// up as a game folder: Data\Tarnlit.vd, Data\Pal.bmp, the splash logo and a
// texture.
class TGameFolder : public WorkingFolder {
 public:
  TGameFolder() { std::filesystem::create_directories("Data/GfxDemo/Splash"); }

  static void InstallDriver(const char* builtPath, const char* name = "Data/Tarnlit.vd") {
    std::filesystem::copy_file(builtPath, name, std::filesystem::copy_options::overwrite_existing);
  }

  // An 8-bit palettised BMP through the kit's writer.
  static bool WritePalettePicture(const std::array<std::uint8_t, 768>& palette,
                                  const char* name = "Data/Pal.bmp") {
    TKitImage picture(16, 16, plat::kPixelPalette8);
    std::copy(palette.begin(), palette.end(), picture.Palette());
    for (int i = 0; i < 256; ++i) picture.Pixels()[i] = static_cast<std::uint8_t>(i);
    return picture.SaveBmp(name);
  }

  // A 64 x 64 checker of 8 x 8 squares, red and white, as a 24-bit BMP.
  static bool WriteCheckerTexture(const char* name = "Data/GfxDemo/checker.bmp") {
    TKitImage picture(64, 64, plat::kPixelBgr24);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = picture.PixelAt(x, y);
        const bool red = ((x / 8) ^ (y / 8)) & 1;
        p[0] = red ? 0 : 255;
        p[1] = red ? 0 : 255;
        p[2] = 255;
      }
    return picture.SaveBmp(name);
  }

  // A logo of one colour.
  static void WriteSplashLogo(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    WriteTga24("Data/GfxDemo/Splash/Vantrel.tga", width, height, [=](int, int) { return PixelRgb{r, g, b}; });
  }
};

// The software mode opened headlessly in the working game folder, on its
// "Data/Pal.bmp", with the built driver installed: the device, or null.
inline TRenderDevice* OpenSoftwareDevice(const char* builtDriver) {
  TGameFolder::InstallDriver(builtDriver);
  CreateVideoSystem();
  VideoSystem->OpenSoftwareMode();
  return VideoSystem->GetDevice();
}

// A textured, mipmapped, Gouraud-shaded ball in front of the camera, lit by
// a point light and a directional light.
struct TTestScene {
  static constexpr float kBallDistance = 150.0f;
  static constexpr float kBallRadius = 40.0f;

  TScene scene;
  TCamera camera;
  TMaterial material;
  std::unique_ptr<TTexture> texture;
  std::unique_ptr<TMeshNode> ball;
  TPointLight lamp;
  TDirectionalLight sun;

  explicit TTestScene(TRenderDevice* device) {
    camera.Attach(&scene);  // at the origin, looking along +z
    texture = std::make_unique<TTexture>("Data\\GfxDemo\\checker.bmp", 0, kTextureMipmaps);
    texture->Upload(device);
    material.texture = texture.get();
    ball.reset(MakeBall(&material, kBallRadius, 24, 16));
    ball->position.Set(0.0f, 0.0f, kBallDistance);
    ball->Attach(&scene);
    lamp.position.Set(80.0f, -60.0f, 40.0f);
    lamp.SetRange(400.0f);
    lamp.Attach(&scene);
    sun.LookAt(TVector3(-40.0f, 30.0f, -100.0f));
    sun.colour.Set(0.5f, 0.5f, 0.5f);
    sun.Attach(&scene);
    scene.ambient.Set(0.15f, 0.15f, 0.15f);
  }

  // One frame as the game's screens draw it.
  void Draw(TRenderDevice* device) {
    const TVector3 black(0.0f, 0.0f, 0.0f);
    device->Frame(0);
    device->SetViewport(0, 0, 640, 480);
    device->SetClearColour(&black);
    device->ClearAll();
    scene.Update();
    scene.Cull(&camera);
    scene.Render(device, &camera);
  }
};
