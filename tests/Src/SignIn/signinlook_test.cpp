// The sign-in screen's dialogs and the screens' name box as the player sees
// them, drawn headlessly with the build's sample data set: the longest names
// on one line, a question without the name field, and the title on the
// frame's paper.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Src/SignIn/mechanicrow.h"
#include "Src/SignIn/signin.h"
#include "Src/blitfont.h"
#include "Src/damaged_profile.h"
#include "Src/mechanic.h"
#include "Src/numberfit.h"
#include "Src/screens.h"
#include "Src/startup_fixture.h"
#include "Src/ui_fixture.h"
#include "platform/scancodes.h"

namespace {

// The screens' name box, where the mechanic's name is drawn.
const TRect NameBox(335, 15, 454, 33);
constexpr int ScanW = 0x11;

class SignInLookTest : public UIInputTest {
 protected:
  void SetUp() override {
    CopySampleData();
    UIInputTest::SetUp();
    device = OpenSoftwareDevice(TARNLIT_PLUGIN_PATH);
    ASSERT_NE(device, nullptr);
    LoadBlitFonts();
    EventDispatcher.pointer.LoadImages();
    // The pointer out of the dialogs' way.
    plat::ScriptMouseMove(Next(), 5, 470);
    Frame();
    SignIn = &signIn;
    signIn.Load();
    signIn.SetActive(true);
    frame = Resourcer.LoadBitmap("Overlays\\SignIn\\Frame.tga", true);
    ASSERT_NE(frame, nullptr);
    signIn.currentRow = &signIn.rows[2];
  }
  void TearDown() override {
    signIn.nameDialog.CloseForName();
    Resourcer.Unref(frame);
    SignIn = nullptr;
    DeleteBlitFonts();
    ResetEventDispatcher();
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    DestroyVideoSystem();
    UIInputTest::TearDown();
  }

  // The back buffer: the front one also shows the pointer.
  int Screen(int x, int y) const {
    TKitImage* image = device->Lock(static_cast<std::uint32_t>(kBackBuffer));
    const int value = image->Row(y)[x];
    device->Unlock();
    return value;
  }
  std::string Area(const TRect& r) const {
    std::string pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) pixels += static_cast<char>(Screen(x, y));
    return pixels;
  }
  // A whole screen buffer, row after row.
  std::vector<std::uint8_t> Buffer(int buffer) const {
    TKitImage* image = device->Lock(static_cast<std::uint32_t>(buffer));
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 480; ++y) pixels.insert(pixels.end(), image->Row(y), image->Row(y) + 640);
    device->Unlock();
    return pixels;
  }
  // The frame's picture at a point of the screen.
  int FramePixel(int x, int y) const {
    const TRect& at = signIn.messageBox.rect;
    return frame->Row(y - at.top)[x - at.left];
  }
  // The paper of the frame's panel, under the text.
  int Paper() const { return frame->Row(100)[120]; }

  // The points of the dialog outside the name field's inside that differ
  // from a snapshot of the dialog.
  int ChangedOutsideField(const std::string& before) const {
    const TRect& dialog = signIn.nameDialog.rect;
    const TRect& field = signIn.nameDialog.nameArea.rect;
    int changed = 0, i = 0;
    for (int y = dialog.top; y < dialog.bottom; ++y)
      for (int x = dialog.left; x < dialog.right; ++x, ++i)
        if (!field.Contains(TPoint(x, y)) || x == field.right || y == field.bottom)
          changed += Screen(x, y) != static_cast<unsigned char>(before[i]);
    return changed;
  }

  TGameFolder folder;
  TRenderDevice* device = nullptr;
  TSignIn signIn;
  TKitImage* frame = nullptr;
};

