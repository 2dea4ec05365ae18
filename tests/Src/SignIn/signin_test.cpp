// The sign-in and credits screens played headlessly with scripted input:
// creating, deleting and keeping profiles, the credits and back, and the
// ways out of the game.

#include "Src/SignIn/signin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Src/Job/job.h"
#include "Src/blitfont.h"
#include "Src/carmodel_fixture.h"
#include "Src/credits.h"
#include "Src/damaged_data_files.h"
#include "Src/file_size_limit.h"
#include "Src/game_files.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/mechsummary.h"
#include "Src/part.h"
#include "Src/partsbank.h"
#include "Src/screens.h"
#include "Src/ui_fixture.h"
#include "Src/virtual_sound.h"
#include "Src/winmain.h"
#include "platform/messagequeue.h"
#include "platform/scancodes.h"

namespace {

constexpr int kSignInColour = Cube(0, 2, 1);
constexpr int kCreditsColour = Cube(2, 0, 2);
constexpr int kButtonColour = Cube(4, 4, 0);
constexpr int kFrameColour = Cube(1, 1, 3);
constexpr int kScanA = 0x1E, kScanB = 0x30, kScanO = 0x18, kScanS = 0x1F, kScanBracket = 0x1A;

int RowTop(int row) { return 162 + 24 * row; }

void WriteSignInFolder() {
  std::filesystem::create_directories("Data/GfxCmn/Fonts");
  for (const char* name : {"Standard", "DialogTitle", "CashFont", "TinyWhite", "WhiteFont", "BlackFont"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", 94, false);
  for (const char* name : {"DialogFont", "SignInFont", "TinyBlack"})
    WriteGlyphStrip(std::string("Data/GfxCmn/Fonts/") + name + ".tga", 94, true);
  WriteCubeTga("Data/GfxDemo/SignIn.tga", 640, 480, [](int, int) { return kSignInColour; });
  WriteCubeTga("Data/GfxDemo/CreditsUP.tga", 640, 480, [](int, int) { return kCreditsColour; });
  WriteCubeTga("Data/GfxDemo/CreditsDN.tga", 640, 480, [](int, int) { return kButtonColour; });
  WriteCubeTga("Data/GfxDemo/Overlays/SignIn/Frame.tga", 240, 180, [](int, int) { return kFrameColour; });
  const struct {
    const char* name;
    int w, h;
  } buttons[] = {{"Credits", 150, 28}, {"Exit", 112, 28}, {"Delete", 64, 20},
                 {"New", 40, 20},      {"Ok", 90, 26},    {"Cancel", 90, 26}};
  for (const auto& b : buttons)
    for (const char* state : {"UP", "DN", "DIS"})
      WriteCubeTga(std::string("Data/GfxDemo/Overlays/SignIn/") + b.name + state + ".tga", b.w, b.h,
                   [](int, int) { return kButtonColour; });
  for (const char* sound : {"misc/zipper5.wav", "button/button10.wav", "dialog/dialog8.wav", "dialog/dialog9.wav",
                            "rattle/rattle12.wav", "misc/toilet2.wav", "misc/repair.wav", "misc/cashreg.wav"})
    WriteGameSound(sound);
}

bool ProfileExists(int id) { return std::filesystem::exists("Data/Mechanics/" + std::to_string(id) + ".mek"); }

// The dialog the sign-in screen shows while it waits, by its title.
std::vector<std::string>& QuestionsSeen() {
  static std::vector<std::string> seen;
  return seen;
}

void WatchQuestions() {
  TDialogBox& box = SignIn->messageBox;
  const bool open = EventDispatcher.defaultTarget == &box;
  static bool wasOpen = false;
  if (open && !wasOpen)
    QuestionsSeen().push_back(std::string(box.title.GetText()) + "|" + box.text.GetText());
  wasOpen = open;
}

class SignInTest : public UIScreenTest {
 protected:
  void SetUp() override {
    WriteSignInFolder();
    UIScreenTest::SetUp();
    LoadBlitFonts();
    SignIn = &signIn;
    Credits = &credits;
    signIn.Load();
    credits.Load();
  }
  void TearDown() override {
    signIn.nameDialog.CloseForName();
    delete CurrentMechanic;
    CurrentMechanic = nullptr;
    SignIn = nullptr;
    Credits = nullptr;
    DeleteBlitFonts();
    UIScreenTest::TearDown();
  }
  static void WriteProfile(int id, const char* name) {
    TMechanic mechanic(name, id, 1234.0f, 1);
    ASSERT_TRUE(mechanic.Save());
  }
  // Frames until the scripted input is used up, and a few more. The
  // modal questions wait in frames of their own, which only the real clock
  // moves on.
  static void Play() {
    if (plat::IsClockVirtual()) {
      for (int i = 0; i < 400 && plat::ScriptedInputPending() > 0; ++i) Frame();
      for (int i = 0; i < 5; ++i) Frame();
      return;
    }
    for (int i = 0; i < 1000 && plat::ScriptedInputPending() > 0; ++i) {
      EventDispatcher.PumpFrame();
      plat::SleepMs(5);
    }
    for (int i = 0; i < 5; ++i) {
      plat::SleepMs(20);
      EventDispatcher.PumpFrame();
    }
  }
  static std::uint32_t Click(std::uint32_t at, int x, int y) {
    plat::ScriptMouseMove(at, x, y);
    plat::ScriptButtonDown(at + 40, plat::MouseLeft);
    plat::ScriptButtonUp(at + 100, plat::MouseLeft);
    return at + 160;
  }
  static std::uint32_t Key(std::uint32_t at, int scanCode, int character) {
    plat::ScriptKeyDown(at, scanCode, character);
    plat::ScriptKeyUp(at + 30, scanCode);
    return at + 60;
  }
  // A modal question answered with its left (OK) or right (Cancel) button.
  static std::uint32_t Answer(std::uint32_t at, bool ok) { return Click(at, ok ? 206 + 15 : 206 + 145, 122 + 150); }
  // A message's one OK button sits halfway between a question's two.
  static std::uint32_t TakeMessage(std::uint32_t at) { return Click(at, 206 + 75 + 20, 122 + 145 + 10); }
  // Plays the scripted input; the dialogs shown meanwhile, as "title|text".
  static std::vector<std::string> PlayWatchingQuestions() {
    QuestionsSeen().clear();
    plat::SetPumpHook(WatchQuestions);
    Play();
    plat::SetPumpHook(nullptr);
    return QuestionsSeen();
  }

  TVirtualSound sound;
  TSignIn signIn;
  TCredits credits;
};

TEST_F(SignInTest, ActivationShowsTheScreenAndReadsTheRows) {
  WriteProfile(3, "Ann");
  signIn.SetActive(true);
  EXPECT_EQ(Front(320, 20), kSignInColour);
  EXPECT_EQ(Back(320, 20), kSignInColour);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  EXPECT_EQ(EventDispatcher.keyboardTarget, &signIn);
  EXPECT_EQ(EventDispatcher.target, &signIn);
  for (int i = 0; i < TSignIn::kRows; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(signIn.rows[i].summary != nullptr, i == 3);
    EXPECT_EQ(signIn.rows[i].newButton.state, i == 3 ? kButtonDisabled : kButtonUp);
    EXPECT_EQ(signIn.rows[i].deleteButton.state, i == 3 ? kButtonUp : kButtonDisabled);
  }
  EXPECT_EQ(signIn.rows[3].summary->name, "Ann");
  const auto& lines = LoggedLines();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Setting SignIn Active.."), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "..SignIn Set Active."), lines.end());
}

TEST_F(SignInTest, ANewMechanicIsTypedAndSavedInItsRow) {
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 86 + 10, RowTop(2) + 10);
  t = Key(t + 100, kScanB, 'B');
  // Held: the second press of a held key types nothing.
  plat::ScriptKeyDown(t, kScanO, 'o');
  plat::ScriptKeyDown(t + 30, kScanO, 'o');
  plat::ScriptKeyUp(t + 60, kScanO);
  t = Key(t + 90, kScanO, 'o');
  t = Key(t, kScanS, 'x');
  t = Key(t, plat::ScanBackspace, 8);
  t = Key(t, kScanB, 'b');
  Key(t, plat::ScanEnter, 13);
  Play();
  ASSERT_TRUE(ProfileExists(2));
  TMechanicSummary summary;
  ASSERT_TRUE(summary.Load(MechanicFilePath(2)));
  EXPECT_EQ(summary.name, "Boob");
  EXPECT_EQ(summary.cash, "5000.00");
  ASSERT_NE(signIn.rows[2].summary, nullptr);
  EXPECT_EQ(signIn.rows[2].newButton.state, kButtonDisabled);
  EXPECT_FALSE(signIn.nameDialog.isOpen);
  EXPECT_EQ(CurrentMechanic, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
}

// The pointer rests on Exit; the move onto a row's New and the press come in
// the same instant, taken in by the main loop's look at its messages, and the
// next frame comes sooner than the pointer follows the cursor: New opens the
// name dialog, and nothing asks about leaving.
TEST_F(SignInTest, AQuickMoveAndClickOnNewOpensTheNameDialog) {
  signIn.SetActive(true);
  plat::ScriptMouseMove(Next(), 468 + 20, 85 + 10);
  Frame();
  Frame();
  static TSignIn* screen = nullptr;
  static bool asked = false;
  screen = &signIn;
  asked = false;
  // A question would wait for an answer that never comes.
  plat::SetPumpHook([] {
    if (EventDispatcher.defaultTarget == &screen->messageBox && !asked) {
      asked = true;
      plat::RequestQuit(0);
    }
  });
  plat::AdvanceClock(5);
  plat::ScriptMouseMove(plat::NowMs(), 86 + 10, RowTop(2) + 10);
  plat::ScriptButtonDown(plat::NowMs(), plat::MouseLeft);
  plat::Message message;
  plat::PeekMessage(message, false);
  EventDispatcher.PumpFrame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  plat::SetPumpHook(nullptr);
  EXPECT_FALSE(asked) << "the Exit question";
  EXPECT_TRUE(signIn.nameDialog.isOpen);
  EXPECT_EQ(signIn.currentRow, &signIn.rows[2]);
}

TEST_F(SignInTest, NameEntryRules) {
  signIn.currentRow = &signIn.rows[0];
  signIn.nameDialog.OpenForName();
  TNewMechanicDialog& d = signIn.nameDialog;
  for (int i = 0; i < 20; ++i) {
    d.OnKey(kScanA, 'a');
    d.OnKey(kScanA | 0x80, 'a');
  }
  EXPECT_EQ(d.name.GetLength(), 18);
  d.OnKey(plat::ScanBackspace, 8);
  EXPECT_EQ(d.name, "aaaaaaaaaaaaaaaa-");
  // A character the sign-in font lacks is refused and costs nothing.
  d.OnKey(kScanBracket, '[');
  d.OnKey(kScanBracket, 0xE9);
  EXPECT_EQ(d.name, "aaaaaaaaaaaaaaaa-");
  // Backspace on only the cursor keeps the cursor.
  d.name = "-";
  d.OnKey(plat::ScanBackspace | 0x80, 8);
  d.OnKey(plat::ScanBackspace, 8);
  EXPECT_EQ(d.name, "-");
  // Enter with nothing typed keeps the dialog open.
  d.OnKey(plat::ScanEnter, 13);
  EXPECT_TRUE(d.isOpen);
  EXPECT_FALSE(ProfileExists(0));
  d.OnKey(plat::ScanEscape, 27);
  EXPECT_FALSE(d.isOpen);
}

// Two keys that give the same character each type it, and a release is
// matched by the key, whatever character it reports; a character code of
// 0x80 or more touches no flag out of range.
TEST_F(SignInTest, HeldKeysAreTrackedByScanCode) {
  signIn.currentRow = &signIn.rows[0];
  signIn.nameDialog.OpenForName();
  TNewMechanicDialog& d = signIn.nameDialog;
  d.OnKey(kScanA, 'a');
  d.OnKey(kScanS, 'a');
  EXPECT_EQ(d.name, "aa-");
  d.OnKey(kScanA | 0x80, 'A');
  d.OnKey(kScanA, 'a');
  EXPECT_EQ(d.name, "aaa-");
  d.OnKey(kScanBracket, 0xE9);
  d.OnKey(kScanBracket | 0x80, 0xE9);
  d.OnKey(kScanS | 0x80, 0);
  d.OnKey(kScanS, 'b');
  EXPECT_EQ(d.name, "aaab-");
  d.CloseForName();
}

TEST_F(SignInTest, SpacesOnlyMakeAProfileWithAnEmptyName) {
  signIn.currentRow = &signIn.rows[5];
  signIn.nameDialog.OpenForName();
  signIn.nameDialog.OnKey(plat::ScanSpace, ' ');
  signIn.nameDialog.OnKey(plat::ScanEnter, 13);
  ASSERT_TRUE(ProfileExists(5));
  EXPECT_EQ(signIn.rows[5].summary->name, "");
}

TEST_F(SignInTest, DeletingAProfileEmptiesItsRow) {
  plat::UseRealClock();
  WriteProfile(3, "Ann");
  WriteProfile(4, "Ben");
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 11 + 10, RowTop(3) + 10);
  Answer(t + 200, true);
  Play();
  EXPECT_FALSE(ProfileExists(3));
  EXPECT_TRUE(ProfileExists(4));
  EXPECT_EQ(signIn.rows[3].summary, nullptr);
  EXPECT_EQ(signIn.rows[3].newButton.state, kButtonUp);
  EXPECT_EQ(signIn.rows[3].deleteButton.state, kButtonDisabled);
}

TEST_F(SignInTest, CancellingTheDeleteKeepsTheProfile) {
  plat::UseRealClock();
  WriteProfile(3, "Ann");
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 11 + 10, RowTop(3) + 10);
  Answer(t + 200, false);
  Play();
  EXPECT_TRUE(ProfileExists(3));
  EXPECT_NE(signIn.rows[3].summary, nullptr);
}

// The deleted profile of the current mechanic must not come back when the
// credits' way back saves the current mechanic.
TEST_F(SignInTest, DeletingTheCurrentMechanicsProfileDropsIt) {
  plat::UseRealClock();
  WriteProfile(3, "Ann");
  CurrentMechanic = new TMechanic("Ann", 3, 1234.0f, 1);
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 11 + 10, RowTop(3) + 10);
  Answer(t + 200, true);
  Play();
  EXPECT_EQ(CurrentMechanic, nullptr);
  credits.SetActive();
  credits.GoBack();
  EXPECT_FALSE(ProfileExists(3));
}

