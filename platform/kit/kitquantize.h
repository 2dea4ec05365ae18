#pragma once
// Palettes for true-colour pictures: choosing one (the quantiser), finding the
// nearest entry, and mapping a picture onto a palette.
//
// Nearest colour: the entry with the smallest squared distance
// (dr^2 + dg^2 + db^2) over R, G and B; entries are tried from 0 up and a
// later one wins only when strictly nearer, so the lowest index wins ties.
// Alpha plays no part.

#include <cstddef>
#include <cstdint>

#include "platform/kit/kitformats.h"

namespace plat {

int NearestKitColor(const std::uint8_t* palette, int entries, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Chooses at most maxColors (1..256) colours for the given pixels and writes
// them as R, G, B triples to palette; returns how many it wrote. Pictures
// with no more distinct colours than that get exactly their colours. Larger
// ones are reduced by median cut: the box of colours with the widest
// channel range is split at the pixel-weighted median of that channel until
// there are maxColors boxes, and each box gives its pixel-weighted mean.
// Either way the entries come sorted by luminance (then by R, G, B), so the
// result depends only on the pixels.
int QuantizeKitColors(const KitColor* colors, std::size_t count, int maxColors, std::uint8_t* palette);

// Maps a width x height grid of colours onto a palette. Mode kRemapNearest
// (kitpalette.h) takes each pixel's nearest entry; any other mode diffuses
// each pixel's error to its unvisited neighbours (Floyd-Steinberg, rows left
// to right, weights 7, 3, 5, 1 sixteenths).
void RemapKitColors(const KitColor* colors, int width, int height, const std::uint8_t* palette, int entries,
                    int mode, std::uint8_t* indices);

}  // namespace plat
