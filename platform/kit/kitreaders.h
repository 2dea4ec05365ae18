#pragma once
// The picture readers behind TKitImage::LoadFromMemory, one per file format.
//
// Each reader gets the whole file in memory and fills `out` through
// out.Create(width, height, type) and the image's pixels and palette. It
// returns false for anything it cannot read (the caller then empties the
// image and marks it BadData), and never reads outside [data, data + size),
// never allocates more than the image itself needs (Create enforces
// kKitMaxSide and kKitMaxPixels; check the data is long enough before
// creating), and never loops without consuming input.
//
// What each reader produces (kitformats.h has the layouts):
//  - palettised pictures -> type 8, palette filled, unused entries zero;
//  - grey pictures without alpha -> type 9;
//  - true colour without alpha -> type 24; with alpha -> type 32;
//  - 16-bit pictures with one alpha bit (TGA) -> type 15, without -> 14;
//  - rows top-down (row 0 is the top of the picture).

#include <cstddef>
#include <cstdint>

class TKitImage;

namespace plat {

bool ReadBmp(const std::uint8_t* data, std::size_t size, TKitImage& out);
bool ReadTga(const std::uint8_t* data, std::size_t size, TKitImage& out);
bool ReadPng(const std::uint8_t* data, std::size_t size, TKitImage& out);
bool ReadJpg(const std::uint8_t* data, std::size_t size, TKitImage& out);
bool ReadGif(const std::uint8_t* data, std::size_t size, TKitImage& out);
bool ReadPcx(const std::uint8_t* data, std::size_t size, TKitImage& out);
// Portable any-map: P1 to P6 (pbm, pgm, ppm).
bool ReadPpm(const std::uint8_t* data, std::size_t size, TKitImage& out);
// IFF ILBM/PBM, also under the extension "lbm".
bool ReadIff(const std::uint8_t* data, std::size_t size, TKitImage& out);
// Autodesk Animator CEL.
bool ReadCel(const std::uint8_t* data, std::size_t size, TKitImage& out);
// Sun raster.
bool ReadRas(const std::uint8_t* data, std::size_t size, TKitImage& out);

}  // namespace plat
