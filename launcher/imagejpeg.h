#pragma once
// JPEG files for the image library through libjpeg: read as 8-bit
// palette pictures (128 colours, or 256 greys), written as RGB.

#include <string>

#include "launcher/imageimpl.h"

class CImageJPEG : public CImageFile {
 public:
  using CImageFile::CImageFile;
  bool Read(const std::string& path) override;
  bool Write(const std::string& path) override;

  int Quality = 30;
};
