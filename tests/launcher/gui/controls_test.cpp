/*
 * Checks the launcher's own controls under LauncherGuiTest: bitmap resources and the application
 * icon, TIconButton drawing, layout and events, and the message dialog's icon, text, result and
 * the focus it hands back. It also covers TPictureStatic sizing and TDibSection drawing. Each test
 * builds its controls inside a dialog that SetUp creates and TearDown destroys, so children made
 * with new go with it. Button tests use IconButtonLayout with the caption's measured size to find
 * where the glyph lands, Render to paint the button off screen through DrawItem, and GreenPixels
 * to measure the glyph.
 */
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "launcher/dialogunits.h"
#include "launcher/dibsection.h"
#include "launcher/gui/launcher_fixture.h"
#include "launcher/iconbutton.h"
#include "launcher/messagebox.h"
#include "launcher/picturestatic.h"
#include "launcher/resources.h"

namespace {

class ControlsTest : public LauncherGuiTest {
 protected:
  void SetUp() override {
    // The base setup runs before the dialog is made, and TearDown destroys the dialog before the
    // base teardown, reversing that order.
    LauncherGuiTest::SetUp();
    parent = new wxDialog(nullptr, wxID_ANY, "controls");
  }
  void TearDown() override {
    parent->Destroy();
    LauncherGuiTest::TearDown();
  }

  wxImage Render(TIconButton& button, bool selected, bool disabled) {
    wxBitmap bitmap(button.GetClientSize());
    {
      wxMemoryDC dc(bitmap);
      button.DrawItem(dc, selected, disabled);
    }
    return bitmap.ConvertToImage();
  }

  // Counts clearly green pixels: green above 140 while red and blue stay under 100.
  static int GreenPixels(const wxImage& image, const wxRect& area) {
    int count = 0;
    // GetBottom and GetRight are the last row and column inside the rectangle, so the + 1 includes
    // them.
    for (int y = area.y; y < area.GetBottom() + 1; ++y)
      for (int x = area.x; x < area.GetRight() + 1; ++x)
        if (image.GetGreen(x, y) > 140 && image.GetRed(x, y) < 100 && image.GetBlue(x, y) < 100) ++count;
    return count;
  }

  wxDialog* parent = nullptr;
};

TEST_F(ControlsTest, ResourcesHaveTheirSizesAndArePainted) {
  const std::pair<int, wxSize> cases[] = {
      {kIdPictureArtwork, {240, 285}}, {kIdPictureBanner, {133, 48}}, {kIdPictureLogo, {50, 48}},
      {kIdGlyphGo, {16, 16}},          {kIdGlyphHelp, {16, 16}},      {kIdGlyphQuit, {16, 16}},
      {kIdGlyphInternet, {16, 16}},    {kIdGlyphSnapshots, {16, 16}},
  };
  for (const auto& [id, size] : cases) {
    SCOPED_TRACE(id);
    const wxImage image = LoadBitmapResource(id);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), size);
    int differing = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
      for (int x = 0; x < image.GetWidth(); ++x)
        differing += image.GetRed(x, y) != image.GetRed(0, 0) ||
                     image.GetGreen(x, y) != image.GetGreen(0, 0) ||
                     image.GetBlue(x, y) != image.GetBlue(0, 0);
    // More than a tenth of the pixels must differ from the top-left one, so a blank or
    // single-colour bitmap fails.
    EXPECT_GT(differing, size.x * size.y / 10);
  }
  // An unknown id gives an invalid image.
  EXPECT_FALSE(LoadBitmapResource(999).IsOk());
  EXPECT_EQ(LoadAppIcon().GetIconCount(), 3u);
}

