#pragma once
// The pages of the "Internet Features" dialog: checking for a mail program,
// the updates page and the contests page.

#include <wx/panel.h>

#include <string>

class TIconButton;

// Lays out a page of the given size in dialog units of its parent.
class TInternetPage : public wxPanel {
 public:
  TInternetPage(wxWindow* parent, const wxString& caption);
  const wxString& Caption() const { return Title; }

 protected:
  wxPoint At(int x, int y) const;
  wxSize Size(int w, int h) const;
  // A wrapped label at that place; `style` adds to its alignment.
  void AddLabel(const wxString& text, int x, int y, int w, int h, long style = 0);
  void AddLine(int x, int y, int w);

 private:
  wxString Title;
};

class TNetSetPage : public TInternetPage {
 public:
  enum : int { kIdTestMapi = 1073 };
  explicit TNetSetPage(wxWindow* parent);
};

class TUpdatesPage : public TInternetPage {
 public:
  enum : int { kIdDownload = 1074, kIdUpdatesPage = 1075 };
  explicit TUpdatesPage(wxWindow* parent);
};

class TContestPage : public TInternetPage {
 public:
  enum : int { kIdContests = 1066, kIdChooseSnapshot = 1067 };
  // `gameFolder` holds the game's "Data" folder with the snapshots.
  TContestPage(wxWindow* parent, std::string gameFolder);

 private:
  // Chooses a snapshot to send to the contest, when there is a mail program.
  void OnChooseSnapshot();

  std::string Folder;
};

// Opens the page stored under `value` (its default stored when it is
// missing) in the browser. An address that is not http or https is refused
// with a message owned by `owner`.
void OpenWebPage(const char* value, const char* def, wxWindow* owner);
