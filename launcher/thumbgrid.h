#pragma once
// The snapshot browser's thumbnails: a 2 x 2 grid showing four at a time,
// with a vertical scroll bar over the pages. The grid tells its parent about
// clicks and double clicks with WM_THUMB_CLICK and WM_THUMB_DBLCLK (command
// events whose event object is the grid). With the keyboard, as in the
// desktop's lists: the arrows, Home, End, Page Up and Page Down move the
// selection (a selection made so is told as a click), and Enter opens it
// (told as a double click).

#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "launcher/dibsection.h"

wxDECLARE_EVENT(WM_THUMB_CLICK, wxCommandEvent);
wxDECLARE_EVENT(WM_THUMB_DBLCLK, wxCommandEvent);

// Merges `count` palette entries into `len`: when they do not fit, near
// colours are dropped with a tolerance that grows by 2 per pass until they
// do. Entries of `dst` that receive no colour become black.
void ReducePalette(const TPaletteEntry* src, int count, TPaletteEntry* dst, int len);

// Replaces every pixel by the nearest colour (squared distance) of `palette`.
void RemapToPalette(wxImage& image, const std::vector<TPaletteEntry>& palette);

// The selection frame of a thumbnail: this many pixels of the selection
// colour along its edge, then one white line.
inline constexpr int kSelectionFrameWidth = 3;
inline constexpr int kMaxSelectionBrightness = 150;
wxColour SelectionFrameColour();

class TThumbGrid;

class TThumbButton : public wxWindow {
 public:
  TThumbButton(TThumbGrid& grid, const wxPoint& pos, const wxSize& size);

  // Reads the picture at `path` (a BMP thumbnail); any other file leaves the
  // button without a picture but still holding the path. A thumbnail that
  // cannot be read shows its snapshot instead; when that cannot be read
  // either, or a snapshot without a thumbnail cannot be read, the button
  // says so.
  void SetImage(const std::string& path);
  void Clear();
  // Renders the picture at the button's size, in the colours of `merged`
  // when given, else in its own.
  void Render(const TPalette* merged);

  const std::string& Path() const { return ImagePath; }
  const TDibSection* Picture() const { return Dib.get(); }
  bool Unreadable() const { return UnreadableFlag; }
  bool IsSelected() const { return (Flags & kSelected) != 0; }
  void SetSelectedFlag(bool selected);
  bool PaletteMode() const { return PaletteModeFlag; }
  // The picture as the button shows it; invalid before Render.
  const wxBitmap& Rendered() const { return RenderedBitmap; }
  // Paints the button: its picture and, when selected, the frame.
  void Draw(wxDC& dc) const;

  bool AcceptsFocus() const override { return false; }

 private:
  static constexpr unsigned kSelected = 1;

  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);

  TThumbGrid& Grid;
  unsigned Flags = 0;
  std::string ImagePath;
  std::unique_ptr<TDibSection> Dib;
  wxBitmap RenderedBitmap;
  bool PaletteModeFlag = false;
  bool UnreadableFlag = false;
};

class TThumbGrid : public wxWindow {
 public:
  static constexpr int kButtons = 4;
  static constexpr int kColumns = 2;
  static constexpr int kMargin = 10;

  TThumbGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size);
  ~TThumbGrid() override;

  void AddItem(const std::string& path);
  // Empties the list and the four buttons.
  void Clear();
  // After the list has changed: selects nothing and loads the current page
  // again. (wxWindow::Refresh, which repaints, keeps its own name.)
  void RefreshItems();
  void ScrollTo(int page);
  // Selects the item of `button`; none for null or a button not of this grid.
  void SetSelected(const TThumbButton* button);
  void UpdateButtons();

  int Selected() const { return SelectedItem; }
  const std::vector<std::string>& Items() const { return Paths; }
  int Page() const { return CurrentPage; }
  int LastPage() const { return LastPageIndex; }
  bool ScrollBarEnabled() const { return ScrollEnabled; }
  TThumbButton& Button(int i) { return *Buttons[static_cast<size_t>(i)]; }

  // Whether the screen shows colours through one palette (8 bits or fewer):
  // then the thumbnails of a page share one merged palette.
  bool PaletteDisplay() const { return UsePalette; }
  void SetPaletteDisplay(bool palette) { UsePalette = palette; }
  const TPalette& MergedPalette() const { return Merged; }

  // Sends WM_THUMB_CLICK or WM_THUMB_DBLCLK to the parent.
  void Notify(wxEventType type);
  // Selects item `item` of the list (clamped to it), turning to its page.
  void SelectItem(int item);

 private:
  void SetScrollBar();
  void OnScroll(wxScrollWinEvent& event);
  void OnMouseWheel(wxMouseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnPaint(wxPaintEvent& event);

  std::array<TThumbButton*, kButtons> Buttons{};
  std::vector<std::string> Paths;
  int SelectedItem = -1;
  int CurrentPage = 0;
  int LastPageIndex = 0;
  bool ScrollEnabled = false;
  bool UsePalette = false;
  TPalette Merged;
};
