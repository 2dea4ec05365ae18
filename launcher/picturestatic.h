#pragma once
// A picture on a dialog: a bitmap resource shown at half dialog units of its
// pixel size, stretched to fill the control.

#include <wx/window.h>

#include "launcher/dibsection.h"

class TPictureStatic : public wxWindow {
 public:
  TPictureStatic(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);

  // Takes the bitmap of that id and resizes the control to it; with an
  // unknown id the picture stays empty.
  void SetBitmap(int id);

  const TDibSection& Picture() const { return Dib; }
  wxSize BitmapSize() const { return PixelSize; }

  bool AcceptsFocus() const override { return false; }

 private:
  void OnPaint(wxPaintEvent& event);

  TDibSection Dib;
  wxSize PixelSize;
};