// Seventeen of the widest letters fit the name field with the cursor, the
// screens' name box and the Delete question's title, on one line each and
// no taller than they are.
TEST_F(SignInLookTest, TheLongestNamesFitTheFieldAndTheNameBox) {
  const TRect field = signIn.nameDialog.nameArea.rect;
  const TRect title = signIn.messageBox.titleArea;
  int checked = 0;
  for (int c = '!'; c < 0x7F; ++c) {
    if (!TNewMechanicDialog::IsNameCharacter(c)) continue;
    ++checked;
    const TString name(std::string(17, static_cast<char>(c)).c_str());
    EXPECT_LE(SignInFont->MeasureText(name + "-"), field.Width()) << static_cast<char>(c);
    EXPECT_LE(StandardFont->MeasureText(name), NameBox.Width()) << static_cast<char>(c);
    EXPECT_LE(SignInFont->MeasureText(TString("Delete ") + name + " ?"), title.Width())
        << static_cast<char>(c);
  }
  EXPECT_EQ(checked, 75);
  EXPECT_LE(SignInFont->GetAverageHeight(), field.Height());
  EXPECT_LE(StandardFont->GetAverageHeight(), NameBox.Height());
}

// Typing the longest name draws inside the field only, and Backspace leaves
// nothing of the letters it took away.
TEST_F(SignInLookTest, TheNameFieldHoldsTheLongestNameAndClearsWhatBackspaceTakes) {
  TNewMechanicDialog& dialog = signIn.nameDialog;
  dialog.OpenForName();
  const std::string empty = Area(dialog.rect);
  const TRect& field = dialog.nameArea.rect;
  const std::string emptyField = Area(field);
  for (int i = 0; i < 18; ++i) {
    dialog.OnKey(ScanW, 'W');
    dialog.OnKey(ScanW | 0x80, 'W');
  }
  ASSERT_EQ(dialog.name, "WWWWWWWWWWWWWWWWW-");
  EXPECT_EQ(ChangedOutsideField(empty), 0);
  // The cursor stands at the end of the one line.
  const int end = field.left + SignInFont->MeasureText("WWWWWWWWWWWWWWWWW-");
  int inkAtTheEnd = 0;
  for (int y = field.top; y < field.bottom; ++y)
    for (int x = end - 8; x < end; ++x) inkAtTheEnd += Screen(x, y) != Paper();
  EXPECT_GT(inkAtTheEnd, 0);

  for (int i = 0; i < 5; ++i) {
    dialog.OnKey(plat::ScanBackspace, 8);
    dialog.OnKey(plat::ScanBackspace | 0x80, 8);
  }
  ASSERT_EQ(dialog.name, "WWWWWWWWWWWW-");
  EXPECT_EQ(ChangedOutsideField(empty), 0);
  // Right of the shorter name the field is as empty as it was.
  const int shorter = field.left + SignInFont->MeasureText(dialog.name);
  for (int y = field.top; y < field.bottom; ++y)
    for (int x = shorter; x < field.right; ++x)
      ASSERT_EQ(Screen(x, y),
                static_cast<unsigned char>(emptyField[(y - field.top) * field.Width() + x - field.left]))
          << x << ", " << y;
}

// The name in the screens' header stays in its box on one line.
TEST_F(SignInLookTest, TheLongestNamesStayInTheScreensNameBox) {
  for (const char* name :
       {"Sam WrenchABCDEFG", "WWWWWWWWWWWWWWWWW", "MMMMMMMMMMMMMMMMM", "mmmmmmmmmmmmmmmmm"}) {
    SCOPED_TRACE(name);
    signIn.SetActive(false);
    const TRect around(NameBox.left - 60, 0, NameBox.right + 60, 60);
    const std::string before = Area(around);
    TMechanic mechanic(name, 1, 0.0f, 0);
    mechanic.DrawName();
    TRect drawn(640, 480, 0, 0);
    int i = 0;
    for (int y = around.top; y < around.bottom; ++y)
      for (int x = around.left; x < around.right; ++x, ++i) {
        if (Screen(x, y) == static_cast<unsigned char>(before[i])) continue;
        drawn = TRect(std::min(drawn.left, x), std::min(drawn.top, y), std::max(drawn.right, x + 1),
                      std::max(drawn.bottom, y + 1));
      }
    EXPECT_GE(drawn.left, NameBox.left);
    EXPECT_LE(drawn.right, NameBox.right);
    EXPECT_GE(drawn.top, NameBox.top);
    EXPECT_LE(drawn.bottom, NameBox.bottom);
    // One line, from one end of the name to the other.
    EXPECT_LE(drawn.bottom - drawn.top, StandardFont->GetAverageHeight());
    EXPECT_GE(drawn.right - drawn.left, StandardFont->MeasureText(name) - 4);
  }
}