// A profile file that cannot be read is named to the player, who stays on
// the sign-in screen; the file is left exactly as it was.
TEST_F(SignInTest, AnUnreadableProfileIsReportedAndLeftAlone) {
  plat::UseRealClock();
  WriteProfile(4, "Ben");
  std::filesystem::create_directories("Data/Mechanics");
  const std::string damaged = "MEKF not a mechanic at all";
  std::ofstream("Data/Mechanics/3.mek", std::ios::binary) << damaged;
  CurrentMechanic = new TMechanic("Ben", 4, 1234.0f, 1);
  signIn.SetActive(false);
  ASSERT_NE(signIn.rows[3].summary, nullptr);
  // Chosen with a press and release over the row.
  TakeMessage(Click(Next(), 200, RowTop(3) + 10) + 300);
  const std::vector<std::string> seen = PlayWatchingQuestions();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(
      seen[0],
      "Unreadable Mechanic|The file of this mechanic cannot be read: Data\\Mechanics\\3.mek. It is left as "
      "it is on disk.");
  EXPECT_EQ(CurrentMechanic, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  EXPECT_EQ(Front(320, 20), kSignInColour);
  std::ifstream in("Data/Mechanics/3.mek", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
  // Going on from the sign-in screen writes nothing over it either.
  credits.SetActive();
  credits.GoBack();
  std::ifstream again("Data/Mechanics/3.mek", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), damaged);
}

// However long a profile's name is, it is drawn inside its own row only;
// a profile whose cash is not a number is damaged, not shown as "nan".
TEST_F(SignInTest, ARowsTextsStayInsideItsRowAndCashThatIsNoNumberIsDamaged) {
  const auto screen = [this]() {
    signIn.SetActive(false);
    std::vector<int> pixels;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(Front(x, y));
    return pixels;
  };
  WriteProfile(3, "Ann");
  const std::vector<int> shortName = screen();
  WriteProfile(3, std::string(300, 'X').c_str());
  const std::vector<int> longName = screen();
  ASSERT_TRUE(signIn.rows[3].summary && signIn.rows[3].summary->readable);
  const TRect row(0, RowTop(3) - 2, 640, RowTop(3) + 22);
  int inside = 0, outside = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = std::size_t(y * 640 + x);
      if (shortName[i] != longName[i]) (row.Contains(TPoint(x, y)) ? inside : outside)++;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);

  for (const float cash : {std::nanf(""), -std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(cash);
    TMechanic odd("Cy", 5, cash, 1);
    ASSERT_TRUE(odd.Save());
    screen();
    ASSERT_NE(signIn.rows[5].summary, nullptr);
    EXPECT_FALSE(signIn.rows[5].summary->readable);
    TMechanic loaded("", 5, 0.0f, 0);
    EXPECT_FALSE(loaded.Load());
    EXPECT_TRUE(loaded.unreadable);
  }
}

// A new mechanic the disk does not take is told in the sign-in screen's own
// box, and its row stays empty.
TEST_F(SignInTest, ANewMechanicThatCannotBeSavedIsToldAndNoRowAppears) {
  plat::UseRealClock();
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 86 + 10, RowTop(2) + 10);
  t = Key(t + 100, kScanA, 'A');
  t = Key(t, plat::ScanEnter, 13);
  TakeMessage(t + 300);
  std::vector<std::string> seen;
  {
    TFileSizeLimit full(8);
    seen = PlayWatchingQuestions();
  }
  EXPECT_EQ(seen, std::vector<std::string>{
                      "Not Saved|Your mechanic could not be saved (Data/Mechanics/2.mek: File too "
                      "large). Nothing on disk was changed."});
  EXPECT_FALSE(ProfileExists(2));
  EXPECT_TRUE(std::filesystem::is_empty("Data/Mechanics"));
  EXPECT_EQ(signIn.rows[2].summary, nullptr);
  EXPECT_FALSE(signIn.nameDialog.isOpen);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  EXPECT_EQ(Front(320, 20), kSignInColour);
}

