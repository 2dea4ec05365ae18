#pragma once
// Decal packs written with the game's own tag writer, small pictures made by
// code, and the log lines the decal code writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/records.h"
#include "platform/kit/kitimage.h"

namespace decaltest {

using Bytes = std::vector<std::uint8_t>;

// A 24-bit picture whose pixel (x, y) is (B, G, R) = (x, y, 100 + x + 10 y).
inline std::unique_ptr<TKitImage> Picture(int width, int height) {
  auto image = std::make_unique<TKitImage>(width, height, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image->PixelAt(x, y);
      p[0] = std::uint8_t(x);
      p[1] = std::uint8_t(y);
      p[2] = std::uint8_t(100 + x + 10 * y);
    }
  }
  return image;
}

struct TDecalType {
  int id = 0;
  const char* name = nullptr;
  int colorType = -1;
  int copies = -1;
  float cost = -1.0f;
  int side = 0;
};

// One DECALDATA record holding the fields given (name, colour type, copies
// and cost only when set; a picture of side x side when side > 0).
inline void WriteDecalType(TTagWriter& writer, const TDecalType& type) {
  writer.BeginChunk(std::uint32_t(DECALDATA.GetId()));
  writer.WriteInt(DD_ID.GetId(), type.id);
  if (type.name) writer.WriteString(DD_NAME.GetId(), type.name);
  if (type.colorType >= 0) writer.WriteInt(DD_COLORTYPE.GetId(), type.colorType);
  if (type.copies >= 0) writer.WriteInt(DD_NUMPERBUY.GetId(), type.copies);
  if (type.cost >= 0.0f) writer.WriteFloat(DD_COST.GetId(), type.cost);
  if (type.side > 0) WriteBitmap(writer, DD_IMAGE.GetId(), *Picture(type.side, type.side));
  writer.EndChunk();
}

inline void WritePack(const std::string& path, const std::vector<TDecalType>& types) {
  TTagWriter writer;
  writer.Open(TString(path.c_str()), DECALFILE.GetId());
  for (const TDecalType& type : types) WriteDecalType(writer, type);
  ASSERT_TRUE(writer.Close()) << path;
}

inline Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Info lines kept; a fatal line fails the test.
class TDecalLog {
 public:
  TDecalLog() {
    Lines().clear();
    CreateDebugger(Capture);
  }
  ~TDecalLog() {
    DestroyDebugger();
    DebugOutputCallback = DefaultDebugOutput;
  }
  TDecalLog(const TDecalLog&) = delete;
  TDecalLog& operator=(const TDecalLog&) = delete;

  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static bool Has(const std::string& text) {
    for (const std::string& line : Lines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

 private:
  static void Capture(int level, TDebugger* log) {
    if (level == 1) FAIL() << "fatal line: " << log->line;
    if (level == 0) Lines().push_back(log->line);
  }
};

// Decal types that go away with the test.
class TLoadedDecals {
 public:
  TLoadedDecals() = default;
  ~TLoadedDecals() { DeleteAllDecalData(); }
  TLoadedDecals(const TLoadedDecals&) = delete;
  TLoadedDecals& operator=(const TLoadedDecals&) = delete;

  TDecalData* Add(int id, int colorType = 0, std::unique_ptr<TKitImage> image = nullptr) {
    auto* type = new TDecalData;
    type->id = id;
    type->colorType = colorType;
    type->image = std::move(image);
    AllDecalData.Add(type);
    return type;
  }
};

}  // namespace decaltest
