#pragma once
// A sample car with every part on and one even paint, and which pixels of
// its frame some of its polygons show: they take a material of their own
// and the frame is drawn again.

#include <memory>
#include <string>
#include <vector>

#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/globauto.h"
#include "Src/paintcolors.h"
#include "Src/texelpaint.h"
#include "cardraw.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/texture.h"
#include "gamedata_fixture.h"

class MarkedCarTest : public SampleGameData {
 protected:
  // The car of the model with all its parts, painted one colour all over,
  // as the workshop's body region shows it; the model's meshes show it
  // while the car lives.
  static std::unique_ptr<TAuto> PaintedCar(int model) {
    auto car = std::make_unique<TAuto>(model);
    car->PopulateRandom(3.0f, 0.0f, 1.0f);
    TTexture* paint = car->GetPaintTexture();
    for (int y = 0; y < paint->Height(); ++y)
      for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, PaintColorTable[19], x, y);
    car->ShowRegion(0, true);
    car->ApplyPaint();
    // The first frame drawn after the parts go on leaves a part out (the
    // trunk lid, seen from below); the frames compared are later ones.
    if (TAutoData* data = FindAutoData(model, true))
      DrawSampleModel(*data, TVector3(0.0f, 300.0f, 600.0f), TVector3(0.0f, 80.0f, 0.0f));
    return car;
  }

  // The pixels (row by row, 640 x 480) that change when the polygons take
  // the marker's material.
  std::vector<char> Showing(TAutoData& model, const std::vector<TPolygon*>& polygons, const TVector3& eye,
                            const TVector3& target) {
    return Changed(Plain(model, eye, target), model, polygons, eye, target);
  }

  // The frame as the car is. The device keeps what it made of the last
  // material it drew with until another is set, also when the material's
  // texture has since been painted.
  static TKitImage Plain(TAutoData& model, const TVector3& eye, const TVector3& target,
                         float focal = TCamera().focal) {
    return PlainFrame([&] { DrawSampleModel(model, eye, target, focal); });
  }
  // The same, drawn by draw into the screen's back buffer.
  template <typename Draw>
  static TKitImage PlainFrame(Draw draw) {
    VideoSystem->GetDevice()->SetMaterial(nullptr);
    draw();
    return BackBuffer();
  }

  // The same against a frame of the plain car already drawn from there.
  std::vector<char> Changed(const TKitImage& plain, TAutoData& model, const std::vector<TPolygon*>& polygons,
                            const TVector3& eye, const TVector3& target, float focal = TCamera().focal) {
    return ChangedFrame(plain, polygons, [&] { DrawSampleModel(model, eye, target, focal); });
  }
  template <typename Draw>
  std::vector<char> ChangedFrame(const TKitImage& plain, const std::vector<TPolygon*>& polygons, Draw draw) {
    std::vector<TMaterial*> kept;
    for (TPolygon* polygon : polygons) kept.push_back(polygon->material), polygon->material = &marker;
    const TKitImage marked = PlainFrame(draw);
    for (std::size_t i = 0; i < polygons.size(); ++i) polygons[i]->material = kept[i];
    VideoSystem->GetDevice()->SetMaterial(nullptr);
    std::vector<char> showing(640 * 480, 0);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) showing[y * 640 + x] = plain.Row(y)[x] != marked.Row(y)[x];
    return showing;
  }

  TMaterial marker{"marker", TVector3(0.0f, 0.99f, 0.0f), kMaterialTwoSided};
};
