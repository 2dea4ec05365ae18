/*
 * Draws the launcher's pictures, button glyphs and icons in code. LoadBitmapResource sends the
 * picture ids to Artwork, Banner or Logo and every other id to Glyph, and LoadAppIcon builds icons
 * at three sizes. Each painter starts from an opaque Blank image, draws into it through the
 * context from Painter using the shared shape helpers, and lets that context go before it returns
 * the image. When Painter gives no context, the image comes back as its plain fill.
 */
#include "launcher/resources.h"

#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/font.h>
#include <wx/graphics.h>
#include <wx/icon.h>
#include <wx/pen.h>
#include <wx/settings.h>

#include <cmath>
#include <memory>

namespace {

using Gc = std::unique_ptr<wxGraphicsContext>;

// The image is made without clearing its pixels; SetRGB over the whole rectangle then sets every
// one of them, and with no alpha channel the image is opaque.
wxImage Blank(int w, int h, const wxColour& fill) {
  wxImage image(w, h, false);
  image.SetRGB(wxRect(0, 0, w, h), fill.Red(), fill.Green(), fill.Blue());
  return image;
}

Gc Painter(wxImage& image) {
  // Create can give a null context; every caller tests for it and keeps the plain image.
  Gc gc(wxGraphicsContext::Create(image));
  if (gc) gc->SetAntialiasMode(wxANTIALIAS_DEFAULT);
  return gc;
}

void FillRect(wxGraphicsContext& gc, double x, double y, double w, double h, const wxColour& c) {
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.SetBrush(wxBrush(c));
  gc.DrawRectangle(x, y, w, h);
}

void FillCircle(wxGraphicsContext& gc, double cx, double cy, double r, const wxColour& c) {
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.SetBrush(wxBrush(c));
  gc.DrawEllipse(cx - r, cy - r, 2 * r, 2 * r);
}

// Thirty-two points go round the circle, four to a tooth: i%4 of 0 and 1 lie at the outer radius,
// 2 and 3 at 0.78 of it. Since a=(i-0.5)·2π/32, i=0 and i=1 sit at ∓π/32, so the first tooth's
// flat top is centred on the rightward axis.
void Gear(wxGraphicsContext& gc, double cx, double cy, double outer, const wxColour& metal,
          const wxColour& hole) {
  const int teeth = 8;
  wxGraphicsPath path = gc.CreatePath();
  for (int i = 0; i < teeth * 4; ++i) {
    double a = (i - 0.5) * M_PI * 2 / (teeth * 4);
    double r = (i % 4 < 2) ? outer : outer * 0.78;
    if (i == 0)
      path.MoveToPoint(cx + r * std::cos(a), cy + r * std::sin(a));
    else
      path.AddLineToPoint(cx + r * std::cos(a), cy + r * std::sin(a));
  }
  path.CloseSubpath();
  gc.SetPen(wxPen(metal.ChangeLightness(60), 1));
  gc.SetBrush(wxBrush(metal));
  gc.DrawPath(path);
  FillCircle(gc, cx, cy, outer * 0.32, hole);
}

// The jaw is a circle in the background colour, pushed 0.6 width past the upper end along the
// shaft so that it bites into the 1.5-width boss. For Artwork's call, with dx=72, dy=-46 and
// len≈85.4, the jaw is centred near (225.5, 219.7) with radius 5.6, and the boss radius is 10.5.
void Wrench(wxGraphicsContext& gc, double x1, double y1, double x2, double y2, double width,
            const wxColour& metal, const wxColour& behind) {
  // The pen width is truncated to whole pixels.
  gc.SetPen(wxPen(metal, static_cast<int>(width)));
  gc.StrokeLine(x1, y1, x2, y2);
  FillCircle(gc, x1, y1, width * 1.5, metal);
  FillCircle(gc, x2, y2, width * 1.5, metal);
  // The open jaw at the upper end.
  double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  FillCircle(gc, x2 + dx / len * width * 0.6, y2 + dy / len * width * 0.6, width * 0.8, behind);
}

// Every measure is a fraction of the width w, and the height is h=0.32w. For Artwork's w=168,
// h≈53.8, so the wheels sit about 43 px down with radius about 11.8. The body is drawn after the
// cabin and windows, so its top at 0.33h covers the cabin's lower edge at 0.35h.
void Car(wxGraphicsContext& gc, double x, double y, double w, const wxColour& paint) {
  const double h = w * 0.32;
  wxGraphicsPath cabin = gc.CreatePath();
  cabin.MoveToPoint(x + w * 0.22, y + h * 0.35);
  cabin.AddLineToPoint(x + w * 0.34, y);
  cabin.AddLineToPoint(x + w * 0.68, y);
  cabin.AddLineToPoint(x + w * 0.82, y + h * 0.35);
  cabin.CloseSubpath();
  gc.SetPen(*wxTRANSPARENT_PEN);
  gc.SetBrush(wxBrush(paint.ChangeLightness(85)));
  gc.DrawPath(cabin);
  gc.SetBrush(wxBrush(wxColour(170, 210, 235)));
  gc.DrawRectangle(x + w * 0.36, y + h * 0.06, w * 0.13, h * 0.26);
  gc.DrawRectangle(x + w * 0.52, y + h * 0.06, w * 0.13, h * 0.26);
  gc.SetBrush(wxBrush(paint));
  gc.DrawRoundedRectangle(x, y + h * 0.33, w, h * 0.45, h * 0.15);
  FillRect(gc, x + w * 0.02, y + h * 0.5, w * 0.06, h * 0.08, wxColour(250, 230, 140));
  for (double cx : {x + w * 0.22, x + w * 0.78}) {
    FillCircle(gc, cx, y + h * 0.8, h * 0.22, wxColour(25, 25, 25));
    FillCircle(gc, cx, y + h * 0.8, h * 0.1, wxColour(170, 170, 175));
  }
}

wxImage Artwork() {
  const int w = 240, h = 285;
  // The sky gradient covers the top 62% (about 177 px), and the ground fills the rest.
  wxImage image = Blank(w, h, *wxBLACK);
  if (Gc gc = Painter(image)) {
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(
        gc->CreateLinearGradientBrush(0, 0, 0, h * 0.62, wxColour(28, 36, 92), wxColour(236, 142, 64)));
    gc->DrawRectangle(0, 0, w, h * 0.62);
    FillRect(*gc, 0, h * 0.62, w, h * 0.38, wxColour(58, 58, 64));
    FillRect(*gc, 0, h * 0.62, w, 3, wxColour(90, 90, 98));

    // The workshop with its door open.
    FillRect(*gc, 28, 96, 184, 82, wxColour(196, 190, 178));
    wxGraphicsPath roof = gc->CreatePath();
    roof.MoveToPoint(18, 98);
    roof.AddLineToPoint(120, 58);
    roof.AddLineToPoint(222, 98);
    roof.CloseSubpath();
    gc->SetBrush(wxBrush(wxColour(120, 48, 40)));
    gc->DrawPath(roof);
    FillRect(*gc, 58, 116, 124, 62, wxColour(40, 36, 34));
    // Four 3 px strips, 6 px apart at y 116, 122, 128 and 134, lie across the top of the doorway.
    for (int i = 0; i < 4; ++i) FillRect(*gc, 58, 116 + i * 6, 124, 3, wxColour(150, 150, 156));
    FillCircle(*gc, 120, 84, 7, wxColour(250, 214, 90));

    // Later shapes cover earlier ones: the car stands on the ground, and the gear sits in the
    // sky's top left corner.
    Car(*gc, 36, 190, 168, wxColour(196, 34, 30));
    Wrench(*gc, 150, 268, 222, 222, 7, wxColour(205, 208, 214), wxColour(58, 58, 64));
    Gear(*gc, 34, 34, 20, wxColour(210, 210, 216), wxColour(48, 56, 110));
  }
  return image;
}

wxImage Banner() {
  const int w = 133, h = 48;
  wxImage image = Blank(w, h, *wxBLACK);
  if (Gc gc = Painter(image)) {
    gc->SetPen(wxPen(wxColour(70, 70, 78), 2));
    gc->SetBrush(gc->CreateLinearGradientBrush(0, 0, 0, h, wxColour(236, 238, 242), wxColour(150, 154, 164)));
    gc->DrawRectangle(1, 1, w - 2, h - 2);
    wxFont font(wxFontInfo(18).Bold().Family(wxFONTFAMILY_SWISS));
    gc->SetFont(font, wxColour(255, 255, 255));
    wxDouble tw = 0, th = 0;
    // The title is centred by its measured extent and drawn twice: first white, one pixel down and
    // right, then red on top, so a white edge shows at the lower right.
    gc->GetTextExtent(kAppTitle, &tw, &th);
    double tx = (w - tw) / 2, ty = (h - th) / 2;
    gc->DrawText(kAppTitle, tx + 1, ty + 1);
    gc->SetFont(font, wxColour(150, 30, 26));
    gc->DrawText(kAppTitle, tx, ty);
  }
  return image;
}

wxImage Logo() {
  wxImage image = Blank(50, 48, wxColour(238, 186, 60));
  if (Gc gc = Painter(image)) {
    gc->SetPen(wxPen(wxColour(120, 84, 20), 2));
    gc->SetBrush(*wxTRANSPARENT_BRUSH);
    // The 2 px pen is centred on the rectangle's edge, so a rectangle at (1, 1) of 48×46 keeps the
    // whole border inside the 50×48 image. The gear's hole takes the background colour, so it
    // looks punched through.
    gc->DrawRectangle(1, 1, 48, 46);
    Gear(*gc, 25, 24, 18, wxColour(72, 74, 82), wxColour(238, 186, 60));
  }
  return image;
}

// An id accepted here but not handled in PaintGlyph comes back as a plain button-face square.
bool KnownGlyph(int id) {
  switch (id) {
    case kIdGlyphGo:
    case kIdGlyphInternet:
    case kIdGlyphHelp:
    case kIdGlyphQuit:
    case kIdGlyphSnapshots:
    case kIdGlyphDelete:
    case kIdGlyphPrint:
    case kIdGlyphNext:
    case kIdGlyphSend:
    case kIdGlyphDownload:
      return true;
    default:
      return false;
  }
}

// The context writes into the image when it is destroyed, so it must be gone
// before the image is handed out.
void PaintGlyph(wxGraphicsContext* gc, int id) {
  // Without a context the glyph stays the plain square Glyph filled it with.
  if (!gc) return;
  switch (id) {
    case kIdGlyphGo: {
      wxGraphicsPath arrow = gc->CreatePath();
      arrow.MoveToPoint(3, 2);
      arrow.AddLineToPoint(14, 8);
      arrow.AddLineToPoint(3, 14);
      arrow.CloseSubpath();
      gc->SetPen(wxPen(wxColour(20, 100, 20), 1));
      gc->SetBrush(wxBrush(wxColour(40, 180, 40)));
      gc->DrawPath(arrow);
      break;
    }
    case kIdGlyphInternet:
      FillCircle(*gc, 8, 8, 7, wxColour(40, 100, 200));
      gc->SetPen(wxPen(wxColour(170, 220, 255), 1));
      gc->SetBrush(*wxTRANSPARENT_BRUSH);
      gc->DrawEllipse(5, 1, 6, 14);
      gc->StrokeLine(1, 8, 15, 8);
      gc->StrokeLine(8, 1, 8, 15);
      break;
    case kIdGlyphHelp: {
      FillCircle(*gc, 8, 8, 7, wxColour(30, 80, 190));
      gc->SetFont(wxFont(wxFontInfo(8).Bold()), *wxWHITE);
      wxDouble tw = 0, th = 0;
      gc->GetTextExtent("?", &tw, &th);
      // The "?" is centred on (8, 8) by half its measured extent.
      gc->DrawText("?", 8 - tw / 2, 8 - th / 2);
      break;
    }
    case kIdGlyphQuit:
      FillCircle(*gc, 8, 8, 7, wxColour(200, 36, 30));
      gc->SetPen(wxPen(*wxWHITE, 2));
      gc->StrokeLine(5, 5, 11, 11);
      gc->StrokeLine(11, 5, 5, 11);
      break;
    case kIdGlyphSnapshots:
      FillRect(*gc, 1, 4, 14, 10, wxColour(60, 60, 66));
      FillRect(*gc, 4, 2, 5, 3, wxColour(60, 60, 66));
      FillCircle(*gc, 8, 9, 3.5, wxColour(200, 220, 240));
      FillCircle(*gc, 8, 9, 1.8, wxColour(30, 40, 80));
      break;
    case kIdGlyphDelete:
      FillRect(*gc, 4, 5, 8, 10, wxColour(120, 120, 128));
      FillRect(*gc, 3, 3, 10, 2, wxColour(80, 80, 88));
      FillRect(*gc, 6, 1, 4, 2, wxColour(80, 80, 88));
      gc->SetPen(wxPen(wxColour(210, 210, 216), 1));
      gc->StrokeLine(6, 7, 6, 13);
      gc->StrokeLine(10, 7, 10, 13);
      break;
    case kIdGlyphPrint:
      FillRect(*gc, 4, 1, 8, 5, *wxWHITE);
      FillRect(*gc, 1, 6, 14, 6, wxColour(90, 90, 98));
      FillRect(*gc, 4, 10, 8, 5, *wxWHITE);
      FillCircle(*gc, 12.5, 8, 1, wxColour(60, 200, 60));
      break;
    case kIdGlyphNext: {
      wxGraphicsPath arrow = gc->CreatePath();
      arrow.MoveToPoint(1, 6);
      arrow.AddLineToPoint(8, 6);
      arrow.AddLineToPoint(8, 2);
      arrow.AddLineToPoint(15, 8);
      arrow.AddLineToPoint(8, 14);
      arrow.AddLineToPoint(8, 10);
      arrow.AddLineToPoint(1, 10);
      arrow.CloseSubpath();
      gc->SetPen(wxPen(wxColour(20, 60, 140), 1));
      gc->SetBrush(wxBrush(wxColour(60, 120, 220)));
      gc->DrawPath(arrow);
      break;
    }
    case kIdGlyphSend:
      FillRect(*gc, 1, 3, 14, 10, wxColour(250, 246, 230));
      gc->SetPen(wxPen(wxColour(150, 110, 40), 1));
      gc->SetBrush(*wxTRANSPARENT_BRUSH);
      gc->DrawRectangle(1, 3, 14, 10);
      gc->StrokeLine(1, 3, 8, 9);
      gc->StrokeLine(15, 3, 8, 9);
      break;
    case kIdGlyphDownload: {
      wxGraphicsPath arrow = gc->CreatePath();
      arrow.MoveToPoint(6, 1);
      arrow.AddLineToPoint(10, 1);
      arrow.AddLineToPoint(10, 7);
      arrow.AddLineToPoint(13, 7);
      arrow.AddLineToPoint(8, 12);
      arrow.AddLineToPoint(3, 7);
      arrow.AddLineToPoint(6, 7);
      arrow.CloseSubpath();
      gc->SetPen(wxPen(wxColour(20, 100, 20), 1));
      gc->SetBrush(wxBrush(wxColour(40, 180, 40)));
      gc->DrawPath(arrow);
      FillRect(*gc, 2, 13, 12, 2, wxColour(80, 80, 88));
      break;
    }
  }
}

wxImage Glyph(int id) {
  if (!KnownGlyph(id)) return wxImage();
  // The background is the system's button face colour, so the opaque square blends into the button
  // that carries it.
  wxImage image = Blank(16, 16, wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
  // The temporary context is destroyed at the end of this statement, which writes the drawing into
  // the image before it is returned.
  PaintGlyph(Painter(image).get(), id);
  return image;
}

wxIcon IconOfSize(int size) {
  wxImage image = Blank(size, size, *wxBLACK);
  // Alpha starts at zero everywhere, so the corners outside the rounded square stay transparent.
  image.InitAlpha();
  std::fill(image.GetAlpha(), image.GetAlpha() + size * size, 0);
  if (Gc gc = Painter(image)) {
    // s scales a 32-unit design. At size 16, s=0.5 and the gear's radius is 5.5; at 48, s=1.5 and
    // the radius is 16.5.
    const double s = size / 32.0;
    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(wxBrush(wxColour(196, 34, 30)));
    gc->DrawRoundedRectangle(1 * s, 1 * s, 30 * s, 30 * s, 6 * s);
    Gear(*gc, 16 * s, 16 * s, 11 * s, wxColour(236, 238, 242), wxColour(196, 34, 30));
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  return icon;
}

}  // namespace

// Ids that are not pictures go to Glyph, which returns an invalid image for an unknown id.
// TPictureStatic::SetBitmap then leaves its picture unchanged.
wxImage LoadBitmapResource(int id) {
  switch (id) {
    case kIdPictureArtwork:
      return Artwork();
    case kIdPictureBanner:
      return Banner();
    case kIdPictureLogo:
      return Logo();
    default:
      return Glyph(id);
  }
}

wxIconBundle LoadAppIcon() {
  wxIconBundle bundle;
  // The bundle holds 16, 32 and 48 px icons, so the desktop can pick whichever size it needs.
  for (int size : {16, 32, 48}) bundle.AddIcon(IconOfSize(size));
  return bundle;
}
