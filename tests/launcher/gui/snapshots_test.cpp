#include <dlfcn.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/gtk/print.h>
#include <wx/imagjpeg.h>
#include <wx/imagpng.h>
#include <wx/settings.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "launcher/gui/fake_desktop.h"
#include "launcher/gui/launcher_fixture.h"
#include "launcher/iconbutton.h"
#include "launcher/mailsnapshotdlg.h"
#include "launcher/selectmechanicdlg.h"
#include "launcher/snapshotbrowserdlg.h"
#include "launcher/snapshotviewdlg.h"
#include "launcher/thumbgrid.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

struct Rgb {
  int r, g, b;
};

void Put16(std::string& out, unsigned v) {
  out += static_cast<char>(v & 255);
  out += static_cast<char>((v >> 8) & 255);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An 8-bit BMP whose pixel (x, y), y = 0 the top line, has palette index
// index(x, y).
// An 8-bit BMP of `w` x `h` with `palette`, its pixel bytes as stored, and
// the compression its header names (0 plain rows, 1 RLE8).
void WriteBmp8File(const std::string& path, int w, int h, const std::vector<Rgb>& palette,
                   std::uint32_t compression, const std::string& pixels) {
  const std::uint32_t offset = 14 + 40 + 256 * 4;
  std::string out = "BM";
  Put32(out, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(w));
  Put32(out, static_cast<std::uint32_t>(h));
  Put16(out, 1);
  Put16(out, 8);
  Put32(out, compression);
  Put32(out, compression ? static_cast<std::uint32_t>(pixels.size()) : 0);
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int i = 0; i < 256; ++i) {
    const Rgb c = i < static_cast<int>(palette.size()) ? palette[static_cast<size_t>(i)] : Rgb{0, 0, 0};
    out += static_cast<char>(c.b);
    out += static_cast<char>(c.g);
    out += static_cast<char>(c.r);
    out += '\0';
  }
  WriteWholeFile(path, out + pixels);
}

void WriteBmp8(const std::string& path, int w, int h, const std::vector<Rgb>& palette,
               const std::function<int(int, int)>& index) {
  const std::uint32_t row = static_cast<std::uint32_t>((w + 3) & ~3);
  std::string rows;
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) rows += static_cast<char>(index(x, y));
    rows.append(row - static_cast<std::uint32_t>(w), '\0');
  }
  WriteBmp8File(path, w, h, palette, 0, rows);
}

// An 8-bit BMP with run-length coded rows (RLE8): the top half of the
// picture in colour 1 of `palette`, the bottom half in colour 2.
void WriteRle8Bmp(const std::string& path, int w, int h, const std::vector<Rgb>& palette) {
  std::string rows;
  for (int y = 0; y < h; ++y) {  // bottom-up
    const char index = y < h / 2 ? 2 : 1;
    for (int left = w; left > 0; left -= 255) {
      rows += static_cast<char>(std::min(left, 255));
      rows += index;
    }
    rows += std::string("\0\0", 2);  // end of the row
  }
  rows += std::string("\0\1", 2);  // end of the picture
  WriteBmp8File(path, w, h, palette, 1, rows);
}

// A JPEG whose left half has one colour and right half another.
void WriteJpeg(const std::string& path, int w, int h, Rgb left, Rgb right) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
  wxImage image(w, h, false);
  image.SetRGB(wxRect(0, 0, w / 2, h), static_cast<unsigned char>(left.r), static_cast<unsigned char>(left.g),
               static_cast<unsigned char>(left.b));
  image.SetRGB(wxRect(w / 2, 0, w - w / 2, h), static_cast<unsigned char>(right.r),
               static_cast<unsigned char>(right.g), static_cast<unsigned char>(right.b));
  image.SetOption(wxIMAGE_OPTION_QUALITY, 95);
  ASSERT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_JPEG));
}

bool Near(const wxImage& image, int x, int y, Rgb c, int tolerance = 24) {
  return std::abs(image.GetRed(x, y) - c.r) <= tolerance &&
         std::abs(image.GetGreen(x, y) - c.g) <= tolerance &&
         std::abs(image.GetBlue(x, y) - c.b) <= tolerance;
}

// The window's pixels once it is shown and drawn; the X server draws it a
// little after it is mapped.
wxImage ShownOnScreen(wxWindow& window, const std::function<bool(const wxImage&)>& ready) {
  window.Show();
  window.Raise();
  wxImage shot;
  RunUntil(
      [&] {
        window.Update();
        shot = WindowPixels(window);
        return window.IsShownOnScreen() && ready(shot);
      },
      3000ms);
  RunFor(200ms);
  window.Update();
  return WindowPixels(window);
}

// A thumbnail as it paints itself.
wxImage Drawn(const TThumbButton& button) {
  wxBitmap bitmap(button.GetClientSize());
  {
    wxMemoryDC dc(bitmap);
    button.Draw(dc);
  }
  return bitmap.ConvertToImage();
}

// The viewer's picture area as it paints it over `background`.
wxImage DrawnPicture(const TSnapshotViewDlg& viewer, const wxBrush& background) {
  wxBitmap bitmap(viewer.GetClientSize());
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(background);
    dc.Clear();
    viewer.DrawPicture(dc);
  }
  return bitmap.ConvertToImage();
}

void LeftDown(wxWindow& window, wxEventType type = wxEVT_LEFT_DOWN) {
  wxMouseEvent event(type);
  event.SetEventObject(&window);
  event.SetPosition(wxPoint(2, 2));
  window.GetEventHandler()->ProcessEvent(event);
}

// Runs `step` on the next modal dialog of type T that opens.
template <typename T>
void WhenOpen(std::function<void(T&)> step) {
  wxTheApp->CallAfter([step] {
    RunUntil([] {
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsModal()) return true;
      return false;
    });
    for (wxWindow* window : wxTopLevelWindows)
      if (auto* dialog = dynamic_cast<T*>(window); dialog && dialog->IsModal()) {
        step(*dialog);
        return;
      }
    ADD_FAILURE() << "no dialog opened";
  });
}

// Runs `step` inside the next modal dialog of type T that opens while this
// lives, however it is opened.
template <typename T>
class WhenOpenedByInput {
 public:
  explicit WhenOpenedByInput(std::function<void(T&)> step)
      : Opens([this](wxDialog& dialog) { return !Done && dynamic_cast<T*>(&dialog); },
              [this, step = std::move(step)](wxDialog& dialog) {
                Done = true;
                step(dynamic_cast<T&>(dialog));
              }) {}

 private:
  bool Done = false;
  WhenModalOpens Opens;
};

