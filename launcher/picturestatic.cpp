#include "launcher/picturestatic.h"

#include <wx/brush.h>
#include <wx/dcbuffer.h>
#include <wx/pen.h>

#include "launcher/dialogunits.h"
#include "launcher/resources.h"

TPictureStatic::TPictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &TPictureStatic::OnPaint, this);
}

void TPictureStatic::SetBitmap(int id) {
  wxImage image = LoadBitmapResource(id);
  if (!image.IsOk()) return;
  PixelSize = image.GetSize();
  // The control has no border, so its window already starts where its
  // client area does; only its size changes.
  SetSize(HalfDialogUnitsToPixels(GetParent(), PixelSize.x, PixelSize.y));
  Dib.CreateFromBitmap(image, nullptr);
  Refresh();
}

void TPictureStatic::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  const wxSize size = GetClientSize();
  if (Dib.Draw(dc, 0, 0, size.x, size.y, false) == 0) {
    // No picture: the dialog's own face shows through.
    dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
    dc.Clear();
  }
}