// A profile holding what the game cannot load, here the Mustang spare parts
// every profile keeps from the first job with the Mustang's file damaged,
// is refused with what is missing named: the player stays on the sign-in
// screen, the file keeps every byte, and the other rows stay as they were.
TEST_F(SignInTest, AProfileHoldingWhatCannotBeLoadedIsRefusedWithWhatIsMissingNamed) {
  plat::UseRealClock();
  constexpr int kMustang = 1;
  constexpr int kStarter = 2;
  for (const char* sound : {"engine/false1.wav", "engine/false2.wav", "misc/carstart.wav"})
    WriteGameSound(sound);
  std::filesystem::create_directories("Data/Cars");
  WriteCarModel("Data/Cars/mustang.car", MustangSpec());
  WriteCarModel("Data/Cars/cab.car", CabSpec());
  InitAllAutoData();
  {
    TMechanic keeper("Ann", 3, 1234.0f, 1);
    auto* bank = new TPartsBank;
    bank->modelNumber = kMustang;
    bank->binParts.Add(new TPart(kMustang, kStarter, 2));
    keeper.partsBanks.Add(bank);
    ASSERT_TRUE(keeper.Save());
    keeper.Clear();
  }
  WriteProfile(4, "Ben");
  const std::string saved = ReadWholeFile("Data/Mechanics/3.mek");
  DeleteAllAutoData();
  TDataFileUnderTest("Data/Cars/mustang.car").Damage(DataFileDamages[0]);
  InitAllAutoData();

  signIn.SetActive(false);
  TakeMessage(Click(Next(), 200, RowTop(3) + 10) + 300);
  const std::vector<std::string> seen = PlayWatchingQuestions();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0],
            "Mechanic Not Loaded|This mechanic holds car model 1, which the game cannot load. Car files that "
            "cannot be read: Data\\Cars\\mustang.car. The profile is left as it is on disk.");
  EXPECT_EQ(CurrentMechanic, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  EXPECT_EQ(ReadWholeFile("Data/Mechanics/3.mek"), saved);
  ASSERT_NE(signIn.rows[4].summary, nullptr);
  EXPECT_EQ(signIn.rows[4].summary->name, "Ben");
  // Going on from the sign-in screen writes nothing over it either.
  signIn.SetActive(true);
  EXPECT_EQ(ReadWholeFile("Data/Mechanics/3.mek"), saved);
  DeleteAllAutoData();
}