// The desktop's print dialog is a GTK window of its own, not a wx one: the
// test works it through GTK's functions, from the toolkit wx runs on.
template <class Function>
Function GtkFunction(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

struct GtkList {
  void* data;
  GtkList* next;
  GtkList* prev;
};

// Presses "Print" in the shown print dialog once the printer `printer` is
// chosen in it; true when it did.
bool PressPrintWith(const std::string& printer) {
  static const auto toplevels = GtkFunction<GtkList* (*)()>("gtk_window_list_toplevels");
  static const auto freeList = GtkFunction<void (*)(GtkList*)>("g_list_free");
  static const auto dialogType = GtkFunction<unsigned long (*)()>("gtk_print_unix_dialog_get_type");
  static const auto isA = GtkFunction<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
  static const auto visible = GtkFunction<int (*)(void*)>("gtk_widget_get_visible");
  static const auto selected = GtkFunction<void* (*)(void*)>("gtk_print_unix_dialog_get_selected_printer");
  static const auto name = GtkFunction<const char* (*)(void*)>("gtk_printer_get_name");
  static const auto respond = GtkFunction<void (*)(void*, int)>("gtk_dialog_response");
  if (!toplevels || !freeList || !dialogType || !isA || !visible || !selected || !name || !respond)
    return false;
  bool pressed = false;
  GtkList* windows = toplevels();
  for (GtkList* w = windows; w && !pressed; w = w->next) {
    if (!isA(w->data, dialogType()) || !visible(w->data)) continue;
    void* chosen = selected(w->data);
    if (!chosen || printer != name(chosen)) continue;
    respond(w->data, -5);  // GTK_RESPONSE_OK: "Print"
    pressed = true;
  }
  freeList(windows);
  return pressed;
}

class SnapshotsTest : public LauncherGuiTest {
 protected:
  void SetUp() override {
    LauncherGuiTest::SetUp();
    parent = new wxDialog(nullptr, wxID_ANY, "snapshots");
    parent->SetClientSize(400, 400);
    parent->Bind(WM_THUMB_CLICK, [this](wxCommandEvent&) { clicks.push_back("click"); });
    parent->Bind(WM_THUMB_DBLCLK, [this](wxCommandEvent&) { clicks.push_back("dblclk"); });
    parent->Show();
  }
  void TearDown() override {
    parent->Destroy();
    LauncherGuiTest::TearDown();
  }

  std::string Shots(const std::string& name) {
    const std::string folder = launcherFolder + "/Data/SnapShots/Shots_" + name;
    fs::create_directories(folder);
    return folder;
  }

  // Stand-ins for the desktop's mail programs, first on the PATH: the mail
  // program writes each of its arguments, bracketed, into the record when
  // one is named, and succeeds.
  void FakeMailPrograms(const std::string& record = "") {
    const std::string bin = dir / "bin";
    fs::create_directories(bin);
    WriteScript(bin + "/xdg-email",
                record.empty() ? "exit 0\n"
                               : "for a in \"$@\"; do echo \"[$a]\" >> '" + record + "'; done\nexit 0\n");
    WriteScript(bin + "/xdg-mime", "echo mail.desktop\n");
    SetEnv("PATH", (bin + ":/usr/bin:/bin").c_str());
  }

  // A snapshot with a thumbnail whose palette runs the other way round, so
  // that a thumbnail shown through another palette without a remap would
  // show wrong colours.
  void Snapshot(const std::string& folder, const std::string& base, Rgb colour, bool thumbnail = true,
                const std::string& jpg = "jpg", const std::string& bmp = "bmp") {
    WriteJpeg(folder + "/" + base + "." + jpg, 64, 48, colour, colour);
    if (!thumbnail) return;
    std::vector<Rgb> palette(256, Rgb{0, 0, 0});
    palette[200] = colour;
    WriteBmp8(folder + "/" + base + "." + bmp, 32, 24, palette, [](int, int) { return 200; });
  }

  TThumbGrid* NewGrid() {
    auto* grid = new TThumbGrid(parent, TSnapshotBrowserDlg::kIdGrid, wxPoint(0, 0), wxSize(300, 240));
    return grid;
  }

  wxDialog* parent = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(SnapshotsTest, TheGridPagesFourItemsAtATime) {
  const std::string folder = Shots("Pat");
  for (int i = 0; i < 5; ++i) Snapshot(folder, "s" + std::to_string(i), {40 * i, 200, 100});
  TThumbGrid* grid = NewGrid();
  for (int i = 0; i < 5; ++i) grid->AddItem(folder + "/s" + std::to_string(i) + ".bmp");
  grid->RefreshItems();
  EXPECT_EQ(grid->LastPage(), 1);
  EXPECT_EQ(grid->Page(), 0);
  EXPECT_TRUE(grid->ScrollBarEnabled());
  EXPECT_EQ(grid->GetScrollRange(wxVERTICAL), 2);
  EXPECT_EQ(grid->GetScrollThumb(wxVERTICAL), 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->Button(i).Path(), folder + "/s" + std::to_string(i) + ".bmp");

  // One notch down turns to page 1: item 4 at the top left, the rest empty.
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  wheel.m_wheelDelta = 120;
  grid->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(grid->Page(), 1);
  EXPECT_EQ(grid->GetScrollPos(wxVERTICAL), 1);
  EXPECT_EQ(grid->Button(0).Path(), folder + "/s4.bmp");
  EXPECT_NE(grid->Button(0).Picture(), nullptr);
  for (int i = 1; i < 4; ++i) EXPECT_TRUE(grid->Button(i).Path().empty());
  // Past the end stays on the last page; a notch up shows the previous one.
  grid->ScrollTo(7);
  EXPECT_EQ(grid->Page(), 1);
  wheel.m_wheelRotation = 120;
  grid->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(grid->Page(), 0);
  wxScrollWinEvent bottom(wxEVT_SCROLLWIN_BOTTOM, 0, wxVERTICAL);
  grid->GetEventHandler()->ProcessEvent(bottom);
  EXPECT_EQ(grid->Page(), 1);
}

TEST_F(SnapshotsTest, TheGridsScrollBarShowsWithoutThePointerOverIt) {
  const std::string folder = Shots("Pat");
  TThumbGrid* grid = NewGrid();
  for (int i = 0; i < 5; ++i) {
    Snapshot(folder, "s" + std::to_string(i), {200, 40 * i, 10});
    grid->AddItem(folder + "/s" + std::to_string(i) + ".bmp");
  }
  grid->RefreshItems();
  ASSERT_TRUE(grid->ScrollBarEnabled());
  // A bar that shows only under the pointer lies over the thumbnails and
  // takes no room beside them; one that always shows does.
  const int bar = grid->GetSize().x - grid->GetClientSize().x;
  EXPECT_GE(bar, 8);
  // On the screen, the strip of the bar is not one plain colour.
  parent->Raise();
  RunUntil([&] { return grid->IsShownOnScreen(); });
  RunFor(300ms);
  const wxImage screen = ScreenPixels();
  const wxPoint origin = grid->ClientToScreen(wxPoint(0, 0));
  const int x = origin.x + grid->GetClientSize().x + bar / 2;
  ASSERT_TRUE(wxRect(screen.GetSize()).Contains(wxRect(x, origin.y, 1, grid->GetClientSize().y)));
  std::set<std::uint32_t> colours;
  for (int y = origin.y + 2; y < origin.y + grid->GetClientSize().y - 2; ++y)
    colours.insert(static_cast<std::uint32_t>(screen.GetRed(x, y)) << 16 | screen.GetGreen(x, y) << 8 |
                   screen.GetBlue(x, y));
  EXPECT_GE(colours.size(), 2u);
}

TEST_F(SnapshotsTest, TheBrowserShowsWhereTheGridEnds) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "a", {200, 0, 0});
  TSnapshotBrowserDlg browser(parent, launcherFolder);
  browser.Prepare("Pat", kSnapshotMail);
  browser.Show();
  browser.Raise();
  const wxRect grid = browser.Grid()->GetRect();
  const wxColour shadow = SystemEdgeColours().Shadow;
  // A dark line just outside the grid, all round it.
  auto edged = [&](const wxImage& shot) {
    const wxPoint probes[] = {{grid.x - 2, grid.y + grid.height / 2}, {grid.x + grid.width / 2, grid.y - 2}};
    for (const wxPoint& p : probes)
      if (!Near(shot, p.x, p.y, {shadow.Red(), shadow.Green(), shadow.Blue()}, 8)) return false;
    return true;
  };
  wxImage shot;
  EXPECT_TRUE(RunUntil([&] {
    shot = Screenshot(browser);
    return shot.IsOk() && edged(shot);
  }));
  const wxColour face = browser.GetBackgroundColour();
  EXPECT_GE(std::abs(face.Red() - shadow.Red()) + std::abs(face.Green() - shadow.Green()), 60);
}

TEST_F(SnapshotsTest, FourItemsMakeOnePageWithTheScrollBarDisabled) {
  const std::string folder = Shots("Pat");
  TThumbGrid* grid = NewGrid();
  for (int i = 0; i < 4; ++i) {
    Snapshot(folder, "s" + std::to_string(i), {200, 40 * i, 10});
    grid->AddItem(folder + "/s" + std::to_string(i) + ".bmp");
  }
  grid->RefreshItems();
  EXPECT_EQ(grid->LastPage(), 0);
  EXPECT_FALSE(grid->ScrollBarEnabled());
  EXPECT_LE(grid->GetScrollRange(wxVERTICAL), grid->GetScrollThumb(wxVERTICAL));
  wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
  wheel.m_wheelRotation = -120;
  grid->GetEventHandler()->ProcessEvent(wheel);
  EXPECT_EQ(grid->Page(), 0);
  EXPECT_EQ(grid->Button(3).Path(), folder + "/s3.bmp");
}

