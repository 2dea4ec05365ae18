/*
 * Loads bitmap fonts from picture files in which the characters of a charset stand side by side,
 * each one a run of columns whose ink reaches a threshold. Each character is cut into its own
 * image and stored by its character code. Text is measured from glyph widths, broken into lines
 * that fit a rectangle's width, cut down to the lines that fit its height with an ellipsis on the
 * last, and blitted keyed or plain into the front buffer, the back buffer or both. LoadBlitFonts
 * makes the seven global fonts from BlitFontPlans and DeleteBlitFonts frees them; VideoSystem must
 * exist before loading, since glyphs take its pixel format.
 */
#include "Src/blitfont.h"

#include <algorithm>
#include <cstdint>

#include "Src/columnruns.h"
#include "Src/eventdispatcher.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "base/kitload.h"
#include "engine/renderdevice.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

// The order of each charset must match the order of the glyphs in its picture: the i-th character
// takes the i-th run of inked columns.
const char* const FullCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789~!@#$%^&*()_+|`-=\\{}:\"<>?[];',./";
const char* const SignInCharset =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!$()-=\\:\"?,./";

TBlitFont* StandardFont = nullptr;
TBlitFont* DialogFont = nullptr;
TBlitFont* DialogTitleFont = nullptr;
TBlitFont* CashFont = nullptr;
TBlitFont* SignInFont = nullptr;
TBlitFont* TinyWhiteFont = nullptr;
TBlitFont* TinyBlackFont = nullptr;

namespace {

// Lock selectors DrawText passes to the render device for the front and back buffer.
constexpr std::uint32_t LockFront = 3;
constexpr std::uint32_t LockBack = 2;

TDebugger& Info(int line) { return BeginInfoLine("Src\\blitfont", line); }
TDebugger& Fatal(int line) { return BeginFatalLine("Src\\blitfont", line); }

// The only places where BreakLines may end a line.
bool IsBreak(char c) { return c == ' ' || c == '\n'; }

}  // namespace

// A glyph owns its picture.
TBlitGlyph::~TBlitGlyph() { delete picture; }

// A picture that cannot be loaded is logged as fatal and leaves the font with no glyphs. The
// averages are integer means, so glyph widths of 7, 8 and 9 give 8.
TBlitFont::TBlitFont(const char* aPath, const char* aCharset, int aSpaceWidth, bool darkInk, bool keyed,
                     float threshold)
    : glyphs(256, TPtrArray<TBlitGlyph>::DeleteItem, 16),
      spaceWidth(aSpaceWidth),
      charset(aCharset),
      darkInkFlag(darkInk ? 1 : 0),
      keyedFlag(keyed ? 1 : 0),
      path(aPath) {
  TKitImage picture;
  if (!LoadKitImage(picture, path) || !picture.Convert(plat::kPixelBgr24)) {
    Fatal(__LINE__).Append("ERROR: Couldn't load font file: ").Append(path).End();
    return;
  }
  SliceGlyphs(picture, threshold);
  FindInkRows(picture, threshold);
  int count = 0;
  int widths = 0;
  int heights = 0;
  for (const TBlitGlyph* glyph : glyphs) {
    if (!glyph) continue;
    ++count;
    widths += glyph->picture->Width();
    heights += glyph->picture->Height();
  }
  if (count > 0) {
    averageWidth = widths / count;
    averageHeight = heights / count;
  }
}

// Brightness is the channel sum over 765, so white is 1.0; dark-ink fonts invert it. inkTop and
// inkBottom bound the rows holding any pixel at or above the threshold, and the whole height is
// used when none does.
void TBlitFont::FindInkRows(const TKitImage& picture, float threshold) {
  inkTop = picture.Height();
  inkBottom = 0;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint8_t* p = picture.PixelAt(x, y);
      const float brightness = static_cast<float>(p[0] + p[1] + p[2]) / 765.0f;
      if ((darkInkFlag ? 1.0f - brightness : brightness) < threshold) continue;
      inkTop = std::min(inkTop, y);
      inkBottom = std::max(inkBottom, y + 1);
    }
  if (inkTop >= inkBottom) {
    inkTop = 0;
    inkBottom = picture.Height();
  }
}

