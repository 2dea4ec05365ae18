#pragma once
// A push button drawn by the launcher itself: a sunken frame around a raised
// face, a 16 x 16 glyph at its right in a raised frame, and the caption
// centred in the part left of the glyph. Clicking it (mouse, space or Enter)
// sends wxEVT_BUTTON with its id.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/control.h>

struct TIconButtonLayout {
  wxRect Glyph;     // where the glyph is stretched to
  wxPoint Caption;  // top left of the caption
};

// Where glyph and caption go in a client rectangle, for a glyph shown at
// `glyph` pixels and a caption measuring `text`.
TIconButtonLayout IconButtonLayout(const wxRect& client, const wxSize& glyph, const wxSize& text,
                                   bool selected);

class TIconButton : public wxControl {
 public:
  TIconButton(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
              const wxSize& size);

  // Takes the glyph bitmap of that id, shown at half dialog units of the
  // parent dialog; without one the button has no glyph.
  void SetGlyph(int id);
  bool HasGlyph() const { return Glyph.IsOk(); }
  wxSize GlyphDisplaySize() const { return GlyphSize; }

  void DrawItem(wxDC& dc, bool selected, bool disabled);

  // Sends the click, as a press and release of the button does.
  void Click();

 protected:
  void DoEnable(bool enable) override;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnKeyUp(wxKeyEvent& event);
  void OnFocusChange(wxFocusEvent& event);
  void SetPressed(bool pressed);

  wxBitmap Glyph;
  wxSize GlyphSize;
  bool Pressed = false;
  bool MouseTracking = false;
  bool KeyTracking = false;
};

// The colours of Windows-style 3D edges and of the face they frame.
struct TEdgeColours {
  wxColour Face, Light, Highlight, Shadow, DarkShadow;
};

// How much brighter (0..255, the mean of red, green and blue) than the face
// the inner light edge is at least, and the outer one at least half as much;
// also how much darker the inner dark edge is at least.
inline constexpr int kMinLightEdgeContrast = 32;

// Edge colours from a theme's own. Themes whose light edge colours barely
// differ from their face (the usual light desktop themes) would show only
// the dark half of every edge: such light edges are brightened, and a face
// too bright to leave room for them is darkened. The inner dark edge is kept
// as far below the face; the outer one stays as given.
TEdgeColours VisibleEdgeColours(const wxColour& face, const wxColour& light, const wxColour& highlight,
                                const wxColour& shadow, const wxColour& darkShadow);
// The same for the desktop's colours.
TEdgeColours SystemEdgeColours();

// Windows-style 3D edges, two pixels wide, inside `rect`.
void DrawSunkenEdge(wxDC& dc, const wxRect& rect, const TEdgeColours& colours);
void DrawRaisedEdge(wxDC& dc, const wxRect& rect, const TEdgeColours& colours);
