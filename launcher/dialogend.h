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

// Remembers the window that has the keyboard, when it is one of `opener`'s
// top window (or of any, without an opener), and gives it the keyboard back
// when this goes: a dialog or a wait in between leaves the player's keys
// where they were. When that window can no longer take them (gone, hidden
// or disabled meanwhile), or none of the top window's had them, they go to
// the top window's default item (wxTopLevelWindow::SetDefaultItem) when that
// can take them, else to its first control that can.
class TFocusReturn {
 public:
  explicit TFocusReturn(wxWindow* opener = nullptr);
  ~TFocusReturn();
  TFocusReturn(const TFocusReturn&) = delete;
  TFocusReturn& operator=(const TFocusReturn&) = delete;

 private:
  wxWeakRef<wxWindow> Window;
  wxWeakRef<wxWindow> Top;
};

// Shows the dialog modally, centred on the window it belongs to unless it
// has placed itself, and gives the keyboard back to the window that had it;
// returns the result.
enum class TPlacement { OnParent, AsPlaced };
int RunModal(wxDialog& dialog, TPlacement placement = TPlacement::OnParent);