// A column's ink is its strongest pixel. The run found is widened by one column on each side.
bool TBlitFont::FindGlyphColumns(const TKitImage& picture, int index, float threshold, TRect& columns) const {
  if (picture.PixelType() != plat::kPixelBgr24) return false;
  const auto ink = [&](int x) {
    float v = 0.0f;
    for (int y = 0; y < picture.Height(); ++y) {
      const std::uint8_t* p = picture.PixelAt(x, y);
      const float brightness = static_cast<float>(p[0] + p[1] + p[2]) / 765.0f;
      v = std::max(v, darkInkFlag ? 1.0f - brightness : brightness);
    }
    return v;
  };
  int start = 0;
  int end = 0;
  if (!FindColumnRun(picture.Width(), threshold, index, ink, start, end)) return false;
  columns = TRect(start - 1, 0, end + 1, picture.Height());
  return true;
}

// Stops at the first character that has no run, leaving it and the rest without glyphs. A
// character listed twice keeps its later glyph, and the earlier one is deleted.
void TBlitFont::SliceGlyphs(const TKitImage& picture, float threshold) {
  for (int i = 0; i < charset.GetLength(); ++i) {
    const char c = charset[i];
    TRect columns;
    if (!FindGlyphColumns(picture, i, threshold, columns)) {
      Fatal(__LINE__)
          .Append("Font Error: Not enough chars in the font source image. Stopped at char ")
          .Append(i)
          .Append(" (\"")
          .Append(c)
          .Append("\" )")
          .End();
      return;
    }
    auto* glyph = new TKitImage(picture.Crop(columns));
    if (!glyph->IsOk() || !VideoSystem || !glyph->Convert(VideoSystem->GetPixelFormat())) {
      delete glyph;
      Fatal(__LINE__).Append("ERROR: Couldn't load font file: ").Append(path).End();
      return;
    }
    TBlitGlyph*& slot = glyphs[static_cast<unsigned char>(c)];
    delete slot;
    slot = new TBlitGlyph(glyph);
  }
}

// Space, codes of 0x80 and above, and characters missing from the charset give null, and callers
// advance spaceWidth for them.
const TBlitGlyph* TBlitFont::DrawableGlyph(char c) const {
  const auto code = static_cast<unsigned char>(c);
  if (c == ' ' || code >= 0x80) return nullptr;
  return glyphs[code];
}

// For example, "Ab " with A 7 wide, b 6 wide and a spaceWidth of 6 measures 19.
int TBlitFont::MeasureChars(const char* text, int length) const {
  int width = 0;
  for (int i = 0; i < length; ++i) {
    const TBlitGlyph* glyph = DrawableGlyph(text[i]);
    width += glyph ? glyph->picture->Width() : spaceWidth;
  }
  return width;
}

int TBlitFont::MeasureText(TString text) const { return MeasureChars(text.GetText(), text.GetLength()); }

// lines and starts must hold MaxLines entries; starts gets each line's offset into text. Take
// "hello world" with only "hello wor" fitting. fits is 9 and g backs from 8 to the space at 5, so
// the line is "hello" and "world" is left. With no break, g reaches 0 and the line is one
// character. A newline before g ends the line there.
int TBlitFont::BreakLines(const TString& text, int width, TString* lines, int* starts) const {
  TString rest = text;
  int consumed = 0;
  int count = 0;
  while (count < MaxLines) {
    const char* r = rest.GetText();
    const int length = rest.GetLength();
    if (starts) starts[count] = consumed;
    if (MeasureChars(r, length) <= width) {
      rest.Trim();
      lines[count++] = rest;
      break;
    }
    // The longest prefix that fits; g is the index of its last character.
    int fits = length;
    while (fits > 0 && MeasureChars(r, fits) > width) --fits;
    int g = fits > 0 ? fits - 1 : 0;
    while (g > 0 && !IsBreak(r[g])) --g;
    for (int j = 0; j < g; ++j)
      if (r[j] == '\n') {
        g = j;
        break;
      }
    TString line = rest.Left(g + 1);
    rest.DeleteLeft(g + 1);
    consumed += g + 1;
    line.Trim();
    lines[count++] = line;
  }
  return count;
}

