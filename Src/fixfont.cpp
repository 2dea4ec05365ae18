/*
 * Loads the fixed fonts and draws text with them. The constructor loads a colour picture and an
 * alpha picture and merges them into one 32-bit picture. SliceGlyphs cuts that picture into one
 * glyph per charset character, at the alpha column runs FindGlyphColumns finds, and each glyph
 * becomes a 16 x 16 texture on its own sprite. The draw methods share DrawGlyphs, which walks the
 * text and asks a placing function for each glyph's corners and advance. WhiteFont and BlackFont
 * stay null until LoadFixedFonts runs.
 */
#include "Src/fixfont.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "Src/columnruns.h"
#include "Src/resourcer.h"
#include "base/debugger.h"
#include "base/kitload.h"
#include "engine/texture.h"
#include "engine/texturelist.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

const char* const FixedFontCharset = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

TFixedFont* WhiteFont = nullptr;
TFixedFont* BlackFont = nullptr;

namespace {

// A column counts as part of a glyph when some pixel in it has alpha above this fraction of full.
constexpr float AlphaThreshold = 0.4f;
constexpr int GlyphTextureSide = 16;
constexpr float GlyphTextureEdge = 0.99f;
// DrawTextFormat's stack buffer holds 255 characters plus the terminator.
constexpr int FormatBufferSize = 256;

TDebugger& Info(int line) { return BeginInfoLine("Src\\fixfont", line); }
TDebugger& Fatal(int line) { return BeginFatalLine("Src\\fixfont", line); }

// Fonts made so far in this run; each font's number keeps its glyph
// textures' names apart from every other font's.
int FontsMade = 0;

void SetCorners(TSpriteQuad& sprite, float x0, float y0, float x1, float y1) {
  sprite.corner0.x = x0;
  sprite.corner0.y = y0;
  sprite.corner1.x = x1;
  sprite.corner1.y = y1;
}

// Draws the text from (x, y): a space moves the pen a scaled cell, a line
// break to the start of the next scaled line; `place` sets a glyph's corners
// for the pen and says how far the pen then moves.
template <class Place>
void DrawGlyphs(TFixedFont& font, TRenderDevice* device, int x, int y, const TString& text, float s,
                Place place) {
  float px = static_cast<float>(x);
  float py = static_cast<float>(y);
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    const auto code = static_cast<unsigned char>(c);
    if (c == ' ') {
      // A space moves the pen a whole scaled cell. With averageWidth 10, spaceWidth 2 and s 2,
      // that is 24 pixels.
      px += s * (font.averageWidth + font.spaceWidth);
    } else if (c == '\n') {
      py += s * (font.averageHeight + font.spaceWidth);
      px = static_cast<float>(x);
    } else if (TFontGlyph* glyph = code < 0x80 ? font.glyphs[code] : nullptr) {
      // Each glyph has a single sprite that every occurrence reuses, so its corners must be set
      // for this pen position before it is drawn.
      const float advance = place(*glyph, px, py);
      device->SetMaterial(glyph->material);
      device->DrawSprite(&glyph->sprite);
      px += advance;
    }
  }
}

}  // namespace

TKitImage MergeFontAlpha(const TKitImage& colour, const TKitImage& alpha) {
  TKitImage shape(alpha);
  TKitImage merged(colour);
  // The alpha picture is converted to 8-bit palette so that each pixel's single byte can be copied
  // as alpha. If any resize or conversion fails, an empty image is returned, and the constructor's
  // IsOk check turns that into a fatal error.
  if (!shape.Resize(colour.Width(), colour.Height()) || !shape.Convert(plat::kPixelPalette8) ||
      !merged.Convert(plat::kPixelBgra32))
    return TKitImage();
  for (int y = 0; y < merged.Height(); ++y)
    for (int x = 0; x < merged.Width(); ++x) merged.PixelAt(x, y)[3] = *shape.PixelAt(x, y);
  return merged;
}

