/*
 * Implements TIconButton, a borderless wx control painted as a 3D push button with a caption on
 * the left and a framed glyph on the right. Painting takes the system edge colours through
 * VisibleEdgeColours, which shifts them until the edges stand out from the face. It then places
 * glyph and caption with IconButtonLayout and draws both in DrawItem into a buffered paint DC. The
 * mouse and keyboard handlers share Pressed, which selects the sunken look, along with
 * MouseTracking and KeyTracking, which record which input started the press. wxEVT_BUTTON is sent
 * on release of a mouse press still inside, on release of Space, or at once on Enter.
 */
#include "launcher/iconbutton.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/renderer.h>
#include <wx/settings.h>

#include <algorithm>

#include "launcher/dialogunits.h"
#include "launcher/resources.h"

namespace {

wxColour Sys(wxSystemColour which) { return wxSystemSettings::GetColour(which); }

// One pixel of frame: top and left in one colour, bottom and right in another.
void Frame(wxDC& dc, const wxRect& r, const wxColour& topLeft, const wxColour& bottomRight) {
  if (r.width <= 0 || r.height <= 0) return;
  const int l = r.x, t = r.y, ri = r.x + r.width - 1, b = r.y + r.height - 1;
  dc.SetPen(wxPen(topLeft));
  // wx's DrawLine leaves out its end point, so the horizontal lines run to ri + 1 to reach the
  // last column. The top-right and bottom-left corners take the bottom-right colour because those
  // lines are drawn later.
  dc.DrawLine(l, b, l, t);
  dc.DrawLine(l, t, ri + 1, t);
  dc.SetPen(wxPen(bottomRight));
  dc.DrawLine(l, b, ri + 1, b);
  dc.DrawLine(ri, t, ri, b);
}

// The plain mean of the three channels, from 0 to 255.
int Brightness(const wxColour& c) { return (c.Red() + c.Green() + c.Blue()) / 3; }

// Each channel moved by `by`, within 0..255.
wxColour Shifted(const wxColour& c, int by) {
  auto channel = [by](int v) { return static_cast<unsigned char>(std::clamp(v + by, 0, 255)); };
  return wxColour(channel(c.Red()), channel(c.Green()), channel(c.Blue()));
}

}  // namespace

TEdgeColours VisibleEdgeColours(const wxColour& face, const wxColour& light, const wxColour& highlight,
                                const wxColour& shadow, const wxColour& darkShadow) {
  TEdgeColours c{face, light, highlight, shadow, darkShadow};
  // A face too bright for a highlight kMinLightEdgeContrast above it is darkened to 255 -
  // kMinLightEdgeContrast. Example: a white face moves down by exactly that amount.
  if (Brightness(face) > 255 - kMinLightEdgeContrast)
    c.Face = Shifted(face, 255 - kMinLightEdgeContrast - Brightness(face));
  // The edge checks compare against the adjusted face, so darkening the face can make an edge pass
  // that would have failed against the original.
  if (Brightness(highlight) - Brightness(c.Face) < kMinLightEdgeContrast)
    c.Highlight = Shifted(c.Face, kMinLightEdgeContrast);
  // The light edge only needs to stand half as far above the face as the highlight.
  if (Brightness(light) - Brightness(c.Face) < kMinLightEdgeContrast / 2)
    c.Light = Shifted(c.Face, kMinLightEdgeContrast / 2);
  // A darkened face must not swallow the inner dark edge either.
  if (Brightness(c.Face) - Brightness(shadow) < kMinLightEdgeContrast)
    c.Shadow = Shifted(c.Face, -kMinLightEdgeContrast);
  return c;
}

TEdgeColours SystemEdgeColours() {
  return VisibleEdgeColours(Sys(wxSYS_COLOUR_BTNFACE), Sys(wxSYS_COLOUR_3DLIGHT),
                            Sys(wxSYS_COLOUR_3DHIGHLIGHT), Sys(wxSYS_COLOUR_3DSHADOW),
                            Sys(wxSYS_COLOUR_3DDKSHADOW));
}

void DrawSunkenEdge(wxDC& dc, const wxRect& rect, const TEdgeColours& colours) {
  Frame(dc, rect, colours.Shadow, colours.Highlight);
  // Two frames, the second one pixel inside the first: an outer shadow/highlight frame and an
  // inner dark-shadow/light frame.
  Frame(dc, wxRect(rect).Deflate(1), colours.DarkShadow, colours.Light);
}

