/*
 * Picks palettes for true-colour pictures and maps pictures onto them. QuantizeKitColors packs
 * each pixel into a 24-bit key, sorts the keys and counts equal ones into buckets. If there are
 * too many buckets, it splits ranges of the bucket array by median cut and averages each range
 * into one entry. RemapKitColors turns pixels into indices through a NearestCache, which wraps
 * NearestKitColor. Its error-diffusion mode carries each pixel's error in two row buffers that
 * swap after every row.
 */
#include "platform/kit/kitquantize.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/kitpalette.h"

namespace plat {

namespace {

// R goes in bits 16-23, G in 8-15 and B in 0-7, so (1, 2, 3) becomes 0x010203 and sorting keys
// orders colours by R, then G, then B.
std::uint32_t Key(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return (std::uint32_t{r} << 16) | (std::uint32_t{g} << 8) | b;
}

// Channel 0 is R (shift 16), 1 is G (shift 8) and 2 is B (shift 0).
int Channel(std::uint32_t key, int channel) { return (key >> (16 - 8 * channel)) & 0xFF; }

// Remembers the answers of the nearest-colour search; pictures repeat
// their colours, and the search tries every entry. Only the first colours
// met are remembered, so that a picture of millions of distinct colours
// does not grow the map to hundreds of megabytes.
class NearestCache {
 public:
  NearestCache(const std::uint8_t* palette, int entries) : palette(palette), entries(entries) {}

  std::uint8_t Find(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint32_t key = Key(r, g, b);
    auto found = known.find(key);
    if (found != known.end()) return found->second;
    auto index = static_cast<std::uint8_t>(NearestKitColor(palette, entries, r, g, b));
    if (known.size() < kMostKnown) known.emplace(key, index);
    return index;
  }

  static constexpr std::size_t kMostKnown = std::size_t{1} << 16;

 private:
  const std::uint8_t* palette;
  int entries;
  std::unordered_map<std::uint32_t, std::uint8_t> known;
};

struct Bucket {
  std::uint32_t key;
  std::uint32_t count;
};

void SortByLuminance(std::vector<std::uint32_t>& keys) {
  std::sort(keys.begin(), keys.end(), [](std::uint32_t a, std::uint32_t b) {
    auto la = KitLuminance(Channel(a, 0), Channel(a, 1), Channel(a, 2));
    auto lb = KitLuminance(Channel(b, 0), Channel(b, 1), Channel(b, 2));
    return la != lb ? la < lb : a < b;
  });
}

// The widest channel of a run of buckets and its range.
std::pair<int, int> WidestChannel(const Bucket* first, const Bucket* last) {
  // Starting at -1 lets a single-colour box, range 0, still report channel 0; the strict
  // comparison makes R win ties over G and G over B.
  int best = 0;
  int bestRange = -1;
  for (int c = 0; c < 3; ++c) {
    int lo = 255;
    int hi = 0;
    for (const Bucket* b = first; b != last; ++b) {
      lo = std::min(lo, Channel(b->key, c));
      hi = std::max(hi, Channel(b->key, c));
    }
    if (hi - lo > bestRange) {
      bestRange = hi - lo;
      best = c;
    }
  }
  return {best, bestRange};
}

}  // namespace

int NearestKitColor(const std::uint8_t* palette, int entries, std::uint8_t r, std::uint8_t g,
                    std::uint8_t b) {
  int best = 0;
  int bestDistance = -1;
  for (int k = 0; k < entries; ++k) {
    int dr = palette[k * 3] - r;
    int dg = palette[k * 3 + 1] - g;
    int db = palette[k * 3 + 2] - b;
    int d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      best = k;
      bestDistance = d;
      // Distance 0 cannot be beaten, so the search stops early; with no entries the result is
      // index 0.
      if (d == 0) break;
    }
  }
  return best;
}

