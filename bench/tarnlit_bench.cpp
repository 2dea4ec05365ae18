// Speed of the software driver: a fixed scene at 640x480 drawn through the
// video system with the loaded "Tarnlit.vd", headless, with and without the
// low-quality mode; and the cold build of the palette tables that
// "Tarnlit.plt" caches.
//
// The scene: a full-screen background sprite; a textured, mipmapped,
// Gouraud-shaded ball of about 5,000 triangles filling most of the screen,
// lit by a point light and a directional light; a hundred translucent
// sprites over it; the camera turning a little every frame.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Src/videosys.h"
#include "base/debugger.h"
#include "bench/bench_game.h"
#include "drivers/software/palettetables.h"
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

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBallSlices = 64;
constexpr int kBallStacks = 40;
constexpr int kTranslucentSprites = 100;

std::array<std::uint8_t, 768> GamePalette() {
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

// A picture of a side x side with a pattern of colours, as a texture.
std::unique_ptr<TTexture> MakeTexture(const char* name, int side, int seed, std::uint32_t flags) {
  TKitImage picture(side, side, plat::kPixelBgr24);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      std::uint8_t* p = picture.PixelAt(x, y);
      p[0] = static_cast<std::uint8_t>((x * 4 + seed * 40) & 255);
      p[1] = static_cast<std::uint8_t>((y * 4 + seed * 90) & 255);
      p[2] = static_cast<std::uint8_t>((((x / 8) ^ (y / 8)) & 1) ? 230 : 40);
    }
  return std::make_unique<TTexture>(picture, name, plat::kPixelBgr24, flags);
}

// The game folder with "Pal.bmp" added, which the video system reads.
struct TPaletteFolder {
  bench::TBenchFolder folder{"bench"};

  TPaletteFolder() {
    TKitImage picture(16, 16, plat::kPixelPalette8);
    const auto palette = GamePalette();
    std::copy(palette.begin(), palette.end(), picture.Palette());
    picture.SaveBmp("Data/Pal.bmp");
  }
};

struct TBenchScene {
  TScene scene;
  TCamera camera;
  TMaterial ballMaterial;
  TMaterial backgroundMaterial;
  TMaterial glassMaterial;
  std::unique_ptr<TTexture> ballTexture;
  std::unique_ptr<TTexture> backgroundTexture;
  std::unique_ptr<TTexture> glassTexture;
  std::unique_ptr<TMeshNode> ball;
  TPointLight lamp;
  TDirectionalLight sun;
  TSpriteQuad background{&backgroundMaterial};
  std::vector<TSpriteQuad> glass;
  int triangles = 0;
  int frame = 0;

  explicit TBenchScene(TRenderDevice* device) {
    camera.Attach(&scene);
    ballTexture = MakeTexture("ball", 128, 1, kTextureMipmaps);
    backgroundTexture = MakeTexture("background", 256, 2, 0);
    glassTexture = MakeTexture("glass", 32, 3, 0);
    for (TTexture* t : {ballTexture.get(), backgroundTexture.get(), glassTexture.get()}) t->Upload(device);
    ballMaterial.texture = ballTexture.get();
    backgroundMaterial.texture = backgroundTexture.get();
    backgroundMaterial.shadeColor = 0;
    glassMaterial.texture = glassTexture.get();
    glassMaterial.SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);

    ball.reset(MakeBall(&ballMaterial, 90.0f, kBallSlices, kBallStacks));
    triangles = 0;
    for (int p = 0; p < ball->mesh->polygonCount; ++p) triangles += ball->mesh->polygons[p].cornerCount - 2;
    ball->position.Set(0.0f, 0.0f, 140.0f);
    ball->Attach(&scene);
    lamp.position.Set(120.0f, -90.0f, 20.0f);
    lamp.SetRange(500.0f);
    lamp.Attach(&scene);
    sun.LookAt(TVector3(-40.0f, 30.0f, -100.0f));
    sun.colour.Set(0.5f, 0.45f, 0.4f);
    sun.Attach(&scene);
    scene.ambient.Set(0.12f, 0.12f, 0.12f);

    background.corner1.x = kWidth;
    background.corner1.y = kHeight;
    background.corner1.u = 0.99609375f;
    background.corner1.v = 0.99609375f;
    background.depth = 1000.0f;
    for (int i = 0; i < kTranslucentSprites; ++i) {
      TSpriteQuad sprite(&glassMaterial);
      const float x = static_cast<float>((i * 137) % (kWidth - 48));
      const float y = static_cast<float>((i * 71) % (kHeight - 48));
      sprite.corner0.x = x;
      sprite.corner0.y = y;
      sprite.corner1.x = x + 48.0f;
      sprite.corner1.y = y + 48.0f;
      sprite.corner1.u = 0.99f;
      sprite.corner1.v = 0.99f;
      sprite.depth = 20.0f;
      glass.push_back(sprite);
    }
  }

  void Draw(TRenderDevice* device) {
    // The camera sways a few degrees to either side.
    const float yaw = 0.08f * std::sin(static_cast<float>(frame++) * 0.05f);
    camera.localRotation = EulerRotationMatrix(0.0f, yaw, 0.0f);
    const TVector3 black(0.0f, 0.0f, 0.0f);
    device->Frame(0);
    device->SetViewport(0, 0, kWidth, kHeight);
    device->SetClearColour(&black);
    device->ClearAll();
    device->SetMaterial(&backgroundMaterial);
    device->DrawSprite(&background);
    scene.Update();
    scene.Cull(&camera);
    scene.Render(device, &camera);
    device->SetMaterial(&glassMaterial);
    for (TSpriteQuad& sprite : glass) device->DrawSprite(&sprite);
    device->Frame(2);
  }
};

void BM_SceneFrame(benchmark::State& state) {
  const bool lowQuality = state.range(0) != 0;
  CreateDebugger(bench::Quiet);
  {
    TPaletteFolder folder;
    CreateVideoSystem();
    VideoSystem->OpenSoftwareMode();
    TRenderDevice* device = VideoSystem->GetDevice();
    {
      TBenchScene scene(device);
      device->SetRenderState(kStateLowQuality, lowQuality ? 1 : 0);
      for (int warm = 0; warm < 5; ++warm) scene.Draw(device);
      for (auto _ : state) scene.Draw(device);
      const auto frames = static_cast<double>(state.iterations());
      state.counters["triangles/s"] =
          benchmark::Counter(frames * scene.triangles, benchmark::Counter::kIsRate);
      state.counters["pixels/s"] = benchmark::Counter(frames * kWidth * kHeight, benchmark::Counter::kIsRate);
      state.counters["triangles"] = scene.triangles;
    }
    DestroyVideoSystem();
  }
  DestroyDebugger();
}
BENCHMARK(BM_SceneFrame)
    ->ArgName("low_quality")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Tables built from nothing: no cache file, so the dither pairs, shade and
// blend tables are computed and "Tarnlit.plt" is written.
void BM_PaletteTablesColdBuild(benchmark::State& state) {
  TPaletteFolder folder;
  const auto palette = GamePalette();
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(TPaletteTables::kCacheFileName);
    auto tables = std::make_unique<TPaletteTables>(nullptr);
    state.ResumeTiming();
    tables->SetPaletteFromSource(palette.data());
    benchmark::DoNotOptimize(tables->BlendTable());
  }
}
BENCHMARK(BM_PaletteTablesColdBuild)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) { return bench::RunHeadless(argc, argv); }
