#pragma once
// Every message box of the launcher goes through here, so that tests can
// read what would be shown instead of clicking it away.

#include <wx/string.h>
#include <wx/window.h>

#include <functional>

// Shows a message box (wxMessageBox styles) owned by `owner`, or by no
// window when it is null; returns the button chosen.
int LauncherMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner);

// Replaces the message box; an empty function restores it.
using TMessageBoxHook =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* owner)>;
void SetMessageBoxHook(TMessageBoxHook hook);
