#include "base/kitload.h"

#include <new>
#include <vector>

#include "base/lstream.h"

namespace {

// No picture the kit accepts needs a file larger than twice its biggest
// pixel buffer; a larger file is refused before it is read into memory.
constexpr long kMaxPictureFileBytes = long(plat::kKitMaxPixels) * 4 * 2;

}  // namespace

bool LoadKitImage(TKitImage& image, const TString& path) {
  image.Clear();
  lstream in(path.GetText());
  if (!in.is_open()) {
    // Something is there, a folder or a damaged pack entry, but it cannot
    // be read: that is not a missing file.
    if (in.Found()) image.SetError(plat::KitError::BadData);
    return false;
  }

  in.seek(0, 2);
  const long size = in.tell();
  in.seek(0, 0);
  if (size < 0 || size > kMaxPictureFileBytes) {
    image.SetError(plat::KitError::TooLarge);
    return false;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(std::size_t(size));
  } catch (const std::bad_alloc&) {
    image.SetError(plat::KitError::NoMemory);
    return false;
  }
  in.read(bytes.data(), size);
  if (in.gcount() != size) {
    image.SetError(plat::KitError::BadData);
    return false;
  }
  return image.LoadFromMemory(bytes.data(), bytes.size(), path.GetText());
}
