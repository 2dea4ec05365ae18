#pragma once
// Baseline JPEG files through libjpeg, from R, G, B triples.

#include <string>
#include <vector>

#include "tools/sampledata/palette.h"

namespace sampledata {

// Writes the picture at quality 85; false when the file cannot be written.
bool WriteJpeg(const std::string& path, int width, int height, const std::vector<Rgb>& pixels);

}  // namespace sampledata
