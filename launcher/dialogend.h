#pragma once
// How the launcher's dialogs end, whether shown modally or, as the tests show
// them, modelessly; and where the keyboard goes once they have.

#include <wx/dialog.h>
#include <wx/weakref.h>

// Ends a modal dialog with result; a modeless one hides, keeping the result
// as its return code.
void FinishDialog(wxDialog* dialog, int result);

// Closing the window and Escape both finish the dialog with wxID_CANCEL.
void CancelOnCloseOrEscape(wxDialog* dialog);

// Remembers the window that has the keyboard, and gives it the keyboard back
// when this goes: a dialog, a message box or a wait in between leaves the
// player's keys where they were, in whichever top window that is. A text
// field gets its selection and insertion point back too, so that what the
// player types next goes where it went before. Build it before the dialog:
// a dialog being built may take the keyboard for one of its own controls.
// When that window can no longer take the keys (gone, hidden or disabled
// meanwhile), or none had them, they go to the default item
// (wxTopLevelWindow::SetDefaultItem) of its top window, or of `opener`'s
// when none had them, when that can take them, else to its first control
// that can.
class TFocusReturn {
 public:
  explicit TFocusReturn(wxWindow* opener = nullptr);
  ~TFocusReturn();
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

 private:
  wxWeakRef<wxWindow> Window;
  wxWeakRef<wxWindow> Top;
  long SelectionFrom = 0, SelectionTo = 0, InsertionPoint = 0;
};

// Shows the dialog modally, centred on the window it belongs to unless it
// has placed itself, and gives the keyboard back to the window that had it;
// returns the result.
enum class TPlacement { OnParent, AsPlaced };
int RunModal(wxDialog& dialog, TPlacement placement = TPlacement::OnParent);
