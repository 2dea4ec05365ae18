#include "launcher/messagebox.h"

#include <wx/msgdlg.h>

#include <utility>

namespace {

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

}  // namespace

int LauncherMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner) {
  if (Hook()) return Hook()(text, caption, style, owner);
  return wxMessageBox(text, caption, style, owner);
}

void SetMessageBoxHook(TMessageBoxHook hook) { Hook() = std::move(hook); }
