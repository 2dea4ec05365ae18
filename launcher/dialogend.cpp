#include "launcher/dialogend.h"

#include <wx/app.h>
#include <wx/textentry.h>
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

// Gives the keys to `window`, or to the default control of `top` when it
// cannot take them; false when neither can.
bool GiveKeysBack(wxWindow* window, wxWindow* top, long from, long to, long insertion) {
  wxWindow* target = TakesKeys(window) ? window : DefaultControl(top);
  if (!target) return false;
  target->SetFocus();
  // Taking the keys selects a text field's whole text on some desktops: the
  // next letter typed would replace it.
  if (auto* entry = dynamic_cast<wxTextEntry*>(target); entry && target == window) {
    if (from != to)
      entry->SetSelection(from, to);
    else
      entry->SetInsertionPoint(insertion);
  }
  return true;
}

}  // namespace

TFocusReturn::TFocusReturn(wxWindow* opener) {
  wxWindow* focus = wxWindow::FindFocus();
  Window = focus;
  Top = focus ? wxGetTopLevelParent(focus) : opener ? wxGetTopLevelParent(opener) : nullptr;
  if (auto* entry = dynamic_cast<wxTextEntry*>(focus)) {
    entry->GetSelection(&SelectionFrom, &SelectionTo);
    InsertionPoint = entry->GetInsertionPoint();
  }
}

TFocusReturn::~TFocusReturn() {
  if (!Top || !wxTheApp) return;
  // At once, so that a box shown straight after this one finds the keys
  // where the player left them;
  if (Top->IsShownOnScreen()) GiveKeysBack(Window, Top, SelectionFrom, SelectionTo, InsertionPoint);
  // and again once the windows in between are gone: a window destroyed with
  // the keyboard takes it along. Which control can take the keys is decided
  // then too, after whatever the dialog's end changed.
  wxTheApp->CallAfter([window = Window, top = Top, from = SelectionFrom, to = SelectionTo,
                       insertion = InsertionPoint] {
    if (!top || !top->IsShownOnScreen()) return;
    // The window manager gives the keyboard to the top window it activates,
    // which need not be this one once windows were disabled on the way.
    top->Raise();
    if (!GiveKeysBack(window, top, from, to, insertion)) top->SetFocus();
  });
}

int RunModal(wxDialog& dialog, TPlacement placement) {
  TFocusReturn focus(dialog.GetParent());
  // Placed now, not when it was built: the window it belongs to may have
  // moved since, or may have been placed only as it was shown.
  if (placement == TPlacement::OnParent) dialog.CentreOnParent();
  return dialog.ShowModal();
}