int QuantizeKitColors(const KitColor* colors, std::size_t count, int maxColors, std::uint8_t* palette) {
  maxColors = std::clamp(maxColors, 1, 256);
  // Returns 0 with the palette untouched when there are no pixels.
  if (count == 0) return 0;
  std::vector<std::uint32_t> keys(count);
  for (std::size_t i = 0; i < count; ++i) keys[i] = Key(colors[i].r, colors[i].g, colors[i].b);
  // Sorting puts equal colours next to each other, so one pass builds buckets of distinct keys in
  // ascending order, each with a count of at least 1.
  std::sort(keys.begin(), keys.end());
  std::vector<Bucket> buckets;
  for (std::uint32_t key : keys) {
    if (buckets.empty() || buckets.back().key != key) buckets.push_back({key, 0});
    ++buckets.back().count;
  }
  keys.clear();

  std::vector<std::uint32_t> chosen;
  if (buckets.size() <= static_cast<std::size_t>(maxColors)) {
    for (const Bucket& b : buckets) chosen.push_back(b.key);
  } else {
    // Boxes are [begin, end) ranges of the bucket array, with their widest
    // channel worked out once.
    struct Box {
      std::size_t begin;
      std::size_t end;
      int channel;
      int range;
    };
    auto makeBox = [&buckets](std::size_t begin, std::size_t end) {
      auto [channel, range] = WidestChannel(buckets.data() + begin, buckets.data() + end);
      return Box{begin, end, channel, range};
    };
    std::vector<Box> boxes{makeBox(0, buckets.size())};
    while (boxes.size() < static_cast<std::size_t>(maxColors)) {
      // boxes.size() means no box was found. A box qualifies only if it holds two or more distinct
      // colours; if none qualifies, fewer than maxColors boxes remain.
      std::size_t pick = boxes.size();
      int pickRange = 0;
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].end - boxes[i].begin >= 2 && boxes[i].range > pickRange) {
          pick = i;
          pickRange = boxes[i].range;
        }
      }
      if (pick == boxes.size()) break;
      Box box = boxes[pick];
      int channel = box.channel;
      // The split sorts only this box's range, so the ranges of the other boxes stay valid; ties
      // fall back to the key, so the order is repeatable.
      std::sort(buckets.begin() + box.begin, buckets.begin() + box.end,
                [channel](const Bucket& a, const Bucket& b) {
                  int ca = Channel(a.key, channel);
                  int cb = Channel(b.key, channel);
                  return ca != cb ? ca < cb : a.key < b.key;
                });
      std::uint64_t total = 0;
      for (std::size_t i = box.begin; i < box.end; ++i) total += buckets[i].count;
      std::uint64_t running = 0;
      // The split falls at the first bucket where the running count reaches half the total. It is
      // at most end - 1, so both halves are non-empty; counts 1, 1, 6 split before the 6, counts
      // 6, 1, 1 after it.
      std::size_t split = box.begin + 1;
      for (std::size_t i = box.begin; i < box.end - 1; ++i) {
        running += buckets[i].count;
        split = i + 1;
        if (running * 2 >= total) break;
      }
      boxes[pick] = makeBox(box.begin, split);
      boxes.push_back(makeBox(split, box.end));
    }
    for (const Box& box : boxes) {
      std::size_t begin = box.begin;
      std::size_t end = box.end;
      std::uint64_t sum[3] = {0, 0, 0};
      std::uint64_t weight = 0;
      for (std::size_t i = begin; i < end; ++i) {
        for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{buckets[i].count} * Channel(buckets[i].key, c);
        weight += buckets[i].count;
      }
      std::uint8_t mean[3];
      // Weight is never 0, since every box holds a bucket; the sum is rounded, so a sum of 5 over
      // weight 2 gives 3.
      for (int c = 0; c < 3; ++c) mean[c] = static_cast<std::uint8_t>((sum[c] + weight / 2) / weight);
      chosen.push_back(Key(mean[0], mean[1], mean[2]));
    }
    std::sort(chosen.begin(), chosen.end());
    // Two boxes can average to the same colour, so after de-duplication fewer than maxColors
    // entries may come back.
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  }
  SortByLuminance(chosen);
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    for (int c = 0; c < 3; ++c) palette[i * 3 + c] = static_cast<std::uint8_t>(Channel(chosen[i], c));
  }
  return static_cast<int>(chosen.size());
}

void RemapKitColors(const KitColor* colors, int width, int height, const std::uint8_t* palette, int entries,
                    int mode, std::uint8_t* indices) {
  NearestCache cache(palette, entries);
  std::size_t count = static_cast<std::size_t>(width) * height;
  if (mode == kRemapNearest) {
    for (std::size_t i = 0; i < count; ++i) indices[i] = cache.Find(colors[i].r, colors[i].g, colors[i].b);
    return;
  }
  // Errors are kept in sixteenths; each row has a spare cell on either side.
  std::size_t cells = (static_cast<std::size_t>(width) + 2) * 3;
  std::vector<int> current(cells, 0);
  std::vector<int> next(cells, 0);
  for (int y = 0; y < height; ++y) {
    std::fill(next.begin(), next.end(), 0);
    for (int x = 0; x < width; ++x) {
      const KitColor& c = colors[static_cast<std::size_t>(y) * width + x];
      std::array<int, 3> value = {c.r, c.g, c.b};
      std::size_t here = (static_cast<std::size_t>(x) + 1) * 3;
      // Integer division drops fractions toward zero, and clamping keeps the value a valid byte
      // for the cache key.
      for (int k = 0; k < 3; ++k) value[k] = std::clamp(value[k] + current[here + k] / 16, 0, 255);
      std::uint8_t index =
          cache.Find(static_cast<std::uint8_t>(value[0]), static_cast<std::uint8_t>(value[1]),
                     static_cast<std::uint8_t>(value[2]));
      indices[static_cast<std::size_t>(y) * width + x] = index;
      for (int k = 0; k < 3; ++k) {
        // The error is taken from the clamped value, so it includes the carried error but not the
        // part lost to clamping.
        int error = value[k] - palette[index * 3 + k];
        current[here + 3 + k] += error * 7;
        next[here - 3 + k] += error * 3;
        next[here + k] += error * 5;
        next[here + 3 + k] += error;
      }
    }
    // After the swap, the error gathered for the next row becomes current, and the old buffer is
    // zeroed at the start of the next row.
    std::swap(current, next);
  }
}

}  // namespace plat
