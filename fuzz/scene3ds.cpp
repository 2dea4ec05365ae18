// Feeds arbitrary bytes to the ".3ds" scene reader as a file, then puts
// what it read to work: the frame pipeline, posing at other frames and the
// look-ups. The texture folder holds three small pictures (t.bmp, a.bmp
// with alpha, o.bmp grey); an input that names any other texture the reader
// would accept is passed over, because a missing texture ends the program
// by design.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/load3ds.h"
#include "engine/scene.h"
#include "platform/kit/kitimage.h"

namespace {

const char* const kPictures[] = {"t.bmp", "a.bmp", "o.bmp"};

// The texture folder with its pictures, made once and removed at exit.
class TPictureFolder {
 public:
  TPictureFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "pellmoor-fuzz-3ds-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    root = pattern;
    path = pattern + "/";
    const int types[] = {plat::kPixelBgr24, plat::kPixelBgra32, plat::kPixelGrey9};
    for (int i = 0; i < 3; ++i) {
      TKitImage image(8, 4, types[i]);
      for (std::size_t b = 0; b < image.PixelBytes(); ++b) image.Pixels()[b] = static_cast<uint8_t>(b * 37);
      image.SaveBmp(path + kPictures[i]);
    }
  }
  ~TPictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }

  std::string root;
  std::string path;
};

const std::string& Folder() {
  static const TPictureFolder folder;
  return folder.path;
}

// Every place the bytes could hold a map name chunk, read as the reader
// reads one; false when one of them names a texture the reader would load
// but the folder does not hold.
bool TexturesAreAtHand(const uint8_t* data, size_t size) {
  for (size_t at = 0; at + 6 <= size; ++at) {
    if (data[at] != 0x00 || data[at + 1] != 0xA3) continue;
    const uint32_t length =
        data[at + 2] | (data[at + 3] << 8) | (data[at + 4] << 16) | (uint32_t{data[at + 5]} << 24);
    if (length < 6 || length > size - at) continue;
    std::string name;
    for (size_t i = at + 6; i < at + length && data[i] != 0; ++i) {
      if (name.size() < 255) name += static_cast<char>(data[i]);
    }
    std::string path;
    if (!Join3dsTexturePath(Folder(), name, path)) continue;
    bool known = false;
    for (const char* picture : kPictures) known = known || name == picture;
    if (!known) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!TexturesAreAtHand(data, size)) return 0;
  const std::string path = Folder() + "input.3ds";
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  T3dsLoader loader(path.c_str(), Folder().c_str());
  if (TScene* scene = loader.GetScene()) {
    for (float frame : {3.5f, 1000.0f, -2.0f}) {
      loader.Pose3dsScene(frame);
      scene->Update();
    }
    for (int i = 0; i < loader.GetCameraCount(); ++i) scene->Cull(loader.GetCamera(i));
    loader.FindObject("Box");
    loader.FindLight(loader.GetLightCount() ? loader.GetLight(0)->name.GetText() : "");
  }
  loader.DeleteContents();
  return 0;
}