TEST_F(SnapshotsTest, ClicksSelectThumbnailsAndTellTheParent) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "a", {250, 0, 0});
  Snapshot(folder, "b", {0, 0, 250}, false);
  TThumbGrid* grid = NewGrid();
  grid->AddItem(folder + "/a.bmp");
  grid->AddItem(folder + "/b.jpg");  // no thumbnail: an empty picture, still selectable
  grid->RefreshItems();
  parent->Update();

  // An empty button ignores the click completely.
  LeftDown(grid->Button(2));
  RunFor(50ms);
  EXPECT_EQ(grid->Selected(), -1);
  EXPECT_TRUE(clicks.empty());

  LeftDown(grid->Button(1));
  RunFor(50ms);
  EXPECT_EQ(grid->Selected(), 1);
  EXPECT_EQ(grid->Button(1).Picture(), nullptr);
  EXPECT_TRUE(grid->Button(1).IsSelected());
  EXPECT_EQ(clicks, std::vector<std::string>{"click"});

  // Between the buttons: the parent hears of it, the selection stays.
  LeftDown(*grid);
  EXPECT_EQ(grid->Selected(), 1);
  EXPECT_EQ(clicks.size(), 2u);

  // A double click: the first click selects, then the parent gets both.
  clicks.clear();
  LeftDown(grid->Button(0));
  LeftDown(grid->Button(0), wxEVT_LEFT_DCLICK);
  RunFor(50ms);
  EXPECT_EQ(grid->Selected(), 0);
  EXPECT_EQ(clicks, (std::vector<std::string>{"click", "dblclk"}));
  EXPECT_FALSE(grid->Button(1).IsSelected());

  // The selected thumbnail is framed; its picture shows inside the frame.
  const wxImage shot = Drawn(grid->Button(0));
  const wxColour frame = SelectionFrameColour();
  EXPECT_TRUE(Near(shot, 0, 5, {frame.Red(), frame.Green(), frame.Blue()}, 0));
  EXPECT_TRUE(Near(shot, kSelectionFrameWidth, 5, {255, 255, 255}, 0));
  EXPECT_TRUE(Near(shot, shot.GetWidth() / 2, shot.GetHeight() / 2, {250, 0, 0}, 8));
}

TEST_F(SnapshotsTest, TheArrowsMoveTheSelectionAndEnterViewsIt) {
  // Seven snapshots: two pages, two thumbnails a row, the last row half full.
  const std::string folder = Shots("Pat");
  for (int i = 0; i < 7; ++i) Snapshot(folder, "s" + std::to_string(i), {30 * i, 200, 100});
  wxUIActionSimulator input;
  int viewed = -1;
  TSnapshotBrowserDlg browser(parent, launcherFolder);
  WhenOpen<TSnapshotBrowserDlg>([&](TSnapshotBrowserDlg& shown) {
    TThumbGrid* grid = shown.Grid();
    EXPECT_TRUE(RunUntil([&] { return shown.IsActive(); }));
    // The grid is the first control: it has the keys when the browser opens.
    EXPECT_TRUE(KeysOn(grid));
    struct Step {
      int key;
      int selected;  // the item, and the page it is on is shown
    } steps[] = {
        {WXK_RIGHT, 0},  // nothing selected: the first thumbnail shown
        {WXK_RIGHT, 1},  {WXK_DOWN, 3},  {WXK_DOWN, 5},  {WXK_LEFT, 4},  {WXK_DOWN, 6},
        {WXK_DOWN, 6},   {WXK_RIGHT, 6}, {WXK_UP, 4},    {WXK_UP, 2},    {WXK_UP, 0},
        {WXK_UP, 0},     {WXK_LEFT, 0},  {WXK_END, 6},   {WXK_HOME, 0},  {WXK_PAGEDOWN, 4},
        {WXK_PAGEUP, 0}, {WXK_DOWN, 2},  {WXK_RIGHT, 3}, {WXK_RIGHT, 4},
    };
    for (const Step& step : steps) {
      input.Char(step.key);
      EXPECT_TRUE(RunUntil([&] { return grid->Selected() == step.selected; }, 2000ms))
          << step.key << " gave " << grid->Selected() << ", not " << step.selected;
      EXPECT_EQ(grid->Page(), step.selected / 4);
      for (int i = 0; i < 4; ++i) EXPECT_EQ(grid->Button(i).IsSelected(), i == step.selected % 4) << i;
      // The keys stay in the grid, and "View" can be pressed.
      EXPECT_EQ(wxWindow::FindFocus(), grid);
      EXPECT_TRUE(shown.ViewButton()->IsShown() && shown.ViewButton()->IsEnabled());
    }
    RunFor(200ms);
    SaveScreenshot(ScreenPixels(), "browser-selected-with-keys");
    // Enter views the selected snapshot; Esc comes back to the grid.
    WhenOpenedByInput<TSnapshotViewDlg> viewing([&](TSnapshotViewDlg& viewer) {
      viewed = grid->Selected();
      EXPECT_TRUE(RunUntil([&] { return viewer.IsActive(); }));
      input.Char(WXK_ESCAPE);
      if (!RunUntil([&] { return !viewer.IsModal(); })) viewer.EndModal(wxID_CANCEL);
    });
    input.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return viewed == 4 && shown.IsActive(); }));
    EXPECT_TRUE(KeysOn(grid));
    shown.EndModal(wxID_CANCEL);
  });
  browser.Run("Pat", kSnapshotMail);
  EXPECT_EQ(viewed, 4);
}

TEST_F(SnapshotsTest, TheSelectionStandsOutFromLightAndDarkPictures) {
  const std::string folder = Shots("Pat");
  const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
  const wxColour selection = SelectionFrameColour();
  const Rgb pictures[] = {{255, 255, 255},
                          {200, 200, 200},
                          {grey.Red(), grey.Green(), grey.Blue()},
                          {0, 0, 0},
                          {selection.Red(), selection.Green(), selection.Blue()}};
  // How far apart two colours look: the largest difference of a channel.
  auto apart = [](const wxImage& image, int x, int y, Rgb c) {
    return std::max({std::abs(image.GetRed(x, y) - c.r), std::abs(image.GetGreen(x, y) - c.g),
                     std::abs(image.GetBlue(x, y) - c.b)});
  };
  for (const Rgb& picture : pictures) {
    SCOPED_TRACE(testing::Message() << picture.r << "," << picture.g << "," << picture.b);
    Snapshot(folder, "p", picture);
    TThumbGrid* grid = NewGrid();
    grid->AddItem(folder + "/p.bmp");
    grid->RefreshItems();
    LeftDown(grid->Button(0));
    ASSERT_TRUE(grid->Button(0).IsSelected());
    const wxImage shot = Drawn(grid->Button(0));
    const int y = shot.GetHeight() / 2;
    // Some line of the frame is far from the picture, and its outer line is
    // far from the grey around the thumbnails.
    int best = 0;
    for (int x = 0; x <= kSelectionFrameWidth; ++x) best = std::max(best, apart(shot, x, y, picture));
    EXPECT_GE(best, 100);
    EXPECT_GE(apart(shot, 0, y, {grey.Red(), grey.Green(), grey.Blue()}), 80);
    EXPECT_TRUE(Near(shot, shot.GetWidth() / 2, y, picture, 8));
    grid->Destroy();
  }
}

TEST_F(SnapshotsTest, OnAPaletteDisplayThePageSharesOneRemappedPalette) {
  const std::string folder = Shots("Pat");
  // Two thumbnails holding the same 256 colours in opposite orders.
  std::vector<Rgb> palette;
  for (int i = 0; i < 256; ++i) palette.push_back({i, 255 - i, (i * 5) & 255});
  std::vector<Rgb> reversed(palette.rbegin(), palette.rend());
  WriteBmp8(folder + "/a.bmp", 32, 24, palette, [](int x, int) { return x * 8; });
  WriteBmp8(folder + "/b.bmp", 32, 24, reversed, [](int x, int) { return 255 - x * 8; });

  for (bool paletteDisplay : {true, false}) {
    SCOPED_TRACE(paletteDisplay);
    TThumbGrid* grid = NewGrid();
    grid->SetPaletteDisplay(paletteDisplay);
    grid->AddItem(folder + "/a.bmp");
    grid->AddItem(folder + "/b.bmp");
    grid->RefreshItems();
    EXPECT_EQ(grid->Button(0).PaletteMode(), paletteDisplay);
    if (paletteDisplay) {
      // Merged without loss at tolerance 0.
      ASSERT_EQ(grid->MergedPalette().Entries.size(), 256u);
      std::set<std::tuple<int, int, int>> merged;
      for (const TPaletteEntry& e : grid->MergedPalette().Entries) merged.emplace(e.Red, e.Green, e.Blue);
      EXPECT_EQ(merged.size(), 256u);
    }
    // Both show the same colours in the same places, as their own palettes
    // say, whatever order their palettes have.
    for (int b = 0; b < 2; ++b) {
      const wxImage shown = grid->Button(b).Rendered().ConvertToImage();
      ASSERT_TRUE(shown.IsOk());
      for (int x : {0, shown.GetWidth() / 3, shown.GetWidth() - 1}) {
        const int source = x * 32 / shown.GetWidth();
        EXPECT_TRUE(Near(shown, x, shown.GetHeight() / 2, palette[static_cast<size_t>(source * 8)], 0))
            << b << " " << x;
      }
    }
    grid->Destroy();
  }
}