void DrawRaisedEdge(wxDC& dc, const wxRect& rect, const TEdgeColours& colours) {
  Frame(dc, rect, colours.Light, colours.DarkShadow);
  Frame(dc, wxRect(rect).Deflate(1), colours.Highlight, colours.Shadow);
}

TIconButtonLayout IconButtonLayout(const wxRect& client, const wxSize& glyph, const wxSize& text,
                                   bool selected) {
  // Right and bottom are one past the last pixel, as in a Windows rectangle.
  const int top = client.y, right = client.x + client.width, bottom = client.y + client.height;
  TIconButtonLayout layout;
  // The glyph sits 6 pixels in from the right edge.
  const int glyphLeft = right - glyph.x - 6;
  // Example: a 100 x 30 client with a 16 x 16 glyph gives glyphLeft 78 and glyphTop 29 * 0.5 - 8 =
  // 6.5, which truncates to 6.
  const int glyphTop = static_cast<int>(((bottom - 1) - top) * 0.5 - glyph.y * 0.5);
  layout.Glyph = wxRect(glyphLeft, glyphTop, glyph.x, glyph.y);
  // Centred in the room left of the glyph, measured from 0, which is the client origin from
  // GetClientSize. Example: text 40 wide next to glyphLeft 78 starts at x = 19.
  layout.Caption.x = static_cast<int>((glyphLeft - text.x) * 0.5);
  layout.Caption.y = static_cast<int>(((bottom - 1) - top - text.y) * 0.5);
  // The caption shifts one pixel down and right while the button is pressed.
  if (selected) layout.Caption += wxPoint(1, 1);
  return layout;
}

TIconButton::TIconButton(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                         const wxSize& size)
    : wxControl(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  SetLabel(caption);
  // wxAutoBufferedPaintDC needs this style; OnPaint paints every pixel itself.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &TIconButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &TIconButton::OnLeftDown, this);
  // A double click counts as a press, so the second click of a quick pair still presses the
  // button.
  Bind(wxEVT_LEFT_DCLICK, &TIconButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_UP, &TIconButton::OnLeftUp, this);
  Bind(wxEVT_MOTION, &TIconButton::OnMotion, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &TIconButton::OnCaptureLost, this);
  Bind(wxEVT_KEY_DOWN, &TIconButton::OnKeyDown, this);
  Bind(wxEVT_KEY_UP, &TIconButton::OnKeyUp, this);
  Bind(wxEVT_SET_FOCUS, &TIconButton::OnFocusChange, this);
  Bind(wxEVT_KILL_FOCUS, &TIconButton::OnFocusChange, this);
}

void TIconButton::SetGlyph(int id) {
  wxImage image = LoadBitmapResource(id);
  if (!image.IsOk()) {
    Glyph = wxBitmap();
    // A zero size gives an empty glyph rectangle, which DrawItem skips.
    GlyphSize = wxSize();
    Refresh();
    return;
  }
  // Nearest-pixel scaling keeps the glyph's hard edges.
  if (image.GetWidth() != 16 || image.GetHeight() != 16) image.Rescale(16, 16, wxIMAGE_QUALITY_NEAREST);
  Glyph = wxBitmap(image);
  // The on-screen size is 16 x 16 half dialog units, so it follows the font. The kept bitmap stays
  // 16 pixels and is rescaled on each paint.
  GlyphSize = HalfDialogUnitsToPixels(GetParent(), 16, 16);
  Refresh();
}

