// sampledata: draws the game's sample data set.
//
//   sampledata DATA_FOLDER [FONT_FOLDER]
//
// Every picture is made by code; text is drawn from the DejaVu fonts in
// FONT_FOLDER (default /usr/share/fonts/truetype/dejavu). The same inputs
// give the same bytes.

#include <cstdio>

#include "tools/sampledata/sampledata.h"
#include "tools/sampledata/typeface.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: sampledata DATA_FOLDER [FONT_FOLDER]\n");
    return 2;
  }
  const char* fonts = argc == 3 ? argv[2] : sampledata::kDefaultFontFolder;
  if (!sampledata::MakeSampleData(argv[1], fonts)) {
    std::fprintf(stderr, "sampledata: could not write the data set into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
