#pragma once
// Writes scene files into a fresh temporary folder and loads them with the
// engine's reader; everything a load made is deleted with the fixture.
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/load3ds.h"
#include "platform/kit/kitimage.h"
#include "tools/max3ds/chunkwriter.h"
#include "tools/max3ds/writer3ds.h"
#include "common/temp_folder.h"

namespace scenetest {

inline std::vector<std::string>& InfoLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureInfo(int level, TDebugger* log) {
  if (level == 0) InfoLines().push_back(log->line);
}

class TSceneFixture {
 public:
  TSceneFixture() {
    InfoLines().clear();
    CreateDebugger(CaptureInfo);
  }
  ~TSceneFixture() {
    for (auto& loader : loaders) loader->DeleteContents();
    DestroyDebugger();
  }

  // The texture folder, with its trailing separator.
  std::string Textures() const { return folder / ""; }
  std::string Path(const std::string& name) const { return folder / name; }

  T3dsLoader& LoadBytes(const std::vector<uint8_t>& bytes, const std::string& name = "scene.3ds") {
    std::ofstream(Path(name), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    loaders.push_back(std::make_unique<T3dsLoader>(Path(name).c_str(), Textures().c_str()));
    return *loaders.back();
  }
  T3dsLoader& Load(const max3ds::TSceneDesc& scene) { return LoadBytes(max3ds::Write3ds(scene)); }

  // A small picture in the texture folder: a plain 24-bit one, or one with
  // an alpha channel.
  void Picture(const std::string& name, int pixelType = plat::kPixelBgr24, uint8_t fill = 0x80) const {
    TKitImage image(4, 4, pixelType);
    for (std::size_t i = 0; i < image.PixelBytes(); ++i) image.Pixels()[i] = fill;
    image.SaveBmp(Path(name));
  }

 private:
  TempFolder folder;
  std::vector<std::unique_ptr<T3dsLoader>> loaders;
};

// A scene file put together chunk by chunk, for files the writer would
// never make.
class TRawFile {
 public:
  max3ds::TChunkWriter out;

  // An object holding one triangle mesh.
  void Mesh(const std::string& name, const std::vector<float>& xyz, const std::vector<uint16_t>& faces) {
    out.Begin(0x4000);
    out.Name(name);
    out.Begin(0x4100);
    out.Begin(0x4110);
    out.U16(static_cast<uint16_t>(xyz.size() / 3));
    for (float f : xyz) out.Float(f);
    out.End();
    out.Begin(0x4120);
    out.U16(static_cast<uint16_t>(faces.size() / 3));
    for (std::size_t i = 0; i < faces.size(); i += 3) {
      out.U16(faces[i]);
      out.U16(faces[i + 1]);
      out.U16(faces[i + 2]);
      out.U16(7);
    }
    out.End();
    out.End();
    out.End();
  }
};

}  // namespace scenetest