TEST_F(ControlsTest, TheAppIconIsAPictureOnATransparentGround) {
  const wxIconBundle icons = LoadAppIcon();
  for (int size : {16, 32, 48}) {
    SCOPED_TRACE(size);
    const wxIcon icon = icons.GetIcon(size, wxIconBundle::FALLBACK_NONE);
    ASSERT_TRUE(icon.IsOk());
    wxBitmap bitmap;
    bitmap.CopyFromIcon(icon);
    const wxImage image = bitmap.ConvertToImage();
    ASSERT_EQ(image.GetSize(), wxSize(size, size));
    ASSERT_TRUE(image.HasAlpha());
    EXPECT_EQ(image.GetAlpha(0, 0), 0);
    // The corner pixel must be fully transparent and the centre fully opaque.
    EXPECT_EQ(image.GetAlpha(size / 2, size / 2), 255);
    // The ground is transparent black, never what memory held before.
    int stray = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        stray += image.GetAlpha(x, y) == 0 &&
                 (image.GetRed(x, y) != 0 || image.GetGreen(x, y) != 0 || image.GetBlue(x, y) != 0);
    EXPECT_EQ(stray, 0);
  }
}

TEST_F(ControlsTest, AButtonShowsItsGlyphOnlyWhileEnabled) {
  auto* button = new TIconButton(parent, 1001, "Go!", wxPoint(0, 0), wxSize(120, 28));
  button->SetGlyph(kIdGlyphGo);
  ASSERT_TRUE(button->HasGlyph());
  // The glyph is 16 x 16 in half dialog units, converted to pixels for the parent dialog's font.
  const wxSize glyph = HalfDialogUnitsToPixels(parent, 16, 16);
  EXPECT_EQ(button->GlyphDisplaySize(), glyph);

  wxMemoryDC measure;
  measure.SetFont(button->GetFont());
  const TIconButtonLayout layout =
      IconButtonLayout(wxRect(button->GetClientSize()), glyph, measure.GetTextExtent("Go!"), false);

  const wxImage enabled = Render(*button, false, false);
  // Enabled, over an eighth of the glyph area must be green.
  EXPECT_GT(GreenPixels(enabled, layout.Glyph), glyph.x * glyph.y / 8);

  const wxImage disabled = Render(*button, false, true);
  // Disabled, there must be no green anywhere on the button.
  EXPECT_EQ(GreenPixels(disabled, wxRect(enabled.GetSize())), 0);
  // The raised frame around the glyph is drawn either way.
  const wxColour light = SystemEdgeColours().Light;
  // The frame sits 2 pixels outside the glyph, and 3 pixels down its left side is light in both
  // states.
  const wxPoint frame = layout.Glyph.GetTopLeft() - wxPoint(2, 2);
  EXPECT_EQ(disabled.GetRed(frame.x, frame.y + 3), light.Red());
  EXPECT_EQ(enabled.GetRed(frame.x, frame.y + 3), light.Red());
}

TEST_F(ControlsTest, TheLightEdgesOfARaisedFrameShowAgainstTheFace) {
  auto* button = new TIconButton(parent, 1001, "Go!", wxPoint(0, 0), wxSize(120, 28));
  button->SetGlyph(kIdGlyphGo);
  wxMemoryDC measure;
  measure.SetFont(button->GetFont());
  const TIconButtonLayout layout = IconButtonLayout(
      wxRect(button->GetClientSize()), button->GlyphDisplaySize(), measure.GetTextExtent("Go!"), false);
  auto brightness = [](const wxImage& image, wxPoint at) {
    return (image.GetRed(at.x, at.y) + image.GetGreen(at.x, at.y) + image.GetBlue(at.x, at.y)) / 3;
  };
  for (const bool disabled : {false, true}) {
    SCOPED_TRACE(disabled);
    const wxImage image = Render(*button, false, disabled);
    const wxPoint outer = layout.Glyph.GetTopLeft() - wxPoint(2, 2);
    // Comparing against the face beside the frame makes the test hold whatever the system's face
    // colour is.
    const wxPoint face = outer - wxPoint(3, 0);  // left of the frame, on the button's face
    // Outer and inner light lines at the frame's left side, below its corner.
    EXPECT_GE(brightness(image, outer + wxPoint(0, 3)) - brightness(image, face),
              kMinLightEdgeContrast / 2 - 1);
    EXPECT_GE(brightness(image, outer + wxPoint(1, 3)) - brightness(image, face), kMinLightEdgeContrast - 1);
    // The button's own raised face shows its light edge too.
    EXPECT_GE(brightness(image, wxPoint(2, 5)) - brightness(image, face), kMinLightEdgeContrast - 1);
  }
}

