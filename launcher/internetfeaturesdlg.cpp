#include "launcher/internetfeaturesdlg.h"

#include <wx/button.h>
#include <wx/imaglist.h>
#include <wx/statbox.h>

#include <algorithm>
#include <initializer_list>

#include "launcher/internetpages.h"
#include "launcher/launcherdlg.h"
#include "launcher/resources.h"

TInternetFeaturesDlg::TInternetFeaturesDlg(wxWindow* parent, std::string programFolder)
    : Folder(std::move(programFolder)) {
  Create(parent, wxID_ANY, "Internet Features", wxDefaultPosition, wxDefaultSize,
         wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX);
  auto at = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto size = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };

  auto* features = new wxStaticBox(this, wxID_ANY, "Features", at(7, 4), size(56, 160));
  List = new wxListView(this, kIdFeatureList, at(11, 16), size(48, 144),
                        wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
  auto* pageFrame = new wxStaticBox(this, wxID_ANY, wxString(), at(75, 4), size(190, 160));
  // The pages are 164 units wide; the book stands centred in the frame
  // where the property sheet goes.
  Book = new wxSimplebook(this, kIdPageFrame, at(88, 14), size(164, 144));

  auto* images = new wxImageList(16, 16);
  const int glyphs[] = {kIdGlyphInternet, kIdGlyphDownload, kIdGlyphSnapshots};
  for (int id : glyphs) images->Add(wxBitmap(LoadBitmapResource(id)));
  List->AssignImageList(images, wxIMAGE_LIST_SMALL);
  List->AppendColumn(wxString());
  TInternetPage* pages[] = {new TNetSetPage(Book), new TUpdatesPage(Book), new TContestPage(Book, Folder)};
  int longest = 0;
  for (int i = 0; i < 3; ++i) {
    Book->AddPage(pages[i], pages[i]->Caption());
    List->InsertItem(i, pages[i]->Caption(), i);
    longest = std::max(longest, List->GetTextExtent(pages[i]->Caption()).x);
  }
  auto* help = new wxButton(this, kIdHelp, "Help", at(106, 171), size(79, 14));
  auto* done = new wxButton(this, kIdDone, "Done", at(197, 171), size(68, 14));

  // Desktop fonts run wider than dialog units allow for: a list too narrow
  // for its names widens its frame, and everything at its right moves over.
  const int needed = longest + 16 + size(10, 0).x + (List->GetSize().x - List->GetClientSize().x);
  const int overflow = std::max(0, needed - List->GetSize().x);
  List->SetSize(List->GetSize() + wxSize(overflow, 0));
  features->SetSize(features->GetSize() + wxSize(overflow, 0));
  for (wxWindow* right : std::initializer_list<wxWindow*>{pageFrame, Book, help, done})
    right->Move(right->GetPosition() + wxPoint(overflow, 0));
  List->SetColumnWidth(0, List->GetClientSize().x);
  SetClientSize(size(274, 193) + wxSize(overflow, 0));
  SetEscapeId(kIdDone);
  SetAffirmativeId(kIdDone);

  List->Bind(wxEVT_LIST_ITEM_SELECTED,
             [this](wxListEvent& event) { SelectFeature(static_cast<int>(event.GetIndex())); });
  // A click that hits no item takes the selection away: the page shown gets
  // its item back once the list has finished with the click.
  List->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
    CallAfter([this] {
      if (List->GetFirstSelected() < 0) SelectFeature(-1);
    });
  });
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { OpenHelpFile(Folder); }, kIdHelp);
  SelectFeature(0);
  CentreOnParent();
}

void TInternetFeaturesDlg::SelectFeature(int index) {
  if (Selecting) return;
  if (index < 0 || index >= static_cast<int>(Book->GetPageCount())) index = Book->GetSelection();
  if (index < 0) return;
  Selecting = true;
  List->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  Book->SetSelection(static_cast<size_t>(index));
  Selecting = false;
}
