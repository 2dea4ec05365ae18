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

namespace {

bool TakesKeys(const wxWindow* window) {
  return window && window->IsShownOnScreen() && window->IsEnabled() && window->AcceptsFocus();
}

wxWindow* FirstTakingKeys(wxWindow* parent) {
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsTopLevel()) continue;
    if (TakesKeys(child)) return child;
    if (wxWindow* inner = FirstTakingKeys(child)) return inner;
  }
  return nullptr;
}

// Where a dialog's keys go when no control of it holds them; null when no
// control can take them.
wxWindow* DefaultControl(wxWindow* top) {
  if (auto* window = wxDynamicCast(top, wxTopLevelWindow); window && TakesKeys(window->GetDefaultItem()))
    return window->GetDefaultItem();
  return FirstTakingKeys(top);
}

}  // namespace

TFocusReturn::TFocusReturn(wxWindow* opener) {
  wxWindow* focus = wxWindow::FindFocus();
  // A dialog about to be shown may have taken the keyboard already.
  Top = opener ? wxGetTopLevelParent(opener) : focus ? wxGetTopLevelParent(focus) : nullptr;
  if (focus && wxGetTopLevelParent(focus) == Top) Window = focus;
}

TFocusReturn::~TFocusReturn() {
  if (!Top || !wxTheApp) return;
  // Once the windows in between are gone: a window destroyed with the
  // keyboard takes it along. Which control can take the keys is decided
  // then too, after whatever the dialog's end changed.
  wxTheApp->CallAfter([window = Window, top = Top] {
    if (!top || !top->IsShownOnScreen()) return;
    wxWindow* target = TakesKeys(window) ? window.get() : DefaultControl(top);
    // The window manager gives the keyboard to the top window it activates,
    // which need not be this one once windows were disabled on the way.
    top->Raise();
    if (target)
      target->SetFocus();
    else
      top->SetFocus();
  });
}

int RunModal(wxDialog& dialog, TPlacement placement) {
  TFocusReturn focus(dialog.GetParent());
  // Placed now, not when it was built: the window it belongs to may have
  // moved since, or may have been placed only as it was shown.
  if (placement == TPlacement::OnParent) dialog.CentreOnParent();
  return dialog.ShowModal();
}
