#pragma once
// Fixed fonts: text drawn through the render device, each glyph a small
// alpha-blended texture on a sprite quad, so that it can stand over a
// rendered 3D frame. The glyphs are found in the font picture like a blit
// font's, by the alpha of the picture's columns.

#include "base/ptrarray.h"
#include "base/rect.h"
#include "base/tstring.h"
#include "engine/material.h"
#include "engine/renderdevice.h"

class TKitImage;
class TTexture;
class TTextureList;

// One glyph: its texture (16 x 16, ARGB 4444) on a quad with its own
// material. The glyph owns the material and the texture; the font's texture
// list only lists the texture.
class TFontGlyph {
 public:
  TFontGlyph(const TKitImage& picture, TTextureList* textureList, const char* textureName);
  TFontGlyph(const TFontGlyph&) = delete;
  TFontGlyph& operator=(const TFontGlyph&) = delete;
  ~TFontGlyph();

  TMaterial* material;
  TSpriteQuad sprite;
  TTexture* texture;
  // The glyph's size in the font picture.
  int width;
  int height;
};

class TFixedFont {
 public:
  // The font owns the texture list. A picture that cannot be loaded or holds
  // fewer glyphs than the charset is fatal.
  TFixedFont(const char* colourPath, const char* alphaPath, const char* aCharset, int aSpaceWidth,
             TTextureList* aTextureList);
  TFixedFont(const TFixedFont&) = delete;
  TFixedFont& operator=(const TFixedFont&) = delete;
  ~TFixedFont();

  // Glyphs centred in cells of average width + space width.
  void DrawText(TRenderDevice* device, int x, int y, const TString& text);
  void DrawTextScaled(TRenderDevice* device, int x, int y, const TString& text, float scale);
  // Glyphs at their own size, advancing by their own width.
  void DrawTextPixel(TRenderDevice* device, int x, int y, const TString& text, float scale);
  // printf-style, cut to 255 characters.
  void DrawTextFormat(TRenderDevice* device, int x, int y, const char* format, ...)
      __attribute__((format(printf, 5, 6)));
  int MeasureText(const TString& text) const;

  // The columns of the alpha run `index` of a 32-bit picture; false when the
  // picture has fewer runs.
  static bool FindGlyphColumns(const TKitImage& picture, int index, TRect& columns);
  void SliceGlyphs(const TKitImage& picture);

  TTextureList* GetTextureList() const { return textureList; }
  const TFontGlyph* GetGlyph(unsigned char code) const { return glyphs[code]; }
  int GetAverageWidth() const { return averageWidth; }
  int GetAverageHeight() const { return averageHeight; }

  TPtrArray<TFontGlyph> glyphs;
  int averageWidth = 0;
  int averageHeight = 0;
  int spaceWidth = 0;
  TString charset;
  TTextureList* textureList;

 private:
  // Deterministic, unique names of this font's glyph textures.
  int fontNumber;
};

// A 32-bit copy of the colour picture whose alpha is the alpha picture's
// 8-bit value, resized to the colour picture's size.
TKitImage MergeFontAlpha(const TKitImage& colour, const TKitImage& alpha);

extern const char* const FixedFontCharset;

extern TFixedFont* WhiteFont;
extern TFixedFont* BlackFont;

void LoadFixedFonts();
void DeleteFixedFonts();