TEST_F(SnapshotsTest, TheSelectionListsEveryMechanicFolder) {
  Shots("Two Words");
  Shots("Amy & Co");
  Shots("zed");
  Shots("back\\slash");
  fs::create_directories(launcherFolder + "/Data/SnapShots/Other");
  WriteWholeFile(launcherFolder + "/Data/SnapShots/Shots_file", "not a folder");
  // A folder the player cannot write to is a folder all the same.
  fs::permissions(Shots("Locked"), fs::perms::owner_read | fs::perms::owner_exec);

  TSelectMechanicDlg dialog(parent, launcherFolder);
  dialog.OnInitDialog();
  std::vector<std::string> names;
  for (unsigned i = 0; i < dialog.List()->GetCount(); ++i)
    names.push_back(dialog.List()->GetString(i).utf8_string());
  EXPECT_EQ(names, (std::vector<std::string>{"Amy & Co", "Locked", "Two Words", "zed"}));
  EXPECT_FALSE(dialog.NextButton()->IsEnabled());
  SaveScreenshot(ShownOnScreen(dialog, [](const wxImage&) { return true; }), "select-mechanic");

  // "Next" without a selection does nothing.
  dialog.List()->SetSelection(wxNOT_FOUND);
  dialog.OpenSelected();
  EXPECT_TRUE(dialog.IsShown());
  fs::permissions(launcherFolder + "/Data/SnapShots/Shots_Locked", fs::perms::owner_all);
}

TEST_F(SnapshotsTest, NoSnapshotFolderLeavesTheListEmpty) {
  TSelectMechanicDlg dialog(parent, launcherFolder);
  dialog.OnInitDialog();
  EXPECT_EQ(dialog.List()->GetCount(), 0u);
  EXPECT_FALSE(dialog.NextButton()->IsEnabled());
}

TEST_F(SnapshotsTest, NextOpensTheBrowserOfTheMechanicChosen) {
  Snapshot(Shots("Two Words"), "car", {0, 200, 0});
  TSelectMechanicDlg dialog(parent, launcherFolder);
  bool browsed = false;
  WhenOpen<TSelectMechanicDlg>([&](TSelectMechanicDlg& shown) {
    shown.List()->SetSelection(0);
    wxCommandEvent select(wxEVT_LISTBOX, TSelectMechanicDlg::kIdList);
    select.SetInt(0);
    shown.List()->GetEventHandler()->ProcessEvent(select);
    EXPECT_TRUE(shown.NextButton()->IsEnabled());
    WhenOpen<TSnapshotBrowserDlg>([&](TSnapshotBrowserDlg& browser) {
      browsed = true;
      EXPECT_EQ(browser.LabelText(), "Snapshots for Two Words:");
      EXPECT_EQ(browser.Grid()->Items().size(), 1u);
      SaveScreenshot(ShownOnScreen(browser, [](const wxImage&) { return true; }), "snapshot-browser");
      browser.EndModal(wxID_CANCEL);
    });
    shown.NextButton()->Click();
  });
  EXPECT_EQ(dialog.Run(kSnapshotMail), 0);
  EXPECT_TRUE(browsed);
}

TEST_F(SnapshotsTest, TheBrowserHoldsThumbnailsAndTheRealSnapshotPaths) {
  const std::string folder = Shots("Amy & Co");
  Snapshot(folder, "a", {200, 0, 0});
  Snapshot(folder, "B", {0, 0, 200}, true, "JPG", "Bmp");
  Snapshot(folder, "c", {0, 200, 0}, false);
  fs::create_directories(folder + "/folder.jpg");
  WriteWholeFile(folder + "/notes.txt", "not a snapshot");

  TSnapshotBrowserDlg browser(parent, launcherFolder);
  browser.Prepare("Amy & Co", kSnapshotMail);
  EXPECT_EQ(browser.LabelText(), "Snapshots for Amy & Co:");
  EXPECT_EQ(browser.FindWindow(TSnapshotBrowserDlg::kIdLabel)->GetLabel(), "Snapshots for Amy && Co:");
  const std::string disk = folder + "/";
  EXPECT_EQ(browser.Grid()->Items(),
            (std::vector<std::string>{disk + "a.bmp", disk + "B.Bmp", disk + "c.jpg"}));
  EXPECT_EQ(browser.Snapshots(), (std::vector<std::string>{disk + "a.jpg", disk + "B.JPG", disk + "c.jpg"}));
  EXPECT_FALSE(browser.ViewButton()->IsEnabled());

  // Selecting B and opening it shows "B.JPG", the file as it is spelled.
  browser.Show();
  RunFor(100ms);
  LeftDown(browser.Grid()->Button(1));
  RunFor(50ms);
  EXPECT_TRUE(browser.ViewButton()->IsEnabled());
  EXPECT_TRUE(browser.ViewButton()->IsShown());
  bool viewed = false;
  WhenOpen<TSnapshotViewDlg>([&](TSnapshotViewDlg& viewer) {
    viewed = true;
    EXPECT_TRUE(viewer.ImageLoaded());
    EXPECT_EQ(viewer.Image().Path(), disk + "B.JPG");
    viewer.EndModal(wxID_OK);
  });
  browser.OpenViewer();
  EXPECT_TRUE(viewed);
  // A click between the thumbnails with nothing selected hides "View".
  browser.Grid()->SetSelected(nullptr);
  LeftDown(*browser.Grid());
  EXPECT_FALSE(browser.ViewButton()->IsShown());
  EXPECT_FALSE(browser.ViewButton()->IsEnabled());
}

TEST_F(SnapshotsTest, AfterTheViewerReloadsTheGridViewIsDisabled) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "a", {200, 0, 0});
  Snapshot(folder, "b", {0, 0, 200});
  TSnapshotBrowserDlg browser(parent, launcherFolder);
  browser.Prepare("Pat", kSnapshotMail);
  browser.Show();
  RunFor(100ms);
  LeftDown(browser.Grid()->Button(1));
  RunFor(50ms);
  ASSERT_TRUE(browser.ViewButton()->IsEnabled());
  // Esc in the viewer ends it with Cancel: the browser reloads its folder.
  WhenOpen<TSnapshotViewDlg>([](TSnapshotViewDlg& viewer) { viewer.EndModal(wxID_CANCEL); });
  browser.OpenViewer();
  EXPECT_EQ(browser.Grid()->Items().size(), 2u);
  EXPECT_EQ(browser.Grid()->Selected(), -1);
  EXPECT_FALSE(browser.ViewButton()->IsEnabled());
}

TEST_F(SnapshotsTest, TheViewerLayoutFollowsTheScreenWidth) {
  const int widths[4] = {60, 120, 70, 70};
  const TSnapshotViewLayout large = SnapshotViewLayout(800, widths);
  EXPECT_EQ(large.Window, wxSize(657, 533));
  EXPECT_EQ(large.Done, wxRect(645 - 60, 480 + 10 + 31 - 28, 60, 28));
  EXPECT_EQ(large.Email.GetRight() + 1, large.Done.x - 10);
  EXPECT_EQ(large.Print.GetRight() + 1, large.Email.x - 10);
  EXPECT_EQ(large.Delete.GetRight() + 1, large.Print.x - 10);
  const TSnapshotViewLayout small = SnapshotViewLayout(640, widths);
  EXPECT_EQ(small.Window, wxSize(491, 404));
  EXPECT_EQ(small.Margin, 2);
  EXPECT_EQ(small.Done.GetBottom() + 1, 360 + 4 + 31);
  EXPECT_EQ(small.Email.GetRight() + 1, small.Done.x - 4);
}

