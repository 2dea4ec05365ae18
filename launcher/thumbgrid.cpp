#include "launcher/thumbgrid.h"

#include <wx/dcbuffer.h>
#include <wx/pen.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>
#include <unordered_map>

#include "launcher/image.h"
#include "launcher/unreadable.h"
#include "platform/files.h"

wxDEFINE_EVENT(WM_THUMB_CLICK, wxCommandEvent);
wxDEFINE_EVENT(WM_THUMB_DBLCLK, wxCommandEvent);

namespace {

int Distance2(int r1, int g1, int b1, int r2, int g2, int b2) {
  const int dr = r1 - r2, dg = g1 - g2, db = b1 - b2;
  return dr * dr + dg * dg + db * db;
}

int Distance2(const TPaletteEntry& a, const TPaletteEntry& b) {
  return Distance2(a.Red, a.Green, a.Blue, b.Red, b.Green, b.Blue);
}

void CopyAndBlank(const std::vector<TPaletteEntry>& list, TPaletteEntry* dst, int len) {
  const int copied = std::min(static_cast<int>(list.size()), len);
  std::copy(list.begin(), list.begin() + copied, dst);
  std::fill(dst + copied, dst + len, TPaletteEntry{});
}

// The snapshot beside a thumbnail: the same name with the extension "jpg",
// however the disk spells it.
std::string SnapshotOfThumbnail(const std::string& thumbnail) {
  return plat::ResolvePath(thumbnail.substr(0, thumbnail.size() - 3) + "jpg");
}

}  // namespace

void ReducePalette(const TPaletteEntry* src, int count, TPaletteEntry* dst, int len) {
  if (count <= 0 || len <= 0) return;
  std::vector<TPaletteEntry> list(src, src + count);
  // The palette made from dst always has len entries: the ones no colour
  // reaches must be defined too.
  if (count <= len) {
    CopyAndBlank(list, dst, len);
    return;
  }
  for (int t = 0;; t += 2) {
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      for (size_t j = i + 1; j < list.size(); ++j) {
        if (Distance2(list[i], list[j]) > t * t) continue;
        list[j] = list.back();
        list.pop_back();
        if (static_cast<int>(list.size()) <= len) {
          CopyAndBlank(list, dst, len);
          return;
        }
      }
    }
  }
}

void RemapToPalette(wxImage& image, const std::vector<TPaletteEntry>& palette) {
  if (!image.IsOk() || palette.empty()) return;
  std::unordered_map<std::uint32_t, TPaletteEntry> nearest;
  unsigned char* p = image.GetData();
  const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
  for (size_t k = 0; k < pixels; ++k, p += 3) {
    const std::uint32_t key = std::uint32_t{p[0]} << 16 | std::uint32_t{p[1]} << 8 | p[2];
    auto found = nearest.find(key);
    if (found == nearest.end()) {
      const TPaletteEntry* best = &palette[0];
      int bestDistance = Distance2(p[0], p[1], p[2], best->Red, best->Green, best->Blue);
      for (const TPaletteEntry& e : palette) {
        const int d = Distance2(p[0], p[1], p[2], e.Red, e.Green, e.Blue);
        if (d < bestDistance) {
          bestDistance = d;
          best = &e;
        }
      }
      found = nearest.emplace(key, *best).first;
    }
    p[0] = found->second.Red;
    p[1] = found->second.Green;
    p[2] = found->second.Blue;
  }
}

TThumbButton::TThumbButton(TThumbGrid& grid, const wxPoint& pos, const wxSize& size)
    : wxWindow(&grid, 1, pos, size, wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE), Grid(grid) {
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &TThumbButton::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &TThumbButton::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &TThumbButton::OnLeftDClick, this);
}

void TThumbButton::SetImage(const std::string& path) {
  if (path == ImagePath) return;
  Clear();
  ImagePath = path;
  auto dib = std::make_unique<TDibSection>();
  if (dib->ReadBmpFile(path)) {
    Dib = std::move(dib);
    return;
  }
  // A thumbnail that cannot be read gives way to the snapshot it stands
  // for, which the viewer opens all the same. A snapshot without a
  // thumbnail stays an empty button when it can at least be viewed.
  const bool thumbnail = ImageKindFromPath(path) == kImageBmp;
  TImage snapshot;
  if (!snapshot.Load(thumbnail ? SnapshotOfThumbnail(path) : path, kImageNone)) {
    UnreadableFlag = true;
    return;
  }
  if (thumbnail && dib->CreateFromBitmap(snapshot.Impl()->StretchedImage(-1, -1, 0, 0, -1, -1), nullptr))
    Dib = std::move(dib);
}

