#include "launcher/messagebox.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include <memory>
#include <utility>

#include "launcher/dialogend.h"
#include "launcher/textwrap.h"

namespace {

// The desktop's own message boxes break their lines at this many average
// characters, so that a long message never runs off a small screen.
constexpr int kWrapChars = 60;

TMessageBoxHook& Hook() {
  static TMessageBoxHook hook;
  return hook;
}

int ResultOf(int id) {
  switch (id) {
    case wxID_YES:
      return wxYES;
    case wxID_NO:
      return wxNO;
    case wxID_CANCEL:
      return wxCANCEL;
    default:
      return wxOK;
  }
}

}  // namespace

wxDialog* CreateLauncherMessageDialog(const wxString& text, const wxString& caption, long style,
                                      wxWindow* owner) {
  auto* dialog = new wxDialog(owner, wxID_ANY, caption, wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_DIALOG_STYLE | (style & wxSTAY_ON_TOP));
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  if (style & wxICON_MASK) {
    const wxBitmap icon =
        wxArtProvider::GetBitmap(wxArtProvider::GetMessageBoxIconId(style), wxART_MESSAGE_BOX);
    if (icon.IsOk())
      row->Add(new wxStaticBitmap(dialog, wxID_ANY, icon), wxSizerFlags().Top().Border(wxRIGHT, 12));
  }
  // The text is the player's as much as ours (an address typed, a stored
  // setting): an '&' in it is shown, and a word too long for a line is
  // broken rather than widening the box past the screen.
  auto* label = new wxStaticText(dialog, wxID_ANY, wxString());
  label->SetLabelText(WrapText(text, kWrapChars * label->GetCharWidth(), [label](const wxString& line) {
    // The label rounds its width up to the next pixel.
    return label->GetTextExtent(line).x + 1;
  }));
  row->Add(label, wxSizerFlags(1).CenterVertical());

  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(row, wxSizerFlags(1).Expand().Border(wxALL, 12));
  const long buttons = style & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT | wxCANCEL_DEFAULT);
  if (wxSizer* buttonRow = dialog->CreateSeparatedButtonSizer(buttons ? buttons : wxOK))
    column->Add(buttonRow, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12));
  dialog->SetSizerAndFit(column);

  // Yes and No end the box as OK and Cancel do; without Cancel, Esc is No.
  for (int id : {wxID_YES, wxID_NO})
    dialog->Bind(
        wxEVT_BUTTON, [dialog, id](wxCommandEvent&) { dialog->EndModal(id); }, id);
  if ((style & wxYES_NO) && !(style & wxCANCEL)) dialog->SetEscapeId(wxID_NO);
  dialog->CentreOnParent();
  return dialog;
}

int LauncherMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* owner) {
  if (Hook()) return Hook()(text, caption, style, owner);
  // Taken before the box is built, which gives its own button the keyboard;
  // given back after the box is gone.
  TFocusReturn focus(owner);
  std::unique_ptr<wxDialog> dialog(CreateLauncherMessageDialog(text, caption, style, owner));
  return ResultOf(dialog->ShowModal());
}

void SetMessageBoxHook(TMessageBoxHook hook) { Hook() = std::move(hook); }