TFontGlyph::TFontGlyph(const TKitImage& picture, TTextureList* textureList, const char* textureName)
    : material(new TMaterial),
      sprite(material),
      texture(nullptr),
      width(picture.Width()),
      height(picture.Height()) {
  // The glyph is squeezed to 16 x 16 whatever its size. width and height keep the size it had in
  // the picture, so the draw methods can stretch the quad back to it.
  TKitImage scaled(picture);
  scaled.Resize(GlyphTextureSide, GlyphTextureSide);
  scaled.Convert(plat::kPixelArgb4444);
  material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  sprite.corner0.u = 0.0f;
  sprite.corner0.v = 0.0f;
  sprite.corner1.u = GlyphTextureEdge;
  sprite.corner1.v = GlyphTextureEdge;
  texture = new TTexture(scaled, textureName, plat::kPixelArgb4444, kTextureFromList);
  material->texture = texture;
  if (textureList) textureList->Add(texture);
}

TFontGlyph::~TFontGlyph() {
  delete texture;
  delete material;
}

TFixedFont::TFixedFont(const char* colourPath, const char* alphaPath, const char* aCharset, int aSpaceWidth,
                       TTextureList* aTextureList)
    : glyphs(256, TPtrArray<TFontGlyph>::DeleteItem, 16),
      spaceWidth(aSpaceWidth),
      charset(aCharset),
      textureList(aTextureList),
      fontNumber(++FontsMade) {
  TKitImage colour;
  TKitImage alpha;
  // A colour picture that fails to load is only reported after the alpha check, through the empty
  // merged image.
  const bool colourLoaded = LoadKitImage(colour, colourPath);
  if (!LoadKitImage(alpha, alphaPath)) {
    Fatal(__LINE__).Append("ERROR: Couldn't load font file: ").Append(alphaPath).End();
    return;
  }
  TKitImage merged = colourLoaded ? MergeFontAlpha(colour, alpha) : TKitImage();
  if (!merged.IsOk()) {
    Fatal(__LINE__).Append("ERROR: Couldn't load font file: ").Append(colourPath).End();
    return;
  }
  SliceGlyphs(merged);
  int count = 0;
  int widths = 0;
  int heights = 0;
  // The averages cover only the glyphs actually made, with integer division: widths 8, 10 and 12
  // give averageWidth 10. If no glyph was made, both averages stay 0.
  for (const TFontGlyph* glyph : glyphs) {
    if (!glyph) continue;
    ++count;
    widths += glyph->width;
    heights += glyph->height;
  }
  if (count > 0) {
    averageWidth = widths / count;
    averageHeight = heights / count;
  }
}

TFixedFont::~TFixedFont() {
  // The list only points to the glyphs' textures: it goes first.
  delete textureList;
  textureList = nullptr;
  glyphs.Clear();
}

bool TFixedFont::FindGlyphColumns(const TKitImage& picture, int index, TRect& columns) {
  if (picture.PixelType() != plat::kPixelBgra32) return false;
  // A column's alpha is the largest alpha of any of its pixels, divided by 256, so full alpha 255
  // comes out just under 1.
  const auto alpha = [&](int x) {
    float v = 0.0f;
    for (int y = 0; y < picture.Height(); ++y)
      v = std::max(v, static_cast<float>(picture.PixelAt(x, y)[3]) / 256.0f);
    return v;
  };
  int start = 0;
  int end = 0;
  // index selects the index-th run of columns whose alpha exceeds the threshold, so the charset's
  // order must match the glyphs' left-to-right order in the picture.
  if (!FindColumnRun(picture.Width(), AlphaThreshold, index, alpha, start, end)) return false;
  columns = TRect(start, 0, end, picture.Height());
  return true;
}

void TFixedFont::SliceGlyphs(const TKitImage& picture) {
  for (int i = 0; i < charset.GetLength(); ++i) {
    const char c = charset[i];
    TRect columns;
    if (!FindGlyphColumns(picture, i, columns)) {
      Fatal(__LINE__)
          .Append("Font Error: Not enough chars in the font source image. Stopped at char ")
          .Append(i)
          .Append(" (\"")
          .Append(c)
          .Append("\" )")
          .End();
      return;
    }
    const auto code = static_cast<unsigned char>(c);
    TString name;
    // Font 1's glyph for 'A' (code 65) is named "FontChar 1-65".
    name.Format("FontChar %d-%d", fontNumber, code);
    TFontGlyph*& slot = glyphs[code];
    // If the charset lists a character twice, the later glyph replaces the earlier one, which is
    // deleted first.
    delete slot;
    slot = new TFontGlyph(picture.Crop(columns), textureList, name.GetText());
  }
}