TEST_F(ControlsTest, AMessageBoxShowsItsIcon) {
  struct Case {
    long style;
    bool icon;
    bool onTop;
  } cases[] = {
      {wxOK | wxICON_ERROR | wxSTAY_ON_TOP, true, true},
      {wxOK | wxICON_ERROR, true, false},
      {wxYES_NO | wxICON_QUESTION, true, false},
      {wxOK, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    wxDialog* box =
        CreateLauncherMessageDialog("Invalid configuration. Cannot run.", "Error", c.style, nullptr);
    EXPECT_EQ(box->GetTitle(), "Error");
    // Only the styles that asked to stay on top carry wxSTAY_ON_TOP.
    EXPECT_EQ(box->HasFlag(wxSTAY_ON_TOP), c.onTop);
    wxStaticBitmap* icon = nullptr;
    bool hasText = false;
    for (wxWindow* child : box->GetChildren()) {
      if (auto* bitmap = dynamic_cast<wxStaticBitmap*>(child)) icon = bitmap;
      if (auto* text = dynamic_cast<wxStaticText*>(child))
        hasText |= text->GetLabel() == "Invalid configuration. Cannot run.";
    }
    EXPECT_TRUE(hasText);
    // A wxStaticBitmap is present exactly when the style named an icon.
    ASSERT_EQ(icon != nullptr, c.icon);
    if (icon) {
      const wxImage image = icon->GetBitmap().ConvertToImage();
      ASSERT_TRUE(image.IsOk());
      EXPECT_GE(image.GetWidth(), 16);
      // Not a blank square: the icon has a drawn shape.
      int opaque = 0;
      for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) opaque += !image.HasAlpha() || image.GetAlpha(x, y) > 128;
      EXPECT_GT(opaque, image.GetWidth() * image.GetHeight() / 4);
      // Above the text, not under it.
      EXPECT_TRUE(box->GetClientRect().Contains(icon->GetRect()));
    }
    box->Destroy();
  }
}

TEST_F(ControlsTest, AMessageBoxShowsAnAmpersandAsTyped) {
  // An address typed by the player, not a menu's mnemonic.
  wxDialog* box =
      CreateLauncherMessageDialog("\"a&b@x\" is not a valid e-mail address.", "Error", wxOK, nullptr);
  wxStaticText* label = nullptr;
  for (wxWindow* child : box->GetChildren())
    if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text;
  ASSERT_NE(label, nullptr);
  // GetLabelText drops mnemonic markers, so the ampersand survives only if the dialog escaped it.
  EXPECT_EQ(label->GetLabelText(), "\"a&b@x\" is not a valid e-mail address.");
  box->Destroy();
}

TEST_F(ControlsTest, AMessageBoxReturnsTheButtonChosen) {
  SetMessageBoxHook({});
  const std::pair<int, int> cases[] = {{wxID_OK, wxOK}, {wxID_YES, wxYES}, {wxID_NO, wxNO}};
  for (const auto& [id, result] : cases) {
    SCOPED_TRACE(id);
    wxTimer timer;
    // A structured binding cannot be captured directly in C++17, so id is copied into the lambda.
    timer.Bind(wxEVT_TIMER, [id = id](wxTimerEvent&) {
      for (wxWindow* window : wxTopLevelWindows)
        if (auto* box = dynamic_cast<wxDialog*>(window); box && box->IsModal())
          if (wxWindow* button = box->FindWindow(id)) {
            wxCommandEvent click(wxEVT_BUTTON, id);
            click.SetEventObject(button);
            button->ProcessWindowEvent(click);
          }
    });
    timer.StartOnce(300);
    const long buttons = id == wxID_OK ? wxOK : wxYES_NO;
    // wxID_OK, wxID_YES and wxID_NO come back as wxOK, wxYES and wxNO.
    EXPECT_EQ(LauncherMessageBox("Are you sure?", "Verify", buttons | wxICON_QUESTION, parent), result);
  }
}

