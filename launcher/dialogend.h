#pragma once
// How the launcher's dialogs end, whether shown modally or, as the tests show
// them, modelessly.

#include <wx/dialog.h>

// Ends a modal dialog with result; a modeless one hides, keeping the result
// as its return code.
void FinishDialog(wxDialog* dialog, int result);

// Closing the window and Escape both finish the dialog with wxID_CANCEL.
void CancelOnCloseOrEscape(wxDialog* dialog);
