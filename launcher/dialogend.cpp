#include "launcher/dialogend.h"

#include <wx/app.h>
#include <wx/toplevel.h>

void FinishDialog(wxDialog* dialog, int result) {
  if (dialog->IsModal()) {
    dialog->EndModal(result);
  } else {
    dialog->SetReturnCode(result);
    dialog->Hide();
  }
}

void CancelOnCloseOrEscape(wxDialog* dialog) {
  dialog->Bind(wxEVT_CLOSE_WINDOW, [dialog](wxCloseEvent&) { FinishDialog(dialog, wxID_CANCEL); });
  dialog->Bind(wxEVT_CHAR_HOOK, [dialog](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE)
      FinishDialog(dialog, wxID_CANCEL);
    else
      event.Skip();
  });
}

TFocusReturn::TFocusReturn(wxWindow* opener) {
  wxWindow* focus = wxWindow::FindFocus();
  wxWindow* top = opener ? wxGetTopLevelParent(opener) : nullptr;
  // A dialog about to be shown may have taken the keyboard already.
  Window = focus && (!top || wxGetTopLevelParent(focus) == top) ? focus : top;
}

TFocusReturn::~TFocusReturn() {
  if (!Window || !wxTheApp) return;
  // Once the windows in between are gone: a window destroyed with the
  // keyboard takes it along.
  wxTheApp->CallAfter([window = Window] {
    if (!window || !window->IsShownOnScreen()) return;
    // The window manager gives the keyboard to the top window it activates,
    // which need not be this one's once windows were disabled on the way.
    if (wxWindow* top = wxGetTopLevelParent(window)) top->Raise();
    window->SetFocus();
  });
}

int RunModal(wxDialog& dialog, TPlacement placement) {
  TFocusReturn focus(dialog.GetParent());
  // Placed now, not when it was built: the window it belongs to may have
  // moved since, or may have been placed only as it was shown.
  if (placement == TPlacement::OnParent) dialog.CentreOnParent();
  return dialog.ShowModal();
}