void TThumbButton::Clear() {
  Dib.reset();
  RenderedBitmap = wxBitmap();
  PaletteModeFlag = false;
  UnreadableFlag = false;
  ImagePath.clear();
  Flags = 0;
}

void TThumbButton::Render(const TPalette* merged) {
  PaletteModeFlag = merged != nullptr;
  RenderedBitmap = wxBitmap();
  const wxSize size = GetClientSize();
  if (!Dib || size.x <= 0 || size.y <= 0) return;
  wxImage image = Dib->StretchedImage(size.x, size.y);
  if (!image.IsOk()) return;
  // The picture's pixels stay in its own colours and are mapped onto the
  // merged palette here, rather than read as indexes into a palette they
  // were not made for.
  if (merged) RemapToPalette(image, merged->Entries);
  RenderedBitmap = wxBitmap(image);
}

void TThumbButton::SetSelectedFlag(bool selected) {
  Flags = selected ? Flags | kSelected : Flags & ~kSelected;
}

void TThumbButton::OnPaint(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(this);
  Draw(dc);
}

void TThumbButton::Draw(wxDC& dc) const {
  dc.SetBackground(wxBrush(Grid.GetBackgroundColour()));
  dc.Clear();
  if (RenderedBitmap.IsOk()) dc.DrawBitmap(RenderedBitmap, 0, 0);
  if (UnreadableFlag) DrawUnreadableNotice(dc, wxRect(GetClientSize()));
  if (IsSelected()) {
    // A white frame alone vanishes on light pictures and on the grey around
    // them: a broad one in the selection colour with a white line inside it
    // stands out from light and dark pictures alike.
    const wxSize size = GetClientSize();
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(SelectionFrameColour(), 1));
    for (int i = 0; i < kSelectionFrameWidth; ++i) dc.DrawRectangle(i, i, size.x - 2 * i, size.y - 2 * i);
    dc.SetPen(wxPen(wxColour(255, 255, 255), 1));
    dc.DrawRectangle(kSelectionFrameWidth, kSelectionFrameWidth, size.x - 2 * kSelectionFrameWidth,
                     size.y - 2 * kSelectionFrameWidth);
  }
}

wxColour SelectionFrameColour() {
  // The desktop's selection colour, kept dark enough to stand out from
  // white and light grey.
  const wxColour c = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
  const int brightness = (c.Red() + c.Green() + c.Blue()) / 3;
  if (brightness <= kMaxSelectionBrightness) return c;
  auto channel = [brightness](int v) {
    return static_cast<unsigned char>(v * kMaxSelectionBrightness / brightness);
  };
  return wxColour(channel(c.Red()), channel(c.Green()), channel(c.Blue()));
}

void TThumbButton::OnLeftDown(wxMouseEvent& event) {
  if (ImagePath.empty()) return;
  // The arrows move on from the thumbnail clicked.
  Grid.SetFocus();
  Grid.SetSelected(this);
  // Handed on after this event, as the click the grid itself would get: the
  // parent may open a dialog on it, which must not run inside this handler.
  TThumbGrid* grid = &Grid;
  Grid.CallAfter([grid] { grid->Notify(WM_THUMB_CLICK); });
  event.Skip();
}

void TThumbButton::OnLeftDClick(wxMouseEvent& event) {
  TThumbGrid* grid = &Grid;
  Grid.CallAfter([grid] { grid->Notify(WM_THUMB_DBLCLK); });
  event.Skip();
}