// The Delete and Exit questions share the name dialog's frame but show no
// name field; the name dialog draws its own.
TEST_F(SignInLookTest, AQuestionShowsNoNameFieldAndTheNameDialogDoes) {
  const TRect& inside = signIn.nameDialog.nameArea.rect;
  const TRect fieldBox(inside.left - 2, inside.top - 2, inside.right + 2, inside.bottom + 2);
  for (const char* title : {"Exit", "Delete Ann ?"}) {
    SCOPED_TRACE(title);
    TSignInMessageBox& box = signIn.messageBox;
    box.title = title;
    box.text = "Are you sure?";
    box.Open();
    for (int y = fieldBox.top; y < fieldBox.bottom; ++y)
      for (int x = fieldBox.left; x < fieldBox.right; ++x) ASSERT_EQ(Screen(x, y), Paper()) << x << ", " << y;
    box.Close();
  }
  signIn.nameDialog.OpenForName();
  int edge = 0;
  for (int x = fieldBox.left; x < fieldBox.right; ++x) {
    edge += Screen(x, fieldBox.top) != Paper();
    edge += Screen(x, fieldBox.bottom - 1) != Paper();
  }
  EXPECT_EQ(edge, 2 * fieldBox.Width());
  for (int x = inside.left; x < inside.right; ++x) EXPECT_EQ(Screen(x, inside.top), Paper()) << x;
}

// The sign-in font's cells are paper, not keyed: the titles put them on the
// frame's paper only, and never over its edge.
TEST_F(SignInLookTest, TitlesLeaveTheFramesEdge) {
  const auto checkTitle = [this](const TDialogBox& dialog) {
    int onPaper = 0;
    for (int y = dialog.rect.top; y < dialog.titleArea.bottom + 10; ++y)
      for (int x = dialog.rect.left; x < dialog.rect.right; ++x) {
        if (Screen(x, y) == FramePixel(x, y)) continue;
        ASSERT_EQ(FramePixel(x, y), Paper()) << x - dialog.rect.left << ", " << y - dialog.rect.top;
        ++onPaper;
      }
    EXPECT_GT(onPaper, 50);
  };
  signIn.nameDialog.OpenForName();
  checkTitle(signIn.nameDialog);
  signIn.nameDialog.CloseForName();
  TSignInMessageBox& box = signIn.messageBox;
  box.title = "Delete WWWWWWWWWWWWWWWWW ?";
  box.text = "";
  box.Open();
  checkTitle(box);
  box.Close();
}

// A profile file that cannot be read says so in its row's name column and
// shows no skill, time, cars or cash, where a damaged file used to pass for
// a real mechanic ("Learning", 0.00). Everywhere else on the screen, in both
// buffers, it looks as the same row holding a profile that reads: its
// Delete button is up, so the file can be removed.
// A row redrawn while the pointer rests on its text, as a press on the row
// redraws it, keeps every letter when the pointer moves on: the screen is
// then as the row drawn with the pointer far away.
TEST_F(SignInLookTest, TextDrawnUnderThePointerStaysWhenThePointerMovesOn) {
  constexpr int kRow = 2;
  ASSERT_TRUE(TMechanic("Pat", kRow, 50000.0f, 0).Save());
  signIn.SetActive(false);
  TMechanicRow& row = signIn.rows[kRow];
  ASSERT_NE(row.summary, nullptr);
  const std::vector<std::uint8_t> drawn = Buffer(kFrontBuffer);
  for (const TTextArea* area : {&row.nameArea, &row.cashArea}) {
    plat::ScriptMouseMove(Next(), area->rect.left + 20, area->rect.top + 2);
    Frame();
    row.OnRefresh();
    plat::ScriptMouseMove(Next(), 5, 470);
    Frame();
    EXPECT_EQ(Buffer(kFrontBuffer), drawn) << area->rect.left;
  }
}

