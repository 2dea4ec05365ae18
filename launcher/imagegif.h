#pragma once
// GIF files for the image library: our own LZW decoder, and a GIF87a
// writer for pictures of 8 bits per pixel with a palette.

#include <cstdint>
#include <string>

#include "launcher/imageimpl.h"

class CImageGIF : public CImageFile {
 public:
  using CImageFile::CImageFile;
  bool Read(const std::string& path) override;
  bool Write(const std::string& path) override;

 private:
  // Encoder state: the pixel walk and the bit accumulator.
  int EncodeWidth = 0;
  int EncodeHeight = 0;
  int CurrentX = 0;
  int CurrentY = 0;
  std::int64_t PixelsLeft = 0;
  int BitsPerPixelWritten = 8;
  std::uint32_t Accumulator = 0;
  int AccumulatedBits = 0;

  friend class TGifEncoder;
};