TThumbGrid::TThumbGrid(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxWindow(parent, id, pos, size,
               wxVSCROLL | wxALWAYS_SHOW_SB | wxBORDER_STATIC | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE),
      UsePalette(wxDisplayDepth() <= 8) {
  const wxSize client = GetClientSize();
  const int cw = static_cast<int>((client.x - 3 * kMargin) * 0.5);
  const int ch = static_cast<int>((client.y - 3 * kMargin) * 0.5);
  for (int i = 0; i < kButtons; ++i) {
    const int c = i % kColumns, r = i / kColumns;
    Buttons[static_cast<size_t>(i)] = new TThumbButton(
        *this, wxPoint(kMargin + c * (cw + kMargin), kMargin + r * (ch + kMargin)), wxSize(cw, ch));
  }
  SetScrollBar();

  Bind(wxEVT_SCROLLWIN_TOP, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_BOTTOM, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEUP, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_LINEDOWN, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEUP, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_PAGEDOWN, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBTRACK, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_SCROLLWIN_THUMBRELEASE, &TThumbGrid::OnScroll, this);
  Bind(wxEVT_MOUSEWHEEL, &TThumbGrid::OnMouseWheel, this);
  Bind(wxEVT_LEFT_DOWN, &TThumbGrid::OnLeftDown, this);
  Bind(wxEVT_LEFT_DCLICK, &TThumbGrid::OnLeftDClick, this);
  Bind(wxEVT_KEY_DOWN, &TThumbGrid::OnKeyDown, this);
  Bind(wxEVT_PAINT, &TThumbGrid::OnPaint, this);
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
    wxWindow::Refresh();
    event.Skip();
  });
  Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    wxWindow::Refresh();
    event.Skip();
  });
}

TThumbGrid::~TThumbGrid() { Clear(); }

void TThumbGrid::AddItem(const std::string& path) { Paths.push_back(path); }

void TThumbGrid::Clear() {
  Paths.clear();
  for (TThumbButton* button : Buttons) button->Clear();
}

void TThumbGrid::RefreshItems() {
  LastPageIndex = Paths.empty() ? 0 : static_cast<int>((Paths.size() - 1) / kButtons);
  SetSelected(nullptr);
  if (Paths.empty()) {
    ScrollEnabled = false;
    SetScrollBar();
    return;
  }
  const int page = CurrentPage;
  CurrentPage = -1;
  ScrollTo(page);
}

void TThumbGrid::SetScrollBar() {
  if (ScrollEnabled)
    SetScrollbar(wxVERTICAL, CurrentPage, 1, LastPageIndex + 1);
  else
    // A bar whose thumb fills it cannot be moved: the look of a disabled one.
    SetScrollbar(wxVERTICAL, 0, 1, 1);
}

void TThumbGrid::ScrollTo(int page) {
  page = std::max(std::min(page, LastPageIndex), 0);
  if (page == CurrentPage) return;
  CurrentPage = page;
  ScrollEnabled = LastPageIndex > 0;
  SetScrollBar();

  int loaded = 0;
  for (int i = 0; i < kButtons; ++i) {
    const size_t item = static_cast<size_t>(kButtons * page + i);
    if (item < Paths.size()) {
      Buttons[static_cast<size_t>(i)]->SetImage(Paths[item]);
      ++loaded;
    } else {
      Buttons[static_cast<size_t>(i)]->Clear();
    }
  }

  if (UsePalette && loaded > 0) {
    std::vector<TPaletteEntry> all;
    for (int i = 0; i < loaded; ++i)
      if (const TDibSection* dib = Buttons[static_cast<size_t>(i)]->Picture()) {
        const auto& entries = dib->Palette().Entries;
        all.insert(all.end(), entries.begin(), entries.begin() + std::min<size_t>(entries.size(), 256));
      }
    Merged.Entries.assign(256, TPaletteEntry{});
    ReducePalette(all.data(), static_cast<int>(all.size()), Merged.Entries.data(), 256);
    for (int i = 0; i < loaded; ++i) Buttons[static_cast<size_t>(i)]->Render(&Merged);
  } else {
    for (int i = 0; i < loaded; ++i) Buttons[static_cast<size_t>(i)]->Render(nullptr);
  }
  for (TThumbButton* button : Buttons) button->Refresh();
}

void TThumbGrid::SetSelected(const TThumbButton* button) {
  SelectedItem = -1;
  for (int i = 0; i < kButtons; ++i)
    if (button && Buttons[static_cast<size_t>(i)] == button) SelectedItem = kButtons * CurrentPage + i;
  UpdateButtons();
}