void TFixedFont::DrawText(TRenderDevice* device, int x, int y, const TString& text) {
  DrawTextScaled(device, x, y, text, 1.0f);
}

void TFixedFont::DrawTextScaled(TRenderDevice* device, int x, int y, const TString& text, float scale) {
  const float s = scale;
  DrawGlyphs(*this, device, x, y, text, s, [&](TFontGlyph& glyph, float px, float py) {
    // The glyph is centred in its cell. With s 1, px 0, averageWidth 10 and a glyph 6 wide, cx is
    // 5 and the corners run from 2 to 8.
    const float cx = px + s * averageWidth * 0.5f;
    const float cy = py + s * averageHeight * 0.5f;
    SetCorners(glyph.sprite, cx - s * glyph.width * 0.5f, cy - s * glyph.height * 0.5f,
               cx + s * glyph.width * 0.5f, cy + s * glyph.height * 0.5f);
    return s * (averageWidth + spaceWidth);
  });
}

void TFixedFont::DrawTextPixel(TRenderDevice* device, int x, int y, const TString& text, float scale) {
  DrawGlyphs(*this, device, x, y, text, scale, [&](TFontGlyph& glyph, float px, float py) {
    // The quad keeps the glyph's unscaled size, so here scale affects only spaces and line breaks
    // in DrawGlyphs.
    SetCorners(glyph.sprite, px + 0.5f, py + 0.5f, px + glyph.width + 0.5f, py + glyph.height + 0.5f);
    return static_cast<float>(glyph.width + spaceWidth);
  });
}

void TFixedFont::DrawTextFormat(TRenderDevice* device, int x, int y, const char* format, ...) {
  char buffer[FormatBufferSize];
  va_list arguments;
  va_start(arguments, format);
  const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
  va_end(arguments);
  // vsnprintf returns a negative value on an encoding error, and the text is then drawn empty.
  // Longer output is simply cut at 255 characters.
  if (written < 0) buffer[0] = '\0';
  DrawText(device, x, y, buffer);
}

int TFixedFont::MeasureText(const TString& text) const {
  int width = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    const char c = text[i];
    const auto code = static_cast<unsigned char>(c);
    // Each glyph adds its picture width alone, and spaces or unknown characters add spaceWidth: "A
    // B" with glyphs 8 wide measures 8 + 2 + 8 = 18.
    const TFontGlyph* glyph = c != ' ' && code < 0x80 ? glyphs[code] : nullptr;
    width += glyph ? glyph->width : spaceWidth;
  }
  return width;
}

void LoadFixedFonts() {
  Info(__LINE__).Append("Loading FixedFonts..").End();
  const TString white = DataFolder + "GfxCmn\\Fonts\\WhiteFont.tga";
  const TString black = DataFolder + "GfxCmn\\Fonts\\BlackFont.tga";
  // BlackFont takes its alpha from the white picture, so both fonts' glyphs are sliced at the same
  // alpha runs.
  WhiteFont = new TFixedFont(white.GetText(), white.GetText(), FixedFontCharset, 2, new TTextureList);
  BlackFont = new TFixedFont(black.GetText(), white.GetText(), FixedFontCharset, 2, new TTextureList);
  for (unsigned code = 0; code < 256; ++code) {
    const TFontGlyph* whiteGlyph = WhiteFont->GetGlyph(static_cast<unsigned char>(code));
    // Only codes that have a white glyph are visited, so a black glyph whose code WhiteFont lacks
    // keeps its flags.
    if (!whiteGlyph) continue;
    whiteGlyph->texture->flags = 0;
    if (const TFontGlyph* blackGlyph = BlackFont->GetGlyph(static_cast<unsigned char>(code)))
      blackGlyph->texture->flags = 0;
  }
  Info(__LINE__).Append("..Done").End();
}

void DeleteFixedFonts() {
  Info(__LINE__).Append("Deleting FixedFonts.").End();
  // Deleting a font deletes its texture list and all its glyphs.
  delete WhiteFont;
  WhiteFont = nullptr;
  delete BlackFont;
  BlackFont = nullptr;
}
