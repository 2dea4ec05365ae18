#pragma once
// PNG files for the image library through libpng.

#include <string>

#include "launcher/imageimpl.h"

class CImagePNG : public CImageFile {
 public:
  using CImageFile::CImageFile;
  bool Read(const std::string& path) override;
  bool Write(const std::string& path) override;
};