TEST_F(SignInLookTest, AnUnreadableProfilesRowSaysSoAndShowsNoNumbers) {
  constexpr int kRow = 3;
  const TMechanicRow& row = signIn.rows[kRow];
  signIn.SetActive(false);
  const std::vector<std::uint8_t> empty[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};
  // The zeros a damaged file gave.
  ASSERT_TRUE(TMechanic("", kRow, 0.0f, 0).Save());
  signIn.SetActive(false);
  ASSERT_TRUE(row.summary && row.summary->readable);
  const std::vector<std::uint8_t> intact[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};
  std::filesystem::resize_file("Data/Mechanics/3.mek", 100);
  signIn.SetActive(false);
  ASSERT_NE(row.summary, nullptr);
  ASSERT_FALSE(row.summary->readable);
  const std::vector<std::uint8_t> damaged[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};

  const TRect numbers(row.skillArea.rect.left, row.rect.top, row.cashArea.rect.right, row.rect.bottom);
  const TRect& name = row.nameArea.rect;
  for (int buffer : {kBackBuffer, kFrontBuffer}) {
    SCOPED_TRACE(buffer == kBackBuffer ? "back buffer" : "front buffer");
    TRect ink(640, 480, 0, 0);
    int numbersShown = 0, elsewhere = 0;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * 640 + x);
        const bool changed = damaged[buffer][i] != empty[buffer][i];
        if (numbers.Contains(TPoint(x, y))) {
          numbersShown += changed;
        } else if (!name.Contains(TPoint(x, y))) {
          elsewhere += damaged[buffer][i] != intact[buffer][i];
        } else if (changed) {
          ink = TRect(std::min(ink.left, x), std::min(ink.top, y), std::max(ink.right, x + 1),
                      std::max(ink.bottom, y + 1));
        }
      }
    EXPECT_EQ(numbersShown, 0);
    EXPECT_EQ(elsewhere, 0);
    // One line of the label, centred in the name column.
    const int width = SignInFont->MeasureText(TMechanicRow::kUnreadableLabel);
    EXPECT_NEAR(ink.right - ink.left, width, 4);
    EXPECT_NEAR(ink.left + ink.right, name.left + name.right, 4);
    EXPECT_LE(ink.bottom - ink.top, SignInFont->GetAverageHeight());
  }
  EXPECT_EQ(row.deleteButton.state, kButtonUp);
}

}  // namespace

namespace {

// The pixels of the buffers that differ between two snapshots.
struct TChanges {
  int outside = 0;
  int inside = 0;
  TRect ink{640, 480, 0, 0};
};
TChanges ChangesAgainst(const std::vector<std::uint8_t>& before, const std::vector<std::uint8_t>& after,
                        const TRect& place) {
  TChanges changes;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * 640 + x);
      if (before[i] == after[i]) continue;
      if (!place.Contains(TPoint(x, y))) {
        ++changes.outside;
        continue;
      }
      ++changes.inside;
      changes.ink = TRect(std::min(changes.ink.left, x), std::min(changes.ink.top, y),
                          std::max(changes.ink.right, x + 1), std::max(changes.ink.bottom, y + 1));
    }
  return changes;
}