TEST_F(SnapshotsTest, TheViewerShowsTheWholePictureAndTheButtonOfItsMode) {
  const std::string folder = Shots("Pat");
  // Not 640 x 480: the whole picture still fills the picture area.
  WriteJpeg(folder + "/half.jpg", 320, 240, {230, 20, 20}, {20, 20, 230});
  struct Case {
    int mode;
    bool email, contest;
  } cases[] = {{kSnapshotViewOnly, false, false},
               {kSnapshotMail, true, false},
               {kSnapshotContest, false, true},
               {7, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    TSnapshotViewDlg viewer(parent);
    viewer.Prepare("Pat", folder + "/half.jpg", c.mode);
    ASSERT_TRUE(viewer.ImageLoaded());
    EXPECT_EQ(viewer.Button(TSnapshotViewDlg::kIdEmail)->IsShown(), c.email);
    EXPECT_EQ(viewer.Button(TSnapshotViewDlg::kIdContest)->IsShown(), c.contest);
    EXPECT_EQ(viewer.Button(TSnapshotViewDlg::kIdContest)->GetRect(),
              viewer.Button(TSnapshotViewDlg::kIdEmail)->GetRect());
    EXPECT_TRUE(viewer.Button(TSnapshotViewDlg::kIdPrint)->HasGlyph());
    EXPECT_EQ(viewer.Layout().Width, 640);  // the test screen is 1024 wide
    if (c.mode != kSnapshotMail) continue;
    const int m = viewer.Layout().Margin;
    const wxImage drawn = DrawnPicture(viewer, *wxBLACK_BRUSH);
    EXPECT_TRUE(Near(drawn, m + 20, m + 240, {230, 20, 20}));
    EXPECT_TRUE(Near(drawn, m + 620, m + 240, {20, 20, 230}));
    EXPECT_TRUE(Near(drawn, m + 320 + 20, m + 460, {20, 20, 230}));
    EXPECT_TRUE(Near(drawn, m + 639, m + 479, {20, 20, 230}));
    EXPECT_TRUE(Near(drawn, m + 641, m + 240, {0, 0, 0}, 0));
    SaveScreenshot(ShownOnScreen(viewer,
                                 [m](const wxImage& image) {
                                   return Near(image, m + 20, m + 240, {230, 20, 20});
                                 }),
                   "snapshot-viewer");
  }
}

TEST_F(SnapshotsTest, EveryViewerIsWholeAndCentredOnTheScreen) {
  const std::string folder = Shots("Pat");
  WriteJpeg(folder + "/half.jpg", 320, 240, {230, 20, 20}, {20, 20, 230});
  const wxSize screen = wxGetDisplaySize();
  const wxColour face = SystemEdgeColours().Face;
  // A window manager learns the size of its frames from the first window
  // that has them: the first viewer of a run is the one to watch.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    TSnapshotViewDlg viewer(parent);
    viewer.Prepare("Pat", folder + "/half.jpg", kSnapshotMail);
    const TSnapshotViewLayout place = viewer.Layout();
    const int m = place.Margin;
    ShownOnScreen(viewer, [m](const wxImage& image) { return Near(image, m + 20, m + 240, {230, 20, 20}); });
    RunFor(300ms);
    EXPECT_EQ(viewer.GetClientSize(), place.Window);
    EXPECT_EQ(viewer.GetSize(), place.Window);
    const wxPoint centred(static_cast<int>(screen.x * 0.5 - place.Window.x * 0.5),
                          static_cast<int>(screen.y * 0.5 - place.Window.y * 0.5));
    EXPECT_EQ(viewer.ClientToScreen(wxPoint(0, 0)), centred);
    for (int id : {TSnapshotViewDlg::kIdDone, TSnapshotViewDlg::kIdEmail, TSnapshotViewDlg::kIdPrint,
                   TSnapshotViewDlg::kIdDelete})
      EXPECT_TRUE(wxRect(viewer.GetClientSize()).Contains(viewer.Button(id)->GetRect())) << id;
    // What the screen shows where the viewer belongs: the picture, and the
    // face of "Done" down to its lower edge.
    const wxImage shown = ScreenPixels();
    EXPECT_TRUE(Near(shown, centred.x + m + 20, centred.y + m + 240, {230, 20, 20}));
    const wxRect done = place.Done;
    for (int y : {done.y + done.height / 2, done.GetBottom() - 4})
      EXPECT_TRUE(
          Near(shown, centred.x + done.x + 8, centred.y + y, {face.Red(), face.Green(), face.Blue()}, 8))
          << y;
    viewer.Hide();
  }
}

TEST_F(SnapshotsTest, ASnapshotThatCannotBeReadCanOnlyBeDeleted) {
  const std::string folder = Shots("Pat");
  WriteWholeFile(folder + "/broken.jpg", "not a JPEG");
  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/broken.jpg", kSnapshotMail);
  EXPECT_FALSE(viewer.ImageLoaded());
  EXPECT_FALSE(viewer.Button(TSnapshotViewDlg::kIdEmail)->IsEnabled());
  EXPECT_FALSE(viewer.Button(TSnapshotViewDlg::kIdContest)->IsEnabled());
  EXPECT_FALSE(viewer.Button(TSnapshotViewDlg::kIdPrint)->IsEnabled());
  EXPECT_TRUE(viewer.Button(TSnapshotViewDlg::kIdDelete)->IsEnabled());
  EXPECT_FALSE(viewer.Button(TSnapshotViewDlg::kIdPrint)->HasGlyph());
  EXPECT_FALSE(viewer.PrintSnapshot(TSnapshotViewDlg::PrintDialogData()));
}

// How many pixels of the picture differ from its top left one.
int Marked(const wxImage& image, const wxRect& area) {
  int marked = 0;
  for (int y = area.y; y < area.GetBottom(); ++y)
    for (int x = area.x; x < area.GetRight(); ++x)
      marked += !Near(
          image, x, y,
          {image.GetRed(area.x, area.y), image.GetGreen(area.x, area.y), image.GetBlue(area.x, area.y)}, 40);
  return marked;
}

TEST_F(SnapshotsTest, ASnapshotThatCannotBeReadSaysSoInTheViewerAndOnItsTile) {
  const std::string folder = Shots("Pat");
  WriteWholeFile(folder + "/broken.jpg", "not a JPEG");
  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/broken.jpg", kSnapshotMail);
  const int m = viewer.Layout().Margin;
  const wxRect area(m, m, viewer.Layout().Width, viewer.Layout().Height);
  // Words in the middle of the picture area, and nothing at its edges.
  const wxImage picture = DrawnPicture(viewer, *wxWHITE_BRUSH);
  EXPECT_GT(Marked(picture, wxRect(area.x + area.width / 4, area.y + area.height / 3, area.width / 2,
                                   area.height / 3)),
            50);
  EXPECT_EQ(Marked(picture, wxRect(area.x, area.y, area.width, area.height / 3)), 0);
  SaveScreenshot(ShownOnScreen(viewer, [&](const wxImage& shot) { return Marked(shot, area) > 50; }),
                 "snapshot-viewer-unreadable");
  viewer.Hide();

  // Tiles: a thumbnail that cannot be read, a snapshot without one that
  // cannot be read either, one without a thumbnail that can be viewed, and
  // a whole one.
  WriteWholeFile(folder + "/torn.jpg", "not a JPEG");
  WriteWholeFile(folder + "/torn.bmp", "BM not a bitmap");
  Snapshot(folder, "plain", {10, 200, 10}, false);
  Snapshot(folder, "whole", {10, 200, 10});
  TThumbGrid* grid = NewGrid();
  for (const char* item : {"torn.bmp", "broken.jpg", "plain.jpg", "whole.bmp"})
    grid->AddItem(folder + "/" + item);
  grid->RefreshItems();
  const bool unreadable[] = {true, true, false, false};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(grid->Button(i).Unreadable(), unreadable[i]);
    const wxImage tile = Drawn(grid->Button(i));
    const wxRect middle(tile.GetWidth() / 8, tile.GetHeight() / 4, tile.GetWidth() * 3 / 4,
                        tile.GetHeight() / 2);
    if (unreadable[i]) {
      EXPECT_GT(Marked(tile, middle), 20);
    } else if (i == 2) {
      EXPECT_EQ(Marked(tile, wxRect(tile.GetSize())), 0);  // an empty thumbnail
    }
  }
  SaveScreenshot(ShownOnScreen(*parent, [](const wxImage&) { return true; }), "snapshot-tiles-unreadable");
}

TEST_F(SnapshotsTest, ATileShowsItsSnapshotWhenItsThumbnailCannotBeReadAndReadsRle8Thumbnails) {
  const std::string folder = Shots("Pat");
  const Rgb red{230, 20, 20}, blue{20, 20, 230}, green{20, 200, 20}, magenta{200, 20, 200};
  // Damaged thumbnails of readable snapshots: not a bitmap at all, and a
  // bitmap cut in half (its snapshot's name spelled in capitals).
  WriteJpeg(folder + "/torn.jpg", 64, 48, red, blue);
  WriteWholeFile(folder + "/torn.bmp", "BM not a bitmap");
  WriteJpeg(folder + "/cut.JPG", 64, 48, red, blue);
  Snapshot(folder, "whole", green);
  const std::string bitmap = ReadWholeFile(folder + "/whole.bmp");
  WriteWholeFile(folder + "/cut.bmp", bitmap.substr(0, bitmap.size() / 2));
  // A thumbnail in run-length coded rows, unlike its snapshot.
  WriteJpeg(folder + "/packed.jpg", 64, 48, red, blue);
  WriteRle8Bmp(folder + "/packed.bmp", 32, 24, {{0, 0, 0}, green, magenta});

  TThumbGrid* grid = NewGrid();
  for (const char* item : {"torn.bmp", "cut.bmp", "packed.bmp", "whole.bmp"})
    grid->AddItem(folder + "/" + item);
  grid->RefreshItems();
  // Each tile, all over: the picture it stands for, stretched to the tile,
  // with no words on it. (The snapshots' colours meet in the middle, where
  // JPEG blurs them.)
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(grid->Button(i).Unreadable());
    ASSERT_NE(grid->Button(i).Picture(), nullptr);
    const wxImage tile = Drawn(grid->Button(i));
    const int w = tile.GetWidth(), h = tile.GetHeight();
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        if (i < 2 && std::abs(2 * x - w) <= 8) continue;
        const Rgb expected = i < 2    ? (2 * x < w ? red : blue)
                             : i == 2 ? (2 * y < h ? green : magenta)
                                      : green;
        wrong += !Near(tile, x, y, expected);
      }
    EXPECT_EQ(wrong, 0);
  }
  SaveScreenshot(ShownOnScreen(*parent, [](const wxImage&) { return true; }), "snapshot-tiles-thumbnails");
}