void TIconButton::DrawItem(wxDC& dc, bool selected, bool disabled) {
  const wxRect client(GetClientSize());
  dc.SetFont(GetFont());
  const wxSize text = dc.GetTextExtent(GetLabel());
  const TIconButtonLayout layout = IconButtonLayout(client, GlyphSize, text, selected);

  const TEdgeColours edges = SystemEdgeColours();
  // Order matters: outer sunken edge, then the face fill inside it, then the inner edge drawn on
  // top of the fill.
  DrawSunkenEdge(dc, client, edges);
  const wxRect face = wxRect(client).Deflate(1);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(edges.Face));
  dc.DrawRectangle(face);
  if (selected)
    DrawSunkenEdge(dc, face, edges);
  else
    DrawRaisedEdge(dc, face, edges);

  // A disabled button shows no glyph.
  if (!disabled && Glyph.IsOk() && layout.Glyph.width > 0 && layout.Glyph.height > 0) {
    wxImage scaled = Glyph.ConvertToImage();
    scaled.Rescale(layout.Glyph.width, layout.Glyph.height, wxIMAGE_QUALITY_NEAREST);
    dc.DrawBitmap(wxBitmap(scaled), layout.Glyph.GetTopLeft(), false);
  }
  // The frame around the glyph is drawn even when the glyph is hidden.
  DrawRaisedEdge(dc, wxRect(layout.Glyph).Inflate(2), edges);

  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  if (disabled) {
    // Grey and embossed, as a disabled caption looks on a 3D face.
    dc.SetTextForeground(edges.Highlight);
    // A highlight copy one pixel down and right, with the shadow-coloured caption drawn over it
    // below.
    dc.DrawText(GetLabel(), layout.Caption + wxPoint(1, 1));
    dc.SetTextForeground(edges.Shadow);
  } else {
    dc.SetTextForeground(Sys(wxSYS_COLOUR_BTNTEXT));
  }
  dc.DrawText(GetLabel(), layout.Caption);

  // Keyboard users see which button Space or Enter will press.
  if (HasFocus() && !disabled)
    wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(layout.Caption, text).Inflate(2, 1));
}

void TIconButton::Click() {
  wxCommandEvent event(wxEVT_BUTTON, GetId());
  event.SetEventObject(this);
  // Sends a button event to this control's handlers; as a command event it also travels up to the
  // parent windows.
  ProcessWindowEvent(event);
}

void TIconButton::DoEnable(bool enable) {
  wxControl::DoEnable(enable);
  // Disabling during a press clears it, so the button is not left looking pressed.
  if (!enable) {
    SetPressed(false);
    KeyTracking = false;
  }
  Refresh();
}

void TIconButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  DrawItem(dc, Pressed, !IsEnabled());
}

void TIconButton::SetPressed(bool pressed) {
  if (pressed == Pressed) return;
  Pressed = pressed;
  Refresh();
}

void TIconButton::OnLeftDown(wxMouseEvent&) {
  if (!IsEnabled()) return;
  SetFocus();
  // Capturing the mouse means the release still arrives when it happens outside the button.
  if (!HasCapture()) CaptureMouse();
  MouseTracking = true;
  SetPressed(true);
}

void TIconButton::OnMotion(wxMouseEvent& event) {
  // While tracking, the pressed look follows whether the pointer is inside the client area.
  if (MouseTracking) SetPressed(wxRect(GetClientSize()).Contains(event.GetPosition()));
  event.Skip();
}

void TIconButton::OnLeftUp(wxMouseEvent&) {
  if (!MouseTracking) return;
  MouseTracking = false;
  if (HasCapture()) ReleaseMouse();
  // Only a release while the pointer is inside, which keeps Pressed true, counts as a click.
  const bool clicked = Pressed;
  SetPressed(false);
  if (clicked) Click();
}

void TIconButton::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Losing the capture ends the press without a click.
  MouseTracking = false;
  SetPressed(false);
}

void TIconButton::OnKeyDown(wxKeyEvent& event) {
  switch (event.GetKeyCode()) {
    case WXK_SPACE:
      KeyTracking = true;
      // Space only presses the button; the click comes on release.
      SetPressed(true);
      break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      // Enter clicks at once, without showing a pressed look.
      Click();
      break;
    default:
      // Other keys are skipped so navigation still reaches the parent.
      event.Skip();
  }
}

void TIconButton::OnKeyUp(wxKeyEvent& event) {
  // KeyTracking ensures that a Space release only clicks when the Space press started here.
  if (event.GetKeyCode() == WXK_SPACE && KeyTracking) {
    KeyTracking = false;
    SetPressed(false);
    Click();
    return;
  }
  event.Skip();
}

void TIconButton::OnFocusChange(wxFocusEvent& event) {
  // Losing focus during a Space press cancels it without a click.
  if (event.GetEventType() == wxEVT_KILL_FOCUS && KeyTracking) {
    KeyTracking = false;
    SetPressed(false);
  }
  // Repaints so the focus rectangle appears or disappears.
  Refresh();
  event.Skip();
}