// A damaged profile's 300-character name and numbers at the int's largest
// value: against a profile of short values, every pixel of the screen that
// differs lies in the field of the value that differs, each on one line.
TEST_F(SignInLookTest, ADamagedProfilesLongValuesStayInTheirFields) {
  constexpr int kRow = 4;
  const TMechanicRow& row = signIn.rows[kRow];
  ASSERT_TRUE(TMechanic("Ann", kRow, 12.5f, 4).Save());
  signIn.SetActive(false);
  const std::vector<std::uint8_t> normal[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};
  const TTextArea* fields[] = {&row.nameArea, &row.skillArea, &row.timeArea, &row.carsArea, &row.cashArea};
  for (const std::string& name : {LongNameWithBlanks(), LongNameOneWord()}) {
    SCOPED_TRACE(name.substr(0, 12));
    WriteDamagedProfile(kRow, name);
    signIn.SetActive(false);
    ASSERT_TRUE(row.summary && row.summary->readable);
    const std::vector<std::uint8_t> damaged[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};
    for (int buffer : {kBackBuffer, kFrontBuffer}) {
      SCOPED_TRACE(buffer == kBackBuffer ? "back buffer" : "front buffer");
      const TRect rowFields(row.nameArea.rect.left, row.rect.top, row.cashArea.rect.right, row.rect.bottom);
      EXPECT_EQ(ChangesAgainst(normal[buffer], damaged[buffer], rowFields).outside, 0);
      for (const TTextArea* field : fields) {
        if (field == &row.skillArea) continue;  // the same skill
        const TRect& place = field->rect;
        // The text of a field covers no other field.
        std::vector<std::uint8_t> onlyThis = normal[buffer];
        for (int y = place.top; y < place.bottom; ++y)
          for (int x = place.left; x < place.right; ++x)
            onlyThis[std::size_t(y * 640 + x)] = damaged[buffer][std::size_t(y * 640 + x)];
        const TChanges changes = ChangesAgainst(normal[buffer], onlyThis, place);
        EXPECT_GT(changes.inside, 0) << place.left;
        EXPECT_LE(changes.ink.bottom - changes.ink.top, SignInFont->GetAverageHeight()) << place.left;
      }
    }
    // The numbers show shortened, not cut: drawing the short form over a
    // field changes none of its pixels.
    const std::pair<const TTextArea*, const char*> numbers[] = {
        {&row.timeArea, "596523h"}, {&row.carsArea, "2147.4M"}, {&row.cashArea, "2147483648"}};
    for (const auto& [field, shown] : numbers) {
      SignInFont->DrawText(shown, field->rect, kAlignCentre, kAlignMiddle, kGlyphFontDefault, kDrawBack);
      EXPECT_EQ(ChangesAgainst(damaged[0], Buffer(kBackBuffer), TRect(0, 0, 640, 480)).inside, 0) << shown;
    }
  }
}