void TThumbGrid::UpdateButtons() {
  for (int i = 0; i < kButtons; ++i)
    Buttons[static_cast<size_t>(i)]->SetSelectedFlag(SelectedItem >= 0 &&
                                                     kButtons * CurrentPage + i == SelectedItem);
  // The last page may have fewer pictures than buttons: the grid repaints
  // with them, so that cleared buttons lose what they showed.
  if (CurrentPage == LastPageIndex) wxWindow::Refresh();
  for (TThumbButton* button : Buttons) button->Refresh();
}

void TThumbGrid::Notify(wxEventType type) {
  wxCommandEvent event(type, GetId());
  event.SetEventObject(this);
  if (wxWindow* parent = GetParent()) parent->GetEventHandler()->ProcessEvent(event);
}

void TThumbGrid::SelectItem(int item) {
  if (Paths.empty()) return;
  SelectedItem = std::clamp(item, 0, static_cast<int>(Paths.size()) - 1);
  ScrollTo(SelectedItem / kButtons);
  UpdateButtons();
}

void TThumbGrid::OnKeyDown(wxKeyEvent& event) {
  const int count = static_cast<int>(Paths.size());
  const int row = SelectedItem / kColumns, lastRow = (count - 1) / kColumns;
  int item;
  switch (event.GetKeyCode()) {
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT:
      item = SelectedItem - 1;
      break;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT:
      item = SelectedItem + 1;
      break;
    case WXK_UP:
    case WXK_NUMPAD_UP:
      item = row > 0 ? SelectedItem - kColumns : SelectedItem;
      break;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN:
      // To the row below, or its last item when it ends before this column.
      item = row < lastRow ? SelectedItem + kColumns : SelectedItem;
      break;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP:
      item = SelectedItem - kButtons;
      break;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN:
      item = SelectedItem + kButtons;
      break;
    case WXK_HOME:
    case WXK_NUMPAD_HOME:
      item = 0;
      break;
    case WXK_END:
    case WXK_NUMPAD_END:
      item = count - 1;
      break;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
      if (SelectedItem < 0) {
        event.Skip();
        return;
      }
      // After this event, as a double click is: the parent opens the
      // viewer on it.
      CallAfter([this] { Notify(WM_THUMB_DBLCLK); });
      return;
    default:
      event.Skip();
      return;
  }
  // The keys stay in the grid even where the selection cannot move on, as
  // in a list; with nothing selected, the first thumbnail shown is selected.
  if (count == 0) return;
  if (SelectedItem < 0) item = kButtons * CurrentPage;
  SelectItem(item);
  Notify(WM_THUMB_CLICK);
}

void TThumbGrid::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  // Where the keys are, as the desktop's controls show it: around the
  // thumbnails, in the margin.
  if (HasFocus())
    wxRendererNative::Get().DrawFocusRect(this, dc, wxRect(GetClientSize()).Deflate(kMargin / 2));
}

void TThumbGrid::OnScroll(wxScrollWinEvent& event) {
  if (event.GetOrientation() == wxVERTICAL) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_LINEUP || type == wxEVT_SCROLLWIN_PAGEUP)
      ScrollTo(CurrentPage - 1);
    else if (type == wxEVT_SCROLLWIN_LINEDOWN || type == wxEVT_SCROLLWIN_PAGEDOWN)
      ScrollTo(CurrentPage + 1);
    else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
      ScrollTo(event.GetPosition());
    else if (type == wxEVT_SCROLLWIN_TOP)
      ScrollTo(0);
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
      ScrollTo(LastPageIndex);
  }
  UpdateButtons();
}

void TThumbGrid::OnMouseWheel(wxMouseEvent& event) {
  if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL) return;
  ScrollTo(CurrentPage - event.GetWheelRotation() / 120);
  UpdateButtons();
  // Not skipped: the toolkit would move the scroll bar itself as well, and
  // that would turn the page a second time.
}

void TThumbGrid::OnLeftDown(wxMouseEvent& event) {
  Notify(WM_THUMB_CLICK);
  event.Skip();
}

void TThumbGrid::OnLeftDClick(wxMouseEvent& event) {
  Notify(WM_THUMB_DBLCLK);
  event.Skip();
}