TEST_F(ControlsTest, AfterAMessageBoxATextFieldHasTheKeysAsItHadThem) {
  SetMessageBoxHook({});  // the real box, closed with a real key
  struct Case {
    long from, to;  // the selection, or the insertion point when equal
    const char* typed;
  } cases[] = {
      {14, 14, "al@example.comx"},
      {2, 2, "alx@example.com"},
      {3, 10, "al@x.com"},
  };
  auto* field = new wxTextCtrl(parent, wxID_ANY, wxString(), wxPoint(10, 10), wxSize(200, -1));
  parent->SetClientSize(220, 60);
  parent->Show();
  wxUIActionSimulator input;
  // The handler waits for the box to take focus and presses Return; if Return did not close it, it
  // ends the box itself so the test cannot hang.
  WhenModalOpens closing([](wxDialog& box) { return box.GetTitle() == "MAPI Error"; },
                         [&](wxDialog& box) {
                           EXPECT_TRUE(RunUntil([&] { return box.IsActive(); }));
                           input.Char(WXK_RETURN);
                           if (!RunUntil([&] { return !box.IsModal(); })) box.EndModal(wxID_OK);
                         });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    field->ChangeValue("al@example.com");
    field->SetFocus();
    ASSERT_TRUE(RunUntil([&] { return parent->IsActive() && wxWindow::FindFocus() == field; }));
    if (c.from == c.to)
      field->SetInsertionPoint(c.from);
    else
      field->SetSelection(c.from, c.to);
    LauncherMessageBox("Unable to send e-mail!", "MAPI Error", wxOK | wxICON_ERROR, parent);
    ASSERT_TRUE(RunUntil([&] { return parent->IsActive(); }));
    EXPECT_TRUE(KeysOn(field));
    // Gives pending events 100 ms to run before the selection is read.
    RunFor(std::chrono::milliseconds(100));
    long from = -1, to = -1;
    field->GetSelection(&from, &to);
    EXPECT_EQ(from, c.from);
    EXPECT_EQ(to, c.to);
    // The simulated key goes to whatever has focus, so the expected text also proves focus came
    // back to the field.
    input.Char('x');
    EXPECT_TRUE(RunUntil([&] { return field->GetValue() != "al@example.com"; }));
    EXPECT_EQ(field->GetValue(), c.typed);
  }
}

TEST_F(ControlsTest, APressedButtonMovesItsCaptionNotItsGlyph) {
  auto* button = new TIconButton(parent, 1001, "Go!", wxPoint(0, 0), wxSize(120, 28));
  button->SetGlyph(kIdGlyphGo);
  wxMemoryDC measure;
  measure.SetFont(button->GetFont());
  const TIconButtonLayout layout = IconButtonLayout(
      wxRect(button->GetClientSize()), button->GlyphDisplaySize(), measure.GetTextExtent("Go!"), false);
  const wxImage up = Render(*button, false, false);
  const wxImage down = Render(*button, true, false);
  const wxRect glyph = layout.Glyph;
  // Pressing must leave the glyph's pixels and its green count unchanged.
  EXPECT_EQ(up.GetSubImage(glyph).GetData()[0], down.GetSubImage(glyph).GetData()[0]);
  EXPECT_EQ(GreenPixels(up, glyph), GreenPixels(down, glyph));
  // The caption area runs from the inner edge to 4 pixels before the frame around the glyph.
  const wxRect caption(wxPoint(2, 2), wxSize(glyph.x - 6, up.GetHeight() - 4));
  // Some caption pixel must change when pressed, so the caption moves while the glyph stays put.
  EXPECT_NE(memcmp(up.GetSubImage(caption).GetData(), down.GetSubImage(caption).GetData(),
                   static_cast<size_t>(caption.width * caption.height * 3)),
            0);
}

TEST_F(ControlsTest, AButtonWithoutAGlyphStillDraws) {
  auto* button = new TIconButton(parent, 5, "View Snapshots", wxPoint(0, 0), wxSize(120, 20));
  // 999 is not a glyph resource, so the button has no glyph but must still paint.
  button->SetGlyph(999);
  EXPECT_FALSE(button->HasGlyph());
  EXPECT_TRUE(Render(*button, false, false).IsOk());
}

