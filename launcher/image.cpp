/*
 * Maps a file's extension to an image kind, and holds one implementation object chosen by that
 * kind, to which every query and drawing call is forwarded. ImageKindFromPath does a
 * case-insensitive binary search over a small sorted table. Load records the path and works out
 * the kind when none is given. It builds a new implementation only when there is none or the kind
 * changed, then lets it read the file. Create on an empty image makes a BMP implementation. Every
 * forwarder returns zero, false or null while no implementation exists.
 */
#include "launcher/image.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "launcher/imagebmp.h"
#include "launcher/imagegif.h"
#include "launcher/imagejpeg.h"
#include "launcher/imagepng.h"

namespace {

// One row of the extension table: the extension in upper case and the kind constant it maps to.
struct TKindEntry {
  std::string_view Extension;
  int Kind;
};

// Sorted by extension for the binary search.
constexpr std::array<TKindEntry, 5> kKinds = {
    {{"BMP", kImageBmp}, {"GIF", kImageGif}, {"JPG", kImageJpeg}, {"PNG", kImagePng}, {"XPM", kImageXpm}}};

// Orders two strings as if lower-case ASCII letters were upper-case, comparing bytes as unsigned,
// and returns -1, 0 or 1. When one string is a prefix of the other the shorter comes first, so
// "JP" sorts before "JPG" and does not match it.
int CompareIgnoringCase(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const unsigned char ca = static_cast<unsigned char>(up(a[i])), cb = static_cast<unsigned char>(up(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

}  // namespace

// The search halves [low, high). For "shot.png" the extension "png" sorts after "JPG" at mid 2,
// then before "XPM" at mid 4, then equals "PNG" at mid 3. A dot in a directory name with no
// extension after it gives the rest of the path, which matches nothing.
int ImageKindFromPath(const std::string& path) {
  const std::size_t dot = path.rfind('.');
  const std::string_view extension =
      dot == std::string::npos ? std::string_view(path) : std::string_view(path).substr(dot + 1);
  // A path ending in "." gives an empty extension and returns before the search.
  if (extension.empty()) return kImageNone;
  std::size_t low = 0, high = kKinds.size();
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    const int order = CompareIgnoringCase(extension, kKinds[mid].Extension);
    if (order == 0) return kKinds[mid].Kind;
    if (order < 0)
      high = mid;
    else
      low = mid + 1;
  }
  return kImageNone;
}

int TImage::RowBytes() const { return ImplPtr ? ImplPtr->RowBytes() : 0; }
int TImage::Width() const { return ImplPtr ? ImplPtr->Width() : 0; }
int TImage::Height() const { return ImplPtr ? ImplPtr->Height() : 0; }
int TImage::BitsPerPixel() const { return ImplPtr ? ImplPtr->BitsPerPixel() : 0; }
int TImage::ColourType() const { return ImplPtr ? ImplPtr->ColourType() : 0; }
bool TImage::IsInside(int x, int y) const { return ImplPtr && ImplPtr->IsInside(x, y); }

// An existing implementation of any kind is reused. Only an empty image gets a BMP one with an
// empty path, and its kind is then set to kImageBmp. The result is whatever the implementation's
// Create returns.
int TImage::Create(int width, int height, int bitsPerPixel, int colourType) {
  if (!ImplPtr) {
    ImplPtr = std::make_unique<CImageBMP>("");
    KindValue = kImageBmp;
  }
  return ImplPtr->Create(width, height, bitsPerPixel, colourType);
}

bool TImage::CreateImpl(const std::string& path, int kind) {
  // The old implementation is dropped first. On an unknown kind the image is therefore left empty
  // and every forwarder reports nothing.
  ImplPtr.reset();
  // Only BMP, JPEG, GIF and PNG get an implementation here. Any other kind, kImageXpm and
  // kImageNone included, returns false.
  switch (kind) {
    case kImageBmp:
      ImplPtr = std::make_unique<CImageBMP>(path);
      break;
    case kImageJpeg:
      ImplPtr = std::make_unique<CImageJPEG>(path);
      break;
    case kImageGif:
      ImplPtr = std::make_unique<CImageGIF>(path);
      break;
    case kImagePng:
      ImplPtr = std::make_unique<CImagePNG>(path);
      break;
    default:
      return false;
  }
  return true;
}

bool TImage::Draw(wxDC* dc, int x, int y, int w, int h, int sx, int sy) const {
  return ImplPtr && ImplPtr->Draw(dc, x, y, w, h, sx, sy);
}

bool TImage::StretchDraw(wxDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const {
  return ImplPtr && ImplPtr->StretchDraw(dc, x, y, w, h, sx, sy, sw, sh);
}

int TImage::GetIndex(int x, int y) const { return ImplPtr ? ImplPtr->GetIndex(x, y) : 0; }

bool TImage::GetRGB(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const {
  return ImplPtr && ImplPtr->GetRGB(x, y, r, g, b);
}

bool TImage::SetIndex(int x, int y, int index) { return ImplPtr && ImplPtr->SetIndex(x, y, index); }

bool TImage::SetRGB(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return ImplPtr && ImplPtr->SetRGB(x, y, r, g, b);
}

bool TImage::SetPalette(int n, const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue) {
  return ImplPtr && ImplPtr->SetPalette(n, red, green, blue);
}

bool TImage::SetPaletteRGB(int n, const std::uint8_t* rgb) {
  return ImplPtr && ImplPtr->SetPaletteRGB(n, rgb);
}

bool TImage::SetPaletteObject(std::unique_ptr<TPalette> palette) {
  return ImplPtr && ImplPtr->SetPaletteObject(std::move(palette));
}

const TPalette* TImage::GetPalette() const { return ImplPtr ? ImplPtr->Palette() : nullptr; }
bool TImage::IsValid() const { return ImplPtr && ImplPtr->HasDib(); }
std::uint8_t* TImage::Bits() { return ImplPtr ? ImplPtr->Bits() : nullptr; }

// The path and kind are stored before anything can fail, so Path() and Kind() reflect the last
// attempt even when it returns false. An implementation of the same kind is kept and reads the new
// file. Loading a.png then b.PNG reuses the PNG object, whereas a.png then c.gif builds a GIF one.
bool TImage::Load(const std::string& path, int kind) {
  PathText = path;
  if (kind == kImageNone) kind = ImageKindFromPath(path);
  const int previous = KindValue;
  KindValue = kind;
  // When CreateImpl fails, ImplPtr is null, and returning here keeps the next line from
  // dereferencing it.
  if ((!ImplPtr || kind != previous) && !CreateImpl(path, kind)) return false;
  return ImplPtr->Read(path);
}