// What the player reads in the row's fields and the cash box: the name ends
// in dots, a number too long for its field shows in thousands, millions or
// billions, or in whole units, never its first digits alone.
TEST_F(SignInLookTest, LongNumbersAreShortenedNotCut) {
  const TMechanicRow& row = signIn.rows[0];
  struct Case {
    TBlitFont* font;
    const char* exact;
    double value;
    const char* prefix;
    const char* suffix;
    int width;
    TBlitFont* shownIn;
    const char* shown;
  };
  const Case cases[] = {
      {SignInFont, "2147483647", 2147483647.0, "", "", row.carsArea.rect.Width(), SignInFont, "2147.4M"},
      {SignInFont, "2147483648.00", 2147483648.0, "", "", row.cashArea.rect.Width(), SignInFont,
       "2147483648"},
      {SignInFont, "596523:14:07", 2147483647 / 3600.0, "", "h", row.timeArea.rect.Width(), SignInFont,
       "596523h"},
      {SignInFont, "12", 12.0, "", "", row.carsArea.rect.Width(), SignInFont, "12"},
      {CashFont, "$2147483648.00", 2147483648.0, "$", "", 120, StandardFont, "$2147483648.00"},
      {CashFont, "$1234567.00", 1234567.0, "$", "", 120, CashFont, "$1234567"},
      {CashFont, "$12.50", 12.5, "$", "", 120, CashFont, "$12.50"},
      // Past what a 64-bit integer holds, up to the largest float a profile
      // carries: in powers of ten, cut toward zero.
      {CashFont, "$ 340282346638528859811704183484516925440.00", 3.4028234663852886e38, "$ ", "", 120,
       StandardFont, "$ 3.4E38"},
      {CashFont, "$ -340282346638528859811704183484516925440.00", -3.4028234663852886e38, "$ ", "", 120,
       StandardFont, "$ -3.4E38"},
      {CashFont, "$ 9223372036854775808000.00", 9.223372036854775808e21, "$ ", "", 60, StandardFont,
       "$ 9.2E21"},
      {CashFont, "$ 1000000000000000.00", 1e15, "$ ", "", 60, StandardFont, "$ 1000000B"},
      {CashFont, "$ 1000000000000000.00", 1e15, "$ ", "", 45, StandardFont, "$ 1E15"},
      {SignInFont, "99999999999999999999", 1e20, "", "", row.carsArea.rect.Width(), SignInFont, "1E20"},
  };
  for (const Case& c : cases) {
    const TFittedText fitted = FitNumber(c.font, c.exact, c.value, c.prefix, c.suffix, c.width);
    EXPECT_STREQ(fitted.text.GetText(), c.shown) << c.exact;
    EXPECT_EQ(fitted.font, c.shownIn) << c.exact;
    EXPECT_LE(fitted.font->MeasureText(fitted.text), c.width) << c.exact;
  }
  const TString name = StandardFont->FitWithEllipsis(LongNameWithBlanks().c_str(), NameBox.Width());
  EXPECT_EQ(name.Right(3), "...");
  EXPECT_EQ(name.Left(11), "Sam Wrench ");
}

// The name in the screens' header and the cash beside it: a damaged
// profile's long values change no pixel of the screen outside their boxes,
// and fill them on one line.
TEST_F(SignInLookTest, ALongNameAndHugeCashStayInTheirBoxes) {
  const TRect cashBox(515, 49, 635, 82);
  for (const std::string& name : {LongNameWithBlanks(), LongNameOneWord()}) {
    SCOPED_TRACE(name.substr(0, 12));
    signIn.SetActive(false);
    const std::vector<std::uint8_t> before[] = {Buffer(kBackBuffer), Buffer(kFrontBuffer)};
    TMechanic mechanic(name.c_str(), 1, 2147483647.0f, 0);
    mechanic.DrawName();
    mechanic.DrawCash();
    for (int buffer : {kBackBuffer, kFrontBuffer}) {
      SCOPED_TRACE(buffer == kBackBuffer ? "back buffer" : "front buffer");
      const std::vector<std::uint8_t> after = Buffer(buffer);
      // The buffer after drawing, with the box as it was before.
      const auto without = [&](const TRect& box) {
        std::vector<std::uint8_t> pixels = after;
        for (int y = box.top; y < box.bottom; ++y)
          for (int x = box.left; x < box.right; ++x)
            pixels[std::size_t(y * 640 + x)] = before[buffer][std::size_t(y * 640 + x)];
        return pixels;
      };
      const TChanges name = ChangesAgainst(before[buffer], without(cashBox), NameBox);
      EXPECT_EQ(name.outside, 0);
      EXPECT_LE(name.ink.bottom - name.ink.top, StandardFont->GetAverageHeight());
      EXPECT_GE(name.ink.right - name.ink.left, NameBox.Width() - 12);
      const TChanges cash = ChangesAgainst(before[buffer], without(NameBox), cashBox);
      EXPECT_EQ(cash.outside, 0);
      EXPECT_GT(cash.inside, 0);
    }
  }
}

}  // namespace