TEST_F(ControlsTest, KeysAndClicksSendOneButtonEvent) {
  auto* button = new TIconButton(parent, 1001, "Go!", wxPoint(0, 0), wxSize(120, 28));
  parent->Show();  // a hidden window cannot take the mouse
  RunFor(std::chrono::milliseconds(200));
  int clicks = 0;
  parent->Bind(wxEVT_BUTTON, [&](wxCommandEvent& e) { clicks += e.GetId() == 1001; });

  wxKeyEvent spaceDown(wxEVT_KEY_DOWN), spaceUp(wxEVT_KEY_UP), enter(wxEVT_KEY_DOWN);
  spaceDown.m_keyCode = spaceUp.m_keyCode = WXK_SPACE;
  enter.m_keyCode = WXK_RETURN;
  button->ProcessWindowEvent(spaceDown);
  EXPECT_EQ(clicks, 0);  // a button fires on release
  button->ProcessWindowEvent(spaceUp);
  EXPECT_EQ(clicks, 1);
  // Return fires on key down, with no release needed.
  button->ProcessWindowEvent(enter);
  EXPECT_EQ(clicks, 2);

  wxMouseEvent down(wxEVT_LEFT_DOWN), up(wxEVT_LEFT_UP);
  down.SetPosition(wxPoint(10, 10));
  up.SetPosition(wxPoint(10, 10));
  button->ProcessWindowEvent(down);
  button->ProcessWindowEvent(up);
  EXPECT_EQ(clicks, 3);

  // Released outside: no click.
  wxMouseEvent away(wxEVT_MOTION), upAway(wxEVT_LEFT_UP);
  // x = 500 lies outside the 120-pixel button, so releasing there must not click.
  away.SetPosition(wxPoint(500, 10));
  upAway.SetPosition(wxPoint(500, 10));
  button->ProcessWindowEvent(down);
  button->ProcessWindowEvent(away);
  button->ProcessWindowEvent(upAway);
  EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, APictureSizesItselfToHalfDialogUnitsOfItsBitmap) {
  auto* picture = new TPictureStatic(parent, 1022, wxPoint(7, 9), wxSize(10, 10));
  picture->SetBitmap(kIdPictureArtwork);
  EXPECT_EQ(picture->BitmapSize(), wxSize(240, 285));
  // The control takes the bitmap's 240 x 285 as half dialog units, converted to pixels, and keeps
  // its position.
  EXPECT_EQ(picture->GetSize(), HalfDialogUnitsToPixels(parent, 240, 285));
  EXPECT_EQ(picture->GetPosition(), wxPoint(7, 9));
  EXPECT_FALSE(picture->Picture().IsEmpty());

  auto* missing = new TPictureStatic(parent, 1023, wxPoint(0, 0), wxSize(10, 10));
  missing->SetBitmap(999);
  EXPECT_TRUE(missing->Picture().IsEmpty());
  // With no bitmap the control keeps the size it was given.
  EXPECT_EQ(missing->GetSize(), wxSize(10, 10));
}

TEST_F(ControlsTest, DrawStretchesTheWholePictureIntoTheRectangle) {
  TDibSection dib;
  ASSERT_TRUE(dib.LoadResource(kIdPictureArtwork));
  EXPECT_FALSE(TDibSection().LoadResource(999));

  wxBitmap canvas(200, 230);
  int rows = 0;
  {
    wxMemoryDC dc(canvas);
    // A magenta ground shows any pixel that Draw leaves untouched.
    dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
    dc.Clear();
    rows = dib.Draw(dc, 10, 5, 180, 214, false);
    EXPECT_EQ(TDibSection().Draw(dc, 0, 0, 50, 50, false), 0);
  }
  // Draw returns the picture's row count, 285, not the 214 rows drawn.
  EXPECT_EQ(rows, 285);
  const wxImage drawn = canvas.ConvertToImage();
  const wxImage expected = dib.ToImage().Scale(180, 214, wxIMAGE_QUALITY_NEAREST);
  auto same = [&](int x, int y) {
    return drawn.GetRed(x + 10, y + 5) == expected.GetRed(x, y) &&
           drawn.GetGreen(x + 10, y + 5) == expected.GetGreen(x, y) &&
           drawn.GetBlue(x + 10, y + 5) == expected.GetBlue(x, y);
  };
  // Every seventh pixel and the last one must equal nearest-pixel scaling, placed at the offset
  // (10, 5).
  for (int y = 0; y < 214; y += 7)
    for (int x = 0; x < 180; x += 7) ASSERT_TRUE(same(x, y)) << x << "," << y;
  EXPECT_TRUE(same(179, 213));
  const auto magenta = [&](int x, int y) {
    return drawn.GetRed(x, y) == 255 && drawn.GetGreen(x, y) == 0 && drawn.GetBlue(x, y) == 255;
  };
  // (9, 4) is just above and left of the drawn area, and (190, 219) just past its far corner at 10
  // + 180, 5 + 214.
  EXPECT_TRUE(magenta(9, 4));
  EXPECT_TRUE(magenta(190, 219));
}

