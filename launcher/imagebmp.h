#pragma once
// BMP files (and bare DIBs) for the image library.

#include <string>

#include "launcher/imageimpl.h"

class CImageBMP : public CImageFile {
 public:
  using CImageFile::CImageFile;
  bool Read(const std::string& path) override;
  bool Write(const std::string& path) override;
};
