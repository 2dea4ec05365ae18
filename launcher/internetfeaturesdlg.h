#pragma once
// "Internet Features": a list of the internet pages at the left, the page
// chosen at the right.

#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/simplebook.h>

#include <string>

class TInternetFeaturesDlg : public wxDialog {
 public:
  enum : int {
    kIdFeatureList = 1062,
    kIdPageFrame = 1064,
    kIdHelp = wxID_HELP,
    kIdDone = wxID_OK,
  };

  // `programFolder` is where the help files and the game's data are looked
  // for.
  TInternetFeaturesDlg(wxWindow* parent, std::string programFolder);

  // Shows the page of list item `index`; for no item (below 0), the page
  // shown keeps its item marked.
  void SelectFeature(int index);

  wxListView* FeatureList() const { return List; }
  wxSimplebook* Pages() const { return Book; }

 private:
  std::string Folder;
  wxListView* List = nullptr;
  wxSimplebook* Book = nullptr;
  bool Selecting = false;
};