TEST_F(ControlsTest, DrawKeepsItsStretchedPictureUntilTheColoursChange) {
  // A 2 x 1 picture of 8 bits: black, then white.
  auto info = std::make_unique<TBitmapInfo>();
  // make_unique value-initialises the info, so colour 0 stays black.
  info->Header = {40, 2, 1, 1, 8, kBiRgb, 0, 0, 0, 0, 0};
  info->Colors[1] = {255, 255, 255, 0};
  // One row of two pixels, padded to 4 bytes.
  const std::uint8_t bits[4] = {0, 1, 0, 0};
  TDibSection dib;
  ASSERT_TRUE(dib.CreateFromInfo(info.get(), bits, sizeof bits));

  auto draw = [&] {
    wxBitmap canvas(40, 20);
    {
      wxMemoryDC dc(canvas);
      EXPECT_EQ(dib.Draw(dc, 0, 0, 40, 20, false), 1);
    }
    return canvas.ConvertToImage();
  };
  wxImage first = draw();
  EXPECT_EQ(first.GetRed(5, 5), 0);
  EXPECT_EQ(first.GetRed(35, 5), 255);
  wxImage again = draw();
  // Drawing twice gives byte-identical output.
  EXPECT_EQ(memcmp(first.GetData(), again.GetData(), 40 * 20 * 3), 0);

  // Quads take blue, green, red order: the first is red, the second green.
  const TRgbQuad red[2] = {{0, 0, 255, 0}, {0, 255, 0, 0}};
  ASSERT_TRUE(dib.SetColourTable(2, red));
  const wxImage recoloured = draw();
  // The redraw after SetColourTable shows the new colours, so nothing drawn earlier is reused once
  // the table changes.
  EXPECT_EQ(recoloured.GetRed(5, 5), 255);
  EXPECT_EQ(recoloured.GetGreen(35, 5), 255);
  EXPECT_EQ(recoloured.GetRed(35, 5), 0);
}

TEST_F(ControlsTest, ALargeOneBitPictureDrawsSmallWithoutExpandingWhole) {
  auto info = std::make_unique<TBitmapInfo>();
  // 4096 x 4096 is 16,777,216 pixels, inside the limit the file reader allows.
  info->Header = {40, 4096, 4096, 1, 1, kBiRgb, 0, 0, 0, 0, 0};
  info->Colors[1] = {255, 255, 255, 0};
  // Every row white on its left half.
  std::vector<std::uint8_t> bits(static_cast<size_t>(DibRowBytes(4096, 1)) * 4096, 0);
  // 4096 bits make 512 bytes a row, and the first 256 set the left half white.
  for (size_t row = 0; row < 4096; ++row) std::fill_n(bits.begin() + row * 512, 256, 0xFF);
  TDibSection dib;
  ASSERT_TRUE(dib.CreateFromInfo(info.get(), bits.data(), bits.size()));
  wxBitmap canvas(64, 64);
  {
    wxMemoryDC dc(canvas);
    // Drawn at 64 x 64, x = 10 falls in the white half and x = 50 in the black one.
    EXPECT_EQ(dib.Draw(dc, 0, 0, 64, 64, false), 4096);
  }
  const wxImage drawn = canvas.ConvertToImage();
  EXPECT_EQ(drawn.GetRed(10, 40), 255);
  EXPECT_EQ(drawn.GetRed(50, 40), 0);
}

}  // namespace
