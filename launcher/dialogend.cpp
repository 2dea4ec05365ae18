#include "launcher/dialogend.h"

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