// When even "..." is too wide, returns only the dots that fit, possibly none. Otherwise the text
// is shortened to the room left beside the dots; for a width of 30 with dots 9 wide, that is 21.
TString TBlitFont::FitWithEllipsis(const TString& text, int width) const {
  if (MeasureText(text) <= width) return text;
  static const TString ellipsis("...");
  int dots = ellipsis.GetLength();
  while (dots > 0 && MeasureChars(ellipsis.GetText(), dots) > width) --dots;
  if (dots < ellipsis.GetLength()) return ellipsis.Left(dots);
  const int room = width - MeasureText(ellipsis);
  int length = text.GetLength();
  while (length > 0 && MeasureChars(text.GetText(), length) > room) --length;
  TString start = text.Left(length);
  start.Trim();
  return start + ellipsis;
}

// True when every character other than a space has a glyph.
bool TBlitFont::DrawsWhole(const TString& text) const {
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] != ' ' && !DrawableGlyph(text[i])) return false;
  return true;
}

// Lines are stepped by averageHeight. For middle alignment in a rect from 0 to 100, 3 lines of 12
// start at 50 - 18 = 32.
int TBlitFont::TopOfLines(const TRect& rect, int vertical, int count) const {
  if (vertical == kAlignBottom) return rect.bottom - averageHeight * count;
  if (vertical == kAlignMiddle)
    return static_cast<int>(rect.top + (rect.bottom - rect.top) * 0.5f - averageHeight * 0.5f * count);
  return rect.top;
}

// Drops lines from the end until the first line's ink top and the last line's ink bottom lie
// inside rect. The top is worked out again for each count, because middle and bottom alignment
// shift it. At least one line is always kept.
int TBlitFont::LinesThatFit(const TRect& rect, int vertical, int count) const {
  for (int n = count; n > 1; --n) {
    const int top = TopOfLines(rect, vertical, n);
    if (top + inkTop >= rect.top && top + averageHeight * (n - 1) + inkBottom <= rect.bottom) return n;
  }
  return 1;
}

int TBlitFont::LayOutLines(const TString& text, const TRect& rect, int vertical, TString* lines,
                           bool* whole) const {
  int starts[MaxLines];
  const int width = rect.right - rect.left;
  int count = BreakLines(text, width, lines, starts);
  count = LinesThatFit(rect, vertical, count);
  // The last line drawn carries whatever of the text is left, cut: its own
  // line may be only blanks with words after them that no line shows.
  TString rest = text;
  // starts holds an entry for count - 1, since BreakLines fills one for each line it returns and
  // LinesThatFit never raises the count.
  rest.DeleteLeft(starts[count - 1]);
  rest.ReplaceAll("\n", " ");
  rest.Trim();
  // whole covers all the text, because the last line carries everything after its start.
  if (whole) *whole = MeasureText(rest) <= width;
  lines[count - 1] = FitWithEllipsis(rest, width);
  return count;
}

bool TBlitFont::ShowsWhole(const TString& text, const TRect& rect, int vertical) const {
  TString lines[MaxLines];
  bool whole = false;
  LayOutLines(text, rect, vertical, lines, &whole);
  return whole;
}