TEST_F(SnapshotsTest, DeletingRemovesThePictureThenItsThumbnail) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "only", {10, 200, 10}, true, "JPG", "BMP");
  Snapshot(folder, "kept", {10, 200, 10});

  std::vector<int> answers = {wxNO, wxYES};
  SetMessageBoxHook([&](const wxString& text, const wxString& caption, long style, wxWindow* owner) {
    boxes.push_back({text.ToStdString(), caption.ToStdString(), style, owner});
    const int answer = answers.front();
    answers.erase(answers.begin());
    return answer;
  });
  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/only.JPG", kSnapshotMail);
  viewer.Show();
  viewer.OnDelete();  // No
  EXPECT_TRUE(fs::exists(folder + "/only.JPG"));
  EXPECT_TRUE(viewer.IsShown());
  viewer.OnDelete();  // Yes
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text, "Are you sure you want to delete this Snapshot forever?");
  EXPECT_EQ(boxes[1].caption, "Verify Delete");
  EXPECT_EQ(boxes[1].style & (wxYES_NO | wxICON_QUESTION), wxYES_NO | wxICON_QUESTION);
  EXPECT_EQ(boxes[1].owner, &viewer);
  EXPECT_FALSE(fs::exists(folder + "/only.JPG"));
  EXPECT_FALSE(fs::exists(folder + "/only.BMP"));
  EXPECT_TRUE(fs::exists(folder + "/kept.bmp"));
  EXPECT_EQ(viewer.GetReturnCode(), wxID_CANCEL);
}

TEST_F(SnapshotsTest, APictureThatCannotBeDeletedKeepsItsThumbnailAndSaysSo) {
  const std::string folder = Shots("Pat");
  // A folder in the snapshot's place: it cannot be deleted as a file.
  fs::create_directories(folder + "/stuck.jpg/inside");
  Snapshot(folder, "stuck", {10, 200, 10}, true, "unused", "bmp");
  SetMessageBoxHook([&](const wxString& text, const wxString& caption, long style, wxWindow* owner) {
    boxes.push_back({text.ToStdString(), caption.ToStdString(), style, owner});
    return wxYES;
  });
  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/stuck.jpg", kSnapshotMail);
  viewer.Show();
  viewer.OnDelete();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text.rfind("Unable to delete this Snapshot.", 0), 0u);
  EXPECT_EQ(boxes[1].caption, "Error");
  EXPECT_TRUE(fs::exists(folder + "/stuck.bmp"));
  EXPECT_TRUE(viewer.IsShown());
}

TEST_F(SnapshotsTest, AfterDeletingTheOnlySnapshotTheBrowserIsEmpty) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "only", {10, 200, 10});
  SetMessageBoxHook([](const wxString&, const wxString&, long, wxWindow*) { return wxYES; });
  TSnapshotBrowserDlg browser(parent, launcherFolder);
  browser.Prepare("Pat", kSnapshotMail);
  browser.Show();
  RunFor(100ms);
  LeftDown(browser.Grid()->Button(0));
  RunFor(50ms);
  WhenOpen<TSnapshotViewDlg>([](TSnapshotViewDlg& viewer) { viewer.OnDelete(); });
  browser.OpenViewer();
  EXPECT_TRUE(browser.Grid()->Items().empty());
  EXPECT_TRUE(browser.Grid()->Button(0).Path().empty());
  EXPECT_FALSE(browser.Grid()->ScrollBarEnabled());
  EXPECT_TRUE(browser.Grid()->IsShown());
  EXPECT_FALSE(fs::exists(folder + "/only.bmp"));
}

TEST_F(SnapshotsTest, MailingASnapshotHandsItToTheMailProgram) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "car", {10, 200, 10});
  const std::string record = dir / "mail-record";
  FakeMailPrograms(record);

  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/car.jpg", kSnapshotMail);
  viewer.Show();
  bool mailed = false;
  WhenOpen<TMailSnapshotDlg>([&](TMailSnapshotDlg& mail) {
    mailed = true;
    SaveScreenshot(ShownOnScreen(mail, [](const wxImage&) { return true; }), "mail-snapshot");
    mail.AddressBox()->SetValue("friend@example.com");
    mail.OnSend();
  });
  viewer.Button(TSnapshotViewDlg::kIdEmail)->Click();
  EXPECT_TRUE(mailed);
  EXPECT_TRUE(viewer.IsShown());
  ASSERT_TRUE(RunUntil([&] { return fs::exists(record); }, 30000ms));
  const std::string args = ReadWholeFile(record);
  EXPECT_NE(args.find("[friend@example.com]"), std::string::npos) << args;
  EXPECT_NE(args.find("car.jpg]"), std::string::npos) << args;
}

TEST_F(SnapshotsTest, TheMailDialogOpensOverItsViewerTakesEscAndGivesTheFocusBack) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "car", {10, 200, 10});
  FakeMailPrograms();

  // Real keys, to whichever window has the keyboard.
  wxUIActionSimulator keys;
  auto focusIn = [](wxWindow& window) {
    return RunUntil([&] {
      wxWindow* focus = wxWindow::FindFocus();
      return focus && wxGetTopLevelParent(focus) == &window;
    });
  };
  bool escaped = false, sent = false;
  TSnapshotViewDlg viewer(parent);
  WhenOpen<TSnapshotViewDlg>([&](TSnapshotViewDlg& shown) {
    EXPECT_TRUE(focusIn(shown));
    WhenOpen<TMailSnapshotDlg>([&](TMailSnapshotDlg& mail) {
      EXPECT_TRUE(focusIn(mail));
      // Over the middle of the viewer, not wherever the desktop puts it.
      ShownOnScreen(mail, [](const wxImage&) { return true; });
      const wxRect over = shown.GetScreenRect(), box = mail.GetScreenRect();
      EXPECT_NEAR(box.x + box.width / 2, over.x + over.width / 2, 2) << box.x << "," << box.y;
      EXPECT_NEAR(box.y + box.height / 2, over.y + over.height / 2, 16) << box.x << "," << box.y;
      SaveScreenshot(ScreenPixels(), "mail-over-viewer");
      keys.Char(WXK_ESCAPE);
      escaped = RunUntil([&] { return !mail.IsModal(); });
      if (!escaped) mail.EndModal(wxID_OK);
    });
    shown.Button(TSnapshotViewDlg::kIdEmail)->Click();
    EXPECT_TRUE(escaped);
    EXPECT_TRUE(focusIn(shown));

    // After a completed send the viewer has the keyboard again: Esc ends it.
    WhenOpen<TMailSnapshotDlg>([&](TMailSnapshotDlg& mail) {
      EXPECT_TRUE(focusIn(mail));
      mail.AddressBox()->SetValue("friend@example.com");
      mail.OnSend();
      sent = !mail.IsModal() && mail.GetReturnCode() == wxID_OK;
    });
    shown.Button(TSnapshotViewDlg::kIdEmail)->Click();
    EXPECT_TRUE(sent);
    EXPECT_TRUE(focusIn(shown));
    keys.Char(WXK_ESCAPE);
    if (!RunUntil([&] { return !shown.IsModal(); })) shown.EndModal(wxID_OK);
  });
  EXPECT_EQ(viewer.Run("Pat", folder + "/car.jpg", kSnapshotMail), wxID_CANCEL);
}

