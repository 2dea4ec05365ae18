#pragma once
// The image the launcher's viewers hold: it picks an implementation by the
// kind of file and forwards every operation to it.

#include <wx/dc.h>

#include <cstdint>
#include <memory>
#include <string>

#include "launcher/imageimpl.h"

inline constexpr int kImageNone = -1;
inline constexpr int kImageBmp = 0;
inline constexpr int kImageJpeg = 1;
inline constexpr int kImageGif = 2;
inline constexpr int kImageXpm = 3;
inline constexpr int kImagePng = 4;

// The kind for a path's extension (the text after its last "."; the whole
// path when it has none), ignoring case; kImageNone when unknown.
int ImageKindFromPath(const std::string& path);

class TImage {
 public:
  TImage() = default;
  TImage(const TImage&) = delete;
  TImage& operator=(const TImage&) = delete;
  virtual ~TImage() = default;

  virtual int RowBytes() const;
  virtual int Width() const;
  virtual int Height() const;
  virtual int BitsPerPixel() const;
  virtual int ColourType() const;
  virtual bool IsInside(int x, int y) const;
  virtual int Create(int width, int height, int bitsPerPixel, int colourType);
  virtual bool CreateImpl(const std::string& path, int kind);
  virtual bool Draw(wxDC* dc, int x, int y, int w, int h, int sx, int sy) const;
  virtual bool StretchDraw(wxDC* dc, int x, int y, int w, int h, int sx, int sy, int sw, int sh) const;
  virtual int GetIndex(int x, int y) const;
  virtual bool GetRGB(int x, int y, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const;
  virtual bool SetIndex(int x, int y, int index);
  virtual bool SetRGB(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  virtual bool SetPalette(int n, const std::uint8_t* red, const std::uint8_t* green,
                          const std::uint8_t* blue);
  virtual bool SetPaletteRGB(int n, const std::uint8_t* rgb);
  virtual bool SetPaletteObject(std::unique_ptr<TPalette> palette);
  virtual const TPalette* GetPalette() const;
  virtual bool IsValid() const;
  virtual int Kind() const { return KindValue; }
  virtual std::uint8_t* Bits();

  // Kind -1: taken from the path.
  bool Load(const std::string& path, int kind = kImageNone);

  const std::string& Path() const { return PathText; }
  // The implementation, for its Write; null before Load or Create.
  CImageImpl* Impl() { return ImplPtr.get(); }
  const CImageImpl* Impl() const { return ImplPtr.get(); }

 private:
  int KindValue = kImageNone;
  std::string PathText;
  std::unique_ptr<CImageImpl> ImplPtr;
};
