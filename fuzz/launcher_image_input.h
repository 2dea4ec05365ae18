#pragma once
// Shared by the launcher image fuzz targets: the input becomes a file of
// the target's kind in a private folder, is loaded through TImage, and
// whatever loads is read and drawn the ways the viewer and printing do.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/input_file.h"
#include "launcher/image.h"
#include "launcher/messagebox.h"

inline const std::string& LauncherImageWorkFolder() {
  static const std::string path = [] {
    // A palette set twice would show a message box; there is no one to
    // click it.
    SetMessageBoxHook([](const wxString&, const wxString&, long, wxWindow*) { return wxOK; });
    return FuzzGameFolder("launcher_image").string();
  }();
  return path;
}

inline int FuzzLauncherImage(const std::uint8_t* data, std::size_t size, const char* fileName) {
  const std::string path = LauncherImageWorkFolder() + "/" + fileName;
  WriteInputFile(path, data, size);
  TImage image;
  if (!image.Load(path) || !image.IsValid()) return 0;
  const int w = image.Width(), h = image.Height();
  if (w <= 0 || h <= 0 || !image.Bits()) std::abort();
  // The viewer's fit and a thumbnail, the whole picture when it is small,
  // and a source rectangle partly outside it.
  image.Impl()->StretchedImage(64, 48, 0, 0, -1, -1);
  image.Impl()->StretchedImage(3, 200, 0, 0, -1, -1);
  if (std::int64_t{w} * h <= 256 * 256) image.Impl()->StretchedImage(-1, -1, 0, 0, -1, -1);
  image.Impl()->StretchedImage(10, 10, w / 2, h / 2, w, h);
  std::uint8_t r, g, b;
  for (int i = 0; i < 16; ++i) {
    const int x = (i * 7919) % w, y = (i * 104729) % h;
    image.GetRGB(x, y, &r, &g, &b);
    image.GetIndex(x, y);
  }
  image.GetRGB(w, h, &r, &g, &b);
  return 0;
}