TEST_F(SnapshotsTest, AfterTheViewerIsCancelledEscStillEndsTheBrowser) {
  Snapshot(Shots("Pat"), "car", {10, 200, 10});
  wxUIActionSimulator input;
  bool viewed = false, browserEscaped = false;
  TSnapshotBrowserDlg browser(parent, launcherFolder);
  WhenOpen<TSnapshotBrowserDlg>([&](TSnapshotBrowserDlg& shown) {
    ShownOnScreen(shown, [](const wxImage&) { return true; });
    LeftDown(shown.Grid()->Button(0));
    EXPECT_TRUE(RunUntil([&] { return shown.ViewButton()->IsEnabled(); }));
    // "View" clicked, and the viewer ended with Esc: the browser reloads,
    // which disables "View".
    WhenOpenedByInput<TSnapshotViewDlg> viewing([&](TSnapshotViewDlg& viewer) {
      viewed = true;
      EXPECT_TRUE(RunUntil([&] { return viewer.IsActive(); }));
      input.Char(WXK_ESCAPE);
      if (!RunUntil([&] { return !viewer.IsModal(); })) viewer.EndModal(wxID_CANCEL);
    });
    ClickOn(input, *shown.ViewButton());
    EXPECT_TRUE(RunUntil([&] { return viewed && shown.IsActive(); }));
    EXPECT_FALSE(shown.ViewButton()->IsEnabled());
    // The keys go to the browser's other button, and Esc ends the browser.
    EXPECT_TRUE(KeysOn(shown.FindWindow(TSnapshotBrowserDlg::kIdDone)));
    input.Char(WXK_ESCAPE);
    browserEscaped = RunUntil([&] { return !shown.IsModal(); }, 3000ms);
    if (!browserEscaped) shown.EndModal(wxID_OK);
  });
  EXPECT_EQ(browser.Run("Pat", kSnapshotMail), wxID_CANCEL);
  EXPECT_TRUE(viewed);
  EXPECT_TRUE(browserEscaped);
}

TEST_F(SnapshotsTest, AfterASendTheKeysAreBackOnTheButtonThatOpenedTheMail) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "car", {10, 200, 10});
  FakeMailPrograms();

  wxUIActionSimulator input;
  int mailsOpened = 0;
  bool sent = false;
  TSnapshotViewDlg viewer(parent);
  WhenOpen<TSnapshotViewDlg>([&](TSnapshotViewDlg& shown) {
    EXPECT_TRUE(RunUntil([&] { return shown.IsActive(); }));
    wxWindow* email = shown.Button(TSnapshotViewDlg::kIdEmail);
    // Clicked, the address typed and "Send" clicked.
    WhenOpenedByInput<TMailSnapshotDlg> sending([&](TMailSnapshotDlg& mail) {
      ++mailsOpened;
      EXPECT_TRUE(RunUntil([&] { return mail.IsActive(); }));
      mail.AddressBox()->SetValue("friend@example.com");
      ClickOn(input, *mail.FindWindow(TMailSnapshotDlg::kIdSend));
      sent = RunUntil([&] { return !mail.IsModal(); }, 30000ms) && mail.GetReturnCode() == wxID_OK;
      if (!sent) mail.EndModal(wxID_CANCEL);
    });
    ClickOn(input, *email);
    EXPECT_TRUE(RunUntil([&] { return sent && shown.IsActive(); }, 30000ms));
    EXPECT_TRUE(KeysOn(email));

    // Enter presses "E-Mail to a Friend..." again, not "Delete".
    WhenOpenedByInput<TMailSnapshotDlg> reopening([&](TMailSnapshotDlg& mail) {
      ++mailsOpened;
      mail.EndModal(wxID_CANCEL);
    });
    input.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return mailsOpened == 2; }, 3000ms));
    for (const ShownBox& box : boxes) EXPECT_NE(box.caption, "Verify Delete");
    shown.EndModal(wxID_OK);
  });
  viewer.Run("Pat", folder + "/car.jpg", kSnapshotMail);
  EXPECT_TRUE(sent);
  EXPECT_EQ(mailsOpened, 2);
  EXPECT_TRUE(fs::exists(folder + "/car.jpg"));
}

TEST_F(SnapshotsTest, AfterNoToDeleteTheKeysAreBackOnDelete) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "car", {10, 200, 10});
  SetMessageBoxHook({});  // the real box, answered with real keys and clicks

  wxUIActionSimulator input;
  int asked = 0;
  TSnapshotViewDlg viewer(parent);
  WhenOpen<TSnapshotViewDlg>([&](TSnapshotViewDlg& shown) {
    EXPECT_TRUE(RunUntil([&] { return shown.IsActive(); }));
    wxWindow* remove = shown.Button(TSnapshotViewDlg::kIdDelete);
    // No, chosen with a click the first time and with Esc the second.
    WhenModalOpens verify([](wxDialog& box) { return box.GetTitle() == "Verify Delete"; },
                          [&](wxDialog& box) {
                            ++asked;
                            EXPECT_TRUE(RunUntil([&] { return box.IsActive(); }));
                            if (asked == 1) {
                              SaveScreenshot(ScreenPixels(), "viewer-verify-delete");
                              ClickOn(input, *box.FindWindow(wxID_NO));
                            } else {
                              input.Char(WXK_ESCAPE);
                            }
                            if (!RunUntil([&] { return !box.IsModal(); })) box.EndModal(wxID_NO);
                          });
    ClickOn(input, *remove);
    ASSERT_TRUE(RunUntil([&] { return asked == 1 && shown.IsActive(); }));
    EXPECT_TRUE(KeysOn(remove));
    RunFor(200ms);
    SaveScreenshot(ScreenPixels(), "viewer-after-delete-no");
    // Enter presses Delete again, not Done: the viewer asks again and stays.
    input.Char(WXK_RETURN);
    EXPECT_TRUE(RunUntil([&] { return asked == 2 && shown.IsActive(); }));
    EXPECT_TRUE(shown.IsModal());
    EXPECT_TRUE(KeysOn(remove));
    shown.EndModal(wxID_OK);
  });
  EXPECT_EQ(viewer.Run("Pat", folder + "/car.jpg", kSnapshotMail), wxID_OK);
  EXPECT_EQ(asked, 2);
  EXPECT_TRUE(fs::exists(folder + "/car.jpg"));
}

TEST_F(SnapshotsTest, AContestEntryGoesToTheContestAddress) {
  const std::string folder = Shots("Pat");
  Snapshot(folder, "car", {10, 200, 10});
  const std::string record = dir / "mail-record";
  FakeMailPrograms(record);

  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/car.jpg", kSnapshotContest);
  viewer.Show();
  viewer.Button(TSnapshotViewDlg::kIdContest)->Click();
  EXPECT_TRUE(viewer.IsShown());
  ASSERT_TRUE(RunUntil([&] { return fs::exists(record); }, 30000ms));
  const std::string args = ReadWholeFile(record);
  EXPECT_NE(args.find(std::string("[") + kDefaultContestMail + "]"), std::string::npos) << args;
  EXPECT_NE(args.find("[Contest Entry]"), std::string::npos) << args;
}

TEST_F(SnapshotsTest, PrintingPlacesThePictureWithItsMarginOnThePage) {
  // The layout: the picture at (200, 200), 2666 x 2000, with as much margin
  // right and below; scaled to the page, kept at its top left.
  const struct {
    wxSize page;
    wxRect picture;
  } places[] = {
      {{3066, 2400}, {200, 200, 2666, 2000}},
      {{6132, 9000}, {400, 400, 5332, 4000}},  // a tall page: its width decides
      {{6000, 1200}, {100, 100, 1333, 1000}},  // a wide one: its height decides
      {{4960, 7016}, {324, 324, 4313, 3235}},  // A4 at 600 dots an inch
      {{0, 7016}, {}},
  };
  for (const auto& p : places)
    EXPECT_EQ(TSnapshotPrintout::PictureOnPage(p.page), p.picture) << p.page.x << "x" << p.page.y;

  const std::string folder = Shots("Pat");
  WriteJpeg(folder + "/car.jpg", 64, 48, {230, 20, 20}, {20, 20, 230});
  TImage image;
  ASSERT_TRUE(image.Load(folder + "/car.jpg"));
  TSnapshotPrintout printout(image);
  EXPECT_EQ(printout.GetTitle(), "Quillfen Snapshot");
  wxBitmap page(700, 480);
  {
    wxMemoryDC dc(page);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    printout.SetDC(&dc);
    printout.SetPageSizePixels(700, 480);
    EXPECT_TRUE(printout.OnPrintPage(1));
    printout.SetDC(nullptr);
  }
  // The whole page: the picture fills (40, 40)-(573, 440), red then blue;
  // white all round it. (JPEG blurs where the colours meet.)
  const wxImage printed = page.ConvertToImage();
  const wxRect picture(40, 40, 533, 400);
  int wrong = 0;
  for (int y = 0; y < printed.GetHeight(); ++y)
    for (int x = 0; x < printed.GetWidth(); ++x) {
      if (!picture.Contains(x, y))
        wrong += !Near(printed, x, y, {255, 255, 255}, 0);
      else if (std::abs(2 * (x - picture.x) - picture.width) > 20)
        wrong +=
            !Near(printed, x, y, 2 * (x - picture.x) < picture.width ? Rgb{230, 20, 20} : Rgb{20, 20, 230});
    }
  EXPECT_EQ(wrong, 0);

  const wxPrintDialogData data = TSnapshotViewDlg::PrintDialogData();
  EXPECT_TRUE(data.GetAllPages());
  EXPECT_FALSE(data.GetEnablePageNumbers());
  EXPECT_FALSE(data.GetEnableSelection());
  EXPECT_FALSE(data.GetEnablePrintToFile());
}