// Such a profile can still be deleted; the question names it as its row does.
TEST_F(SignInTest, AnUnreadableProfileIsDeletedUnderItsRowsLabel) {
  plat::UseRealClock();
  std::filesystem::create_directories("Data/Mechanics");
  std::ofstream("Data/Mechanics/3.mek", std::ios::binary) << "MEKF not a mechanic at all";
  signIn.SetActive(true);
  Answer(Click(Next(), 11 + 10, RowTop(3) + 10) + 200, true);
  const std::vector<std::string> seen = PlayWatchingQuestions();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], "Delete Unreadable ?|Are you sure you want to delete this mechanic forever?");
  EXPECT_FALSE(ProfileExists(3));
  EXPECT_EQ(signIn.rows[3].summary, nullptr);
}

TEST_F(SignInTest, CreditsAndBackByButtonAndByEscape) {
  WriteProfile(1, "Cy");
  CurrentMechanic = new TMechanic("Cy", 1, 77.0f, 0);
  signIn.SetActive(false);
  Click(Next(), 449 + 20, 53 + 10);
  Play();
  EXPECT_EQ(EventDispatcher.defaultTarget, &credits);
  EXPECT_EQ(Front(20, 20), kCreditsColour);
  std::filesystem::remove("Data/Mechanics/1.mek");
  Click(Next(), 483 + 20, 445 + 10);
  Play();
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
  EXPECT_EQ(Front(20, 20), kSignInColour);
  // The way back saves the mechanic that is still current.
  EXPECT_TRUE(ProfileExists(1));

  credits.SetActive();
  plat::ScriptKeyDown(Next(), plat::ScanEscape, 27);
  plat::ScriptKeyUp(Next() + 100, plat::ScanEscape);
  Play();
  EXPECT_EQ(EventDispatcher.defaultTarget, &signIn);
}

