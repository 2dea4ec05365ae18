#pragma once
// Every message box of the launcher goes through here, so that tests can
// read what would be shown instead of clicking it away.

#include <wx/dialog.h>
#include <wx/string.h>
#include <wx/window.h>

#include <functional>

// Shows a message box (wxMessageBox styles) owned by `owner`, or by no
// window when it is null; returns the button chosen (wxOK, wxYES, wxNO or
// wxCANCEL).
int LauncherMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner);

// The dialog LauncherMessageBox runs, not yet shown. It draws its icon
// itself: the desktop's own message boxes leave the icon out under some
// themes, and an error must look like one. wxSTAY_ON_TOP keeps it above
// other windows.
wxDialog* CreateLauncherMessageDialog(const wxString& text, const wxString& caption, long style,
                                      wxWindow* owner);

// Replaces the message box; an empty function restores it.
using TMessageBoxHook =
    std::function<int(const wxString& text, const wxString& caption, long style, wxWindow* owner)>;
void SetMessageBoxHook(TMessageBoxHook hook);
