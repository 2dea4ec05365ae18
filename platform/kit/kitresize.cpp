// Scaling of level 0 (TKitImage::Resize). Palette types take the nearest
// source pixel, since averaging indices means nothing. Every other type is
// scaled one axis at a time in R, G, B, A: an axis that shrinks averages the
// source pixels each new pixel covers, weighted by how much of each it
// covers (a box filter, so detail turns into its mean instead of flickering
// samples); an axis that grows interpolates linearly between the two nearest
// source pixel centres, holding the edge pixels at the borders.

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/kit/kitconvert.h"
#include "platform/kit/kitimage.h"

namespace {

struct Tap {
  int source;
  float weight;
};

// For each of `to` new positions on an axis of `from` pixels, the source
// pixels it draws from and their weights (summing to 1).
std::vector<std::vector<Tap>> AxisTaps(int from, int to) {
  std::vector<std::vector<Tap>> taps(to);
  double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    if (from == to) {
      taps[i].push_back({i, 1.0f});
    } else if (to < from) {
      double start = i * scale;
      double end = (i + 1) * scale;
      for (int j = static_cast<int>(start); j < from && j < end; ++j) {
        double cover = std::min<double>(j + 1, end) - std::max<double>(j, start);
        if (cover > 0) taps[i].push_back({j, static_cast<float>(cover / scale)});
      }
    } else {
      double centre = (i + 0.5) * scale - 0.5;
      int j = static_cast<int>(std::floor(centre));
      double f = centre - j;
      int a = std::clamp(j, 0, from - 1);
      int b = std::clamp(j + 1, 0, from - 1);
      taps[i].push_back({a, static_cast<float>(1.0 - f)});
      taps[i].push_back({b, static_cast<float>(f)});
    }
  }
  return taps;
}

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// Scales a width x height grid of colours to newWidth x newHeight, across
// first, handing each new pixel to put(x, y, colour). A source row is scaled
// across when a new row first needs it, and only the two latest are kept:
// growing reads one pair of rows for several new rows and shrinking shares a
// row between two neighbours, so memory stays at a few rows whatever the
// sizes (a whole scaled-across picture can be far larger than either image).
template <typename Put>
void ScaleGrid(const plat::KitColor* source, int width, int height, int newWidth, int newHeight, Put put) {
  auto across = AxisTaps(width, newWidth);
  auto down = AxisTaps(height, newHeight);
  const std::size_t rowFloats = static_cast<std::size_t>(newWidth) * 4;
  struct ScaledRow {
    int source = -1;
    std::vector<float> values;
  };
  ScaledRow kept[2];
  int latest = 0;
  auto scaledRow = [&](int y) -> const float* {
    for (const ScaledRow& r : kept) {
      if (r.source == y) return r.values.data();
    }
    latest ^= 1;
    ScaledRow& r = kept[latest];
    r.source = y;
    r.values.assign(rowFloats, 0.0f);
    const plat::KitColor* row = source + static_cast<std::size_t>(y) * width;
    float* out = r.values.data();
    for (int x = 0; x < newWidth; ++x) {
      for (const Tap& t : across[x]) {
        const plat::KitColor& c = row[t.source];
        out[x * 4] += c.r * t.weight;
        out[x * 4 + 1] += c.g * t.weight;
        out[x * 4 + 2] += c.b * t.weight;
        out[x * 4 + 3] += c.a * t.weight;
      }
    }
    return out;
  };
  std::vector<float> sum(rowFloats);
  for (int y = 0; y < newHeight; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Tap& t : down[y]) {
      const float* in = scaledRow(t.source);
      for (std::size_t k = 0; k < rowFloats; ++k) sum[k] += in[k] * t.weight;
    }
    for (int x = 0; x < newWidth; ++x) {
      const float* s = sum.data() + static_cast<std::size_t>(x) * 4;
      put(x, y, plat::KitColor{ToByte(s[0]), ToByte(s[1]), ToByte(s[2]), ToByte(s[3])});
    }
  }
}

}  // namespace

bool TKitImage::Resize(int newWidth, int newHeight) {
  if (pixels == nullptr || newWidth < 1 || newHeight < 1 || newWidth > plat::kKitMaxSide ||
      newHeight > plat::kKitMaxSide || std::int64_t{newWidth} * newHeight > plat::kKitMaxPixels) {
    return false;
  }
  std::vector<std::uint8_t> buffer;
  try {
    buffer.resize(static_cast<std::size_t>(newWidth) * newHeight * bytesPerPixel);
    if (pixelType == plat::kPixelPalette8 || pixelType == plat::kPixelShared11) {
      for (int y = 0; y < newHeight; ++y) {
        const std::uint8_t* row = Row(static_cast<int>((2LL * y + 1) * height / (2LL * newHeight)));
        std::uint8_t* out = buffer.data() + static_cast<std::size_t>(y) * newWidth;
        for (int x = 0; x < newWidth; ++x) out[x] = row[(2LL * x + 1) * width / (2LL * newWidth)];
      }
    } else {
      std::vector<plat::KitColor> source =
          plat::ReadKitColors(*this, nullptr, static_cast<std::size_t>(width) * height);
      std::uint8_t* out = buffer.data();
      const int type = pixelType;
      const int bpp = bytesPerPixel;
      auto put = [&](int x, int y, plat::KitColor c) {
        plat::EncodeKitPixel(type, c, out + (static_cast<std::size_t>(y) * newWidth + x) * bpp);
      };
      // Across first works through newWidth x height pixels, down first
      // through width x newHeight; down first is done by scaling the picture
      // turned on its side, when that is the cheaper order.
      if (std::int64_t{width} * newHeight < std::int64_t{newWidth} * height) {
        std::vector<plat::KitColor> turned(source.size());
        for (int y = 0; y < height; ++y) {
          for (int x = 0; x < width; ++x) {
            turned[static_cast<std::size_t>(x) * height + y] = source[static_cast<std::size_t>(y) * width + x];
          }
        }
        source = {};
        ScaleGrid(turned.data(), height, width, newHeight, newWidth,
                  [&](int x, int y, plat::KitColor c) { put(y, x, c); });
      } else {
        ScaleGrid(source.data(), width, height, newWidth, newHeight, put);
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  storage = std::move(buffer);
  pixels = storage.data();
  width = newWidth;
  height = newHeight;
  pixelCount = newWidth * newHeight;
  pitch = newWidth * bytesPerPixel;
  return true;
}