void TBlitFont::DrawText(TString text, TRect rect, int horizontal, int vertical, int glyphMode,
                         int bufferChoice) {
  TString lines[MaxLines];
  const int count = LayOutLines(text, rect, vertical, lines, nullptr);
  const int top = TopOfLines(rect, vertical, count);
  // kGlyphFontDefault uses the font's own keyed setting; any other mode is keyed only when it is
  // kGlyphKeyed.
  const bool keyed = glyphMode == kGlyphFontDefault ? keyedFlag != 0 : glyphMode == kGlyphKeyed;
  TRenderDevice* device = VideoSystem ? VideoSystem->GetDevice() : nullptr;
  if (!device) return;
  if (bufferChoice == kDrawFront || bufferChoice == kDrawBoth) {
    // Text drawn under a shown pointer would be wiped out where the pointer
    // puts back what it covered when it moves on.
    TMousePointer& pointer = EventDispatcher.pointer;
    // The pointer is shown again only if it was visible before.
    const bool hide = !pointer.hidden;
    if (hide) pointer.Hide();
    // A buffer that cannot be locked is skipped.
    if (TKitImage* front = device->Lock(LockFront)) {
      DrawLines(front, true, rect, lines, count, top, horizontal, keyed);
      device->Unlock();
    }
    if (hide) pointer.Show();
  }
  if (bufferChoice == kDrawBack || bufferChoice == kDrawBoth) {
    if (TKitImage* back = device->Lock(LockBack)) {
      DrawLines(back, false, rect, lines, count, top, horizontal, keyed);
      device->Unlock();
    }
  }
}

// The alignment x is worked out per line. Characters without a glyph advance by spaceWidth, and
// each line sits averageHeight below the one before.
void TBlitFont::DrawLines(TKitImage* image, bool front, const TRect& rect, const TString* lines, int count,
                          int top, int horizontal, bool keyed) {
  const int mode = front ? kPitchToScreen : kPitchToBackBuffer;
  int y = top;
  for (int i = 0; i < count; ++i) {
    const TString& line = lines[i];
    int x = rect.left;
    if (horizontal == kAlignRight)
      x = rect.right - MeasureText(line);
    else if (horizontal == kAlignCentre)
      x = static_cast<int>(rect.left + (rect.right - rect.left) * 0.5f - MeasureText(line) * 0.5f);
    for (int k = 0; k < line.GetLength(); ++k) {
      const TBlitGlyph* glyph = DrawableGlyph(line[k]);
      if (!glyph) {
        x += spaceWidth;
        continue;
      }
      if (keyed)
        BlitKeyedBitmap(image, TPoint(x, y), glyph->picture, mode);
      else
        BlitBitmap(image, TPoint(x, y), glyph->picture, mode);
      x += glyph->picture->Width();
    }
    y += averageHeight;
  }
}

// Each entry holds: the global to fill, the file, the charset, the space width, dark ink, keyed,
// and the ink threshold.
const TBlitFontPlan BlitFontPlans[7] = {
    {&StandardFont, "Standard.tga", FullCharset, 6, false, true, 0.4f},
    {&DialogFont, "DialogFont.tga", FullCharset, 6, true, false, 0.6f},
    {&DialogTitleFont, "DialogTitle.tga", FullCharset, 6, false, true, 0.4f},
    {&CashFont, "CashFont.tga", "0123456789.$", 2, false, true, 0.4f},
    {&SignInFont, "SignInFont.tga", SignInCharset, 6, true, false, 0.4f},
    {&TinyWhiteFont, "TinyWhite.tga", FullCharset, 6, false, false, 0.4f},
    {&TinyBlackFont, "TinyBlack.tga", FullCharset, 6, true, false, 0.4f},
};

// A font whose file fails still goes into its global; the constructor logs the failure as fatal.
void LoadBlitFonts() {
  Info(__LINE__).Append("Loading BlitFonts..").End();
  for (const TBlitFontPlan& plan : BlitFontPlans) {
    const TString path = DataFolder + "GfxCmn\\Fonts\\" + plan.file;
    *plan.global = new TBlitFont(path.GetText(), plan.charset, plan.spaceWidth, plan.darkInk, plan.keyed,
                                 plan.threshold);
  }
  Info(__LINE__).Append("..Done").End();
}

// The globals are set to null, so a second call deletes nothing.
void DeleteBlitFonts() {
  Info(__LINE__).Append("Deleting BlitFonts.").End();
  for (const TBlitFontPlan& plan : BlitFontPlans) {
    delete *plan.global;
    *plan.global = nullptr;
  }
}