TEST_F(SnapshotsTest, PrintShowsThePrintersOwnDialogAndPrintsThePicture) {
  const std::string folder = Shots("Pat");
  WriteJpeg(folder + "/car.jpg", 640, 480, {230, 20, 20}, {20, 20, 230});
  TSnapshotViewDlg viewer(parent);
  viewer.Prepare("Pat", folder + "/car.jpg", kSnapshotMail);
  viewer.Show();

  for (const auto& [orientation, name] :
       {std::pair{wxPORTRAIT, "portrait"}, std::pair{wxLANDSCAPE, "landscape"}}) {
    SCOPED_TRACE(name);
    // The dialog starts on the file printer, writing a PDF here.
    const std::string pdf = dir / (std::string("snapshot-") + name + ".pdf");
    wxPrintDialogData data = TSnapshotViewDlg::PrintDialogData();
    data.GetPrintData().SetPrinterName("Print to File");
    data.GetPrintData().SetOrientation(orientation);
    data.GetPrintData().ConvertToNative();
    const auto set = GtkFunction<void (*)(void*, const char*, const char*)>("gtk_print_settings_set");
    ASSERT_NE(set, nullptr);
    auto* native = static_cast<wxGtkPrintNativeData*>(data.GetPrintData().GetNativeData());
    set(native->GetPrintConfig(), "output-uri", ("file://" + pdf).c_str());
    set(native->GetPrintConfig(), "output-file-format", "pdf");

    bool pressed = false;
    wxTimer press;
    press.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
      if (!pressed) pressed = PressPrintWith("Print to File");
    });
    press.Start(100);
    const bool printed = viewer.PrintSnapshot(data);
    press.Stop();
    EXPECT_TRUE(pressed);
    EXPECT_TRUE(printed);
    EXPECT_TRUE(boxes.empty());

    // The file is written as the job goes out, a little after the dialog.
    std::string bytes;
    EXPECT_TRUE(RunUntil(
        [&] {
          bytes = ReadWholeFile(pdf);
          return bytes.find("%%EOF") != std::string::npos;
        },
        30000ms));
    EXPECT_EQ(bytes.rfind("%PDF-", 0), 0u);
    // The picture itself, at its own size: red at the left, blue at the right.
    const size_t image = bytes.find("/Subtype /Image");
    ASSERT_NE(image, std::string::npos);
    const size_t dictionary = bytes.rfind("<<", image);
    const std::string entries = bytes.substr(dictionary, image - dictionary + 200);
    EXPECT_NE(entries.find("/Width 640"), std::string::npos) << entries;
    EXPECT_NE(entries.find("/Height 480"), std::string::npos) << entries;
    EXPECT_NE(entries.find("/ColorSpace /DeviceRGB"), std::string::npos) << entries;
    EXPECT_NE(entries.find("/Filter /FlateDecode"), std::string::npos) << entries;
    const size_t stream = bytes.find("stream\n", image) + 7;
    const size_t end = bytes.find("endstream", stream);
    ASSERT_NE(end, std::string::npos);
    std::string rgb(640 * 480 * 3, '\0');
    uLongf size = rgb.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size,
                         reinterpret_cast<const Bytef*>(bytes.data() + stream), end - stream),
              Z_OK);
    ASSERT_EQ(size, rgb.size());
    auto pixel = [&](int x, int y) {
      const size_t at = (static_cast<size_t>(y) * 640 + static_cast<size_t>(x)) * 3;
      return Rgb{static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                 static_cast<unsigned char>(rgb[at + 2])};
    };
    for (const auto& [x, y, colour] :
         {std::tuple{10, 10, Rgb{230, 20, 20}}, std::tuple{300, 470, Rgb{230, 20, 20}},
          std::tuple{340, 10, Rgb{20, 20, 230}}, std::tuple{630, 470, Rgb{20, 20, 230}}}) {
      const Rgb got = pixel(x, y);
      EXPECT_NEAR(got.r, colour.r, 24) << x << "," << y;
      EXPECT_NEAR(got.g, colour.g, 24) << x << "," << y;
      EXPECT_NEAR(got.b, colour.b, 24) << x << "," << y;
    }

    // Where the page puts it: the page's drawing turns the page upside down
    // (y from the top, in points) and maps the picture's unit square onto
    // its place. That place is the layout's, scaled to the page: the same
    // margin left, right and above, whichever way round the paper is.
    std::smatch box;
    ASSERT_TRUE(std::regex_search(bytes, box, std::regex(R"(/MediaBox \[ 0 0 ([\d.]+) ([\d.]+) \])")));
    const double pageW = std::stod(box[1]), pageH = std::stod(box[2]);
    std::smatch contents;
    ASSERT_TRUE(std::regex_search(bytes, contents, std::regex(R"(/Contents (\d+) 0 R)")));
    const size_t object = bytes.find("\n" + contents[1].str() + " 0 obj");
    ASSERT_NE(object, std::string::npos);
    const size_t drawing = bytes.find("stream\n", object) + 7;
    std::string page(1 << 16, '\0');
    uLongf pageSize = page.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(page.data()), &pageSize,
                         reinterpret_cast<const Bytef*>(bytes.data() + drawing),
                         bytes.find("endstream", drawing) - drawing),
              Z_OK);
    page.resize(pageSize);
    std::smatch place;
    const std::string number = R"(([-\d.]+))";
    ASSERT_TRUE(std::regex_search(page, place,
                                  std::regex("^1 0 0 -1 0 " + number + " cm\n[\\s\\S]*?" + number + " 0 0 " +
                                             number + " " + number + " " + number + " cm\n[^\n]*/x\\d+ Do")))
        << page;
    EXPECT_NEAR(std::stod(place[1]), pageH, 0.01);
    const double left = std::stod(place[4]), width = std::stod(place[2]);
    const double top = std::stod(place[5]) + std::stod(place[3]), height = -std::stod(place[3]);
    const double scale = std::min(pageW / 3066, pageH / 2400);
    EXPECT_NEAR(left, 200 * scale, 1);
    EXPECT_NEAR(top, 200 * scale, 1);
    EXPECT_NEAR(width, 2666 * scale, 1);
    EXPECT_NEAR(height, 2000 * scale, 1);
    // Along the side that decides the scale, the margin is the same at both
    // ends; along the other it is the larger at the far end.
    if (pageW / 3066 < pageH / 2400) {
      EXPECT_NEAR(pageW - left - width, left, 1);
      EXPECT_GT(pageH - top - height, top);
    } else {
      EXPECT_NEAR(pageH - top - height, top, 1);
      EXPECT_GT(pageW - left - width, left);
    }
    EXPECT_EQ(pageW > pageH, orientation == wxLANDSCAPE);
  }
}

TEST_F(SnapshotsTest, ViewSnapshotsOpensTheChainForViewingAndMail) {
  Snapshot(Shots("Pat"), "car", {10, 200, 10});
  TLauncherDlg dialog(App(), launcherFolder);
  ASSERT_TRUE(dialog.OnInitDialog());
  dialog.Show();
  EXPECT_TRUE(dialog.FindWindow(TLauncherDlg::kIdViewSnapshots)->IsEnabled());
  bool opened = false;
  WhenOpen<TSelectMechanicDlg>([&](TSelectMechanicDlg& select) {
    opened = true;
    EXPECT_EQ(select.List()->GetCount(), 1u);
    const wxImage shot = ShownOnScreen(select, [](const wxImage& image) {
      return !Near(image, image.GetWidth() / 2, image.GetHeight() / 2, {0, 0, 0}, 0);
    });
    SaveScreenshot(shot, "select-mechanic-from-main");
    select.List()->SetSelection(0);
    WhenOpen<TSnapshotBrowserDlg>([&](TSnapshotBrowserDlg& browser) {
      browser.Grid()->SetSelected(&browser.Grid()->Button(0));
      WhenOpen<TSnapshotViewDlg>([&](TSnapshotViewDlg& viewer) {
        EXPECT_TRUE(viewer.Button(TSnapshotViewDlg::kIdEmail)->IsShown());
        EXPECT_FALSE(viewer.Button(TSnapshotViewDlg::kIdContest)->IsShown());
        viewer.EndModal(wxID_OK);
      });
      browser.OpenViewer();
      browser.EndModal(wxID_CANCEL);
    });
    select.OpenSelected();
  });
  Click(dialog, TLauncherDlg::kIdViewSnapshots);
  EXPECT_TRUE(opened);
  App().InstanceBlock().Release();
}

}  // namespace