TEST_F(SignInTest, ExitAsksAndSetsTheQuitFlag) {
  plat::UseRealClock();
  signIn.SetActive(true);
  std::uint32_t t = Click(Next(), 468 + 20, 85 + 10);
  Answer(t + 200, false);
  Play();
  EXPECT_FALSE(signIn.quit);
  t = Click(Next(), 468 + 20, 85 + 10);
  Answer(t + 200, true);
  Play();
  EXPECT_TRUE(signIn.quit);
  // The main loop ends on the flag.
  RunMainLoop();
}

TEST_F(SignInTest, ADeveloperMechanicEndsTheGameInsteadOfSigningIn) {
  CurrentMechanic = new TMechanic("CarDev", 666, 50000.0f, 0);
  FillScreen(kBackground);
  LoggedLines().clear();
  signIn.SetActive(true);
  EXPECT_TRUE(signIn.quit);
  EXPECT_EQ(Front(20, 20), kBackground);
  EXPECT_EQ(LoggedLines(), std::vector<std::string>{"Setting SignIn Active.."});
  EXPECT_FALSE(ProfileExists(666));
}

// Alt+F4 (and a window close) saves the current mechanic, a developer's
// too, unless a job runs; before sign-in nothing is saved.
TEST_F(SignInTest, LeavingByAltF4OrTheWindowSavesTheMechanic) {
  plat::UseRealClock();
  TJob job;
  const struct {
    int id;
    bool mechanic;
    bool jobRunning;
    bool closeWindow;
    bool saved;
  } cases[] = {{2, true, false, false, true},   {2, true, false, true, true},
               {666, true, false, false, true}, {667, true, false, true, true},
               {667, true, true, false, false}, {2, true, true, true, false},
               {2, false, false, false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.id << (c.jobRunning ? " in a job" : "")
                                    << (c.closeWindow ? " closing the window" : " by Alt+F4"));
    std::filesystem::remove_all("Data/Mechanics");
    CurrentMechanic = c.mechanic ? new TMechanic("Dee", c.id, 10.0f, 0) : nullptr;
    if (CurrentMechanic && c.jobRunning) CurrentMechanic->currentJob = &job;
    signIn.quit = false;
    // A developer mechanic plays in the workshop only: the sign-in screen
    // would end the game.
    if (c.id < 666) signIn.SetActive(false);
    if (c.closeWindow) {
      plat::RequestQuit(0);
    } else {
      plat::ScriptKeyDown(Next(), plat::ScanAlt, 0);
      plat::ScriptKeyDown(Next() + 20, plat::ScanF4, 0);
    }
    RunMainLoop();
    EXPECT_FALSE(signIn.quit);
    EXPECT_EQ(ProfileExists(c.id), c.saved);
    if (CurrentMechanic) CurrentMechanic->currentJob = nullptr;
    delete CurrentMechanic;
    CurrentMechanic = nullptr;
    plat::ResetInput();
  }
}

}  // namespace
