#pragma once
// Blit fonts: 2D text pasted glyph by glyph into the locked screen buffers.
// The glyphs are cut out of one picture in which the characters stand side
// by side, separated by empty columns; a glyph is a run of columns whose
// brightest ink reaches the font's threshold.

#include "base/ptrarray.h"
#include "base/rect.h"
#include "base/tstring.h"

class TKitImage;

// Horizontal alignments of DrawText.
enum : int {
  kAlignLeft = 0,
  kAlignRight = 1,
  kAlignCentre = 2,
};
// Vertical alignments of DrawText.
enum : int {
  kAlignTop = 0,
  kAlignBottom = 1,
  kAlignMiddle = 2,
};
// Glyph modes of DrawText.
enum : int {
  kGlyphFontDefault = 0,
  kGlyphOpaque = 1,
  kGlyphKeyed = 2,
};
// Buffer choices of DrawText.
enum : int {
  kDrawFront = 0,
  kDrawBack = 1,
  kDrawBoth = 2,
};

// One glyph picture in the display pixel format; owned.
class TBlitGlyph {
 public:
  explicit TBlitGlyph(TKitImage* aPicture) : picture(aPicture) {}
  TBlitGlyph(const TBlitGlyph&) = delete;
  TBlitGlyph& operator=(const TBlitGlyph&) = delete;
  ~TBlitGlyph();

  TKitImage* picture;
};

class TBlitFont {
 public:
  // The most lines DrawText writes; the text beyond them is dropped.
  static constexpr int MaxLines = 20;

  // Loads and slices the picture; a picture that cannot be loaded or holds
  // fewer glyphs than the charset is fatal.
  TBlitFont(const char* path, const char* aCharset, int aSpaceWidth, bool darkInk, bool keyed,
            float threshold);
  TBlitFont(const TBlitFont&) = delete;
  TBlitFont& operator=(const TBlitFont&) = delete;

  // Word-wraps the text into the rect's width and draws it with the
  // alignments (kAlign...), glyph mode (kGlyph...) into the buffers
  // (kDraw...). The text stays inside the rect: only the lines whose ink
  // the rect's height holds are drawn (one at least), the last of them
  // ending in an ellipsis when text is left over.
  void DrawText(TString text, TRect rect, int horizontal, int vertical, int glyphMode, int bufferChoice);
  // The text's width in pixels; blanks, codes 0x80 and above and characters
  // without a glyph count as the space width.
  int MeasureText(TString text) const;
  // Draws prepared lines into a locked buffer from the top y on.
  void DrawLines(TKitImage* image, bool front, const TRect& rect, const TString* lines, int count, int top,
                 int horizontal, bool keyed);

  // DrawText's line breaking: fills at most MaxLines lines, gives their
  // number; starts, when given, receives where in the text each line began.
  int BreakLines(const TString& text, int width, TString* lines, int* starts = nullptr) const;
  // The text when it fits the width on one line; otherwise its longest start
  // that fits followed by an ellipsis ("..."), or as much of the ellipsis as
  // fits.
  TString FitWithEllipsis(const TString& text, int width) const;
  // Every character of the text has a glyph or is a blank.
  bool DrawsWhole(const TString& text) const;
  // The y of the first of count lines in the rect.
  int TopOfLines(const TRect& rect, int vertical, int count) const;
  // The most lines, up to count and one at least, whose ink lies inside the
  // rect with the vertical alignment.
  int LinesThatFit(const TRect& rect, int vertical, int count) const;
  // The lines DrawText draws into the rect, their number returned: those
  // that fit, the last carrying whatever of the text is left, cut with an
  // ellipsis when it does not fit. whole, when given, tells whether nothing
  // was cut.
  int LayOutLines(const TString& text, const TRect& rect, int vertical, TString* lines, bool* whole) const;
  // DrawText shows all of the text in the rect.
  bool ShowsWhole(const TString& text, const TRect& rect, int vertical) const;

  // The columns of glyph run `index` of a 24-bit picture, one column wider on
  // each side; false when the picture has fewer runs.
  bool FindGlyphColumns(const TKitImage& picture, int index, float threshold, TRect& columns) const;
  void SliceGlyphs(const TKitImage& picture, float threshold);

  int GetAverageWidth() const { return averageWidth; }
  int GetAverageHeight() const { return averageHeight; }
  int GetSpaceWidth() const { return spaceWidth; }
  // The glyph of a character code, or null.
  const TBlitGlyph* GetGlyph(unsigned char code) const { return glyphs[code]; }

  TPtrArray<TBlitGlyph> glyphs;
  int averageWidth = 0;
  int averageHeight = 0;
  // The rows of a line that hold ink in some glyph, from inkTop to before
  // inkBottom; the rows above and below are blank in every glyph.
  int inkTop = 0;
  int inkBottom = 0;
  int spaceWidth = 0;
  TString charset;
  unsigned char darkInkFlag = 0;
  unsigned char keyedFlag = 0;

 private:
  // The glyph drawn for a character; null for a blank, a code 0x80 or above
  // and a character without a glyph, which all advance by the space width.
  const TBlitGlyph* DrawableGlyph(char c) const;
  // inkTop and inkBottom from the 24-bit font picture.
  void FindInkRows(const TKitImage& picture, float threshold);
  int MeasureChars(const char* text, int length) const;

  TString path;
};

// The 94 characters of most fonts and the 75 of the sign-in font.
extern const char* const FullCharset;
extern const char* const SignInCharset;

extern TBlitFont* StandardFont;
extern TBlitFont* DialogFont;
extern TBlitFont* DialogTitleFont;
extern TBlitFont* CashFont;
extern TBlitFont* SignInFont;
extern TBlitFont* TinyWhiteFont;
extern TBlitFont* TinyBlackFont;

// How LoadBlitFonts makes each global font, in its order.
struct TBlitFontPlan {
  TBlitFont** global;
  const char* file;
  const char* charset;
  int spaceWidth;
  bool darkInk;
  bool keyed;
  float threshold;
};
extern const TBlitFontPlan BlitFontPlans[7];

// Loads the seven fonts from DataFolder; needs an open video system.
void LoadBlitFonts();
void DeleteBlitFonts();
