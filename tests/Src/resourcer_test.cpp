// The resource manager: data paths, shared bitmaps and sounds with their
// reference counts, private sounds, freeing what nobody holds, the
// conversion of loaded pictures to the display pixel format, and the
// jukebox's sounds.

#include "Src/resourcer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/jukebox.h"
#include "Src/palettewindow.h"
#include "Src/screen_fixture.h"
#include "Src/sound_fixture.h"
#include "Src/vsound.h"
#include "common/temp_folder.h"

namespace {

using Lines = std::vector<std::string>;

// A 24-bit BMP of one colour under Data/GfxDemo.
void WriteColourBmp(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  TKitImage picture(6, 4, plat::kPixelBgr24);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) {
      std::uint8_t* p = picture.PixelAt(x, y);
      p[0] = b;
      p[1] = g;
      p[2] = r;
    }
  ASSERT_TRUE(picture.SaveBmp("Data/GfxDemo/" + name));
}

int CountOf(const TKitImage* picture) {
  const TResourceEntry* entry = Resourcer.FindByObject(picture);
  return entry ? entry->count : -1;
}

TEST(ResourcePaths, JoinTheDataFolderAndKeepLongNamesWhole) {
  // Paths are joined with backslash separators, so every expected path below uses "\\" even though
  // the files are written with "/".
  EXPECT_STREQ(DataFolder.GetText(), "Data\\");
  EXPECT_STREQ(TResourcer::GfxPath("Pointers\\Glove.tga"), "Data\\GfxDemo\\Pointers\\Glove.tga");
  EXPECT_STREQ(TResourcer::SoundPath("misc\\zoom1.wav"), "Data\\Sound8\\misc\\zoom1.wav");
  // The name is 300 x's plus ".tga", 304 characters in all, and both joined paths must keep every
  // one of them.
  const std::string longName = std::string(300, 'x') + ".tga";
  EXPECT_EQ(std::string(TResourcer::GfxPath(longName.c_str())), "Data\\GfxDemo\\" + longName);
  EXPECT_EQ(std::string(TResourcer::SoundPath(longName.c_str())), "Data\\Sound8\\" + longName);
}

using ResourcerTest = SoftwareScreenTest;

TEST_F(ResourcerTest, APictureLoadedTwiceIsSharedUntilBothReferencesAreBack) {
  WriteColourBmp("Panel.bmp", 255, 0, 0);
  TKitImage* first = Resourcer.LoadBitmap("Panel.bmp", true);
  TKitImage* second = Resourcer.LoadBitmap("Panel.bmp", true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // Two loads of one path give one entry whose count is 2, not two entries.
  EXPECT_EQ(CountOf(first), 2);
  // The 24-bit BMP comes back in the screen's kPixelShared11 format, so the red file pixel becomes
  // the single value kRed.
  EXPECT_EQ(first->PixelType(), plat::kPixelShared11);
  EXPECT_EQ(*first->PixelAt(5, 3), kRed);
  // Only one "Loading Resource" line appears: the second load is served from the entry without
  // reading the file again.
  EXPECT_EQ(LoggedLines(), Lines{"Loading Resource: Data\\GfxDemo\\Panel.bmp"});

  // One reference back: the picture stays.
  EXPECT_TRUE(Resourcer.Unref(first));
  // DetachUnused frees only entries whose count has reached 0, so at count 1 the entry stays.
  Resourcer.DetachUnused();
  EXPECT_EQ(Resourcer.FindByObject(first)->count, 1);
  EXPECT_EQ(Resourcer.entries.GetCount(), 1u);

  // Both back: freed.
  EXPECT_TRUE(Resourcer.Unref(first));
  Resourcer.DetachUnused();
  EXPECT_EQ(Resourcer.entries.GetCount(), 0u);
  EXPECT_EQ(LoggedLines().back(), "Detaching Resource: Data\\GfxDemo\\Panel.bmp");
}

TEST_F(ResourcerTest, PathsThatDifferInLetterCaseNameOneEntry) {
  WriteColourBmp("Panel.bmp", 0, 0, 255);
  TKitImage* picture = Resourcer.LoadBitmap("Panel.bmp", true);
  EXPECT_EQ(Resourcer.LoadBitmap("PANEL.bmp", true), picture);
  // Letter case is folded when paths are compared, so a full path in lower case with false still
  // finds the Panel.bmp entry.
  EXPECT_EQ(Resourcer.LoadBitmap("data\\gfxdemo\\panel.BMP", false), picture);
  EXPECT_EQ(CountOf(picture), 3);
  EXPECT_EQ(*picture->PixelAt(0, 0), kBlue);
  EXPECT_TRUE(Resourcer.UnrefByPath("DATA\\GFXDEMO\\PANEL.BMP"));
  EXPECT_EQ(CountOf(picture), 2);
  EXPECT_FALSE(Resourcer.UnrefByPath("Data\\GfxDemo\\Other.bmp"));
}

TEST_F(ResourcerTest, ObjectsNoEntryHoldsAreNotCounted) {
  WriteColourBmp("Panel.bmp", 255, 0, 0);
  TKitImage* picture = Resourcer.LoadBitmap("Panel.bmp", true);
  TKitImage stranger(2, 2, plat::kPixelShared11);
  // Neither null nor an object that no entry holds counts as a reference, so both Unref calls fail
  // and the real entry keeps its count of 1.
  EXPECT_FALSE(Resourcer.Unref(nullptr));
  EXPECT_FALSE(Resourcer.Unref(&stranger));
  EXPECT_EQ(Resourcer.FindByObject(&stranger), nullptr);
  EXPECT_EQ(Resourcer.FindByObject(nullptr), nullptr);
  EXPECT_EQ(CountOf(picture), 1);
}

TEST_F(ResourcerTest, AnEntryOfAnotherKindIsNotHandedOutAsABitmap) {
  WriteColourBmp("Panel.bmp", 255, 0, 0);
  TKitImage* picture = Resourcer.LoadBitmap("Panel.bmp", true);
  TResourceEntry* entry = Resourcer.FindByObject(picture);
  // Relabelling the entry as a sound makes the lookup skip it by kind, so the next load reads the
  // file into a second entry with the same path.
  entry->kind = kResourceSound;
  TKitImage* again = Resourcer.LoadBitmap("Panel.bmp", true);
  EXPECT_NE(again, picture);
  EXPECT_EQ(Resourcer.entries.GetCount(), 2u);
  // Back to what it holds, so that it is freed as a bitmap.
  entry->kind = kResourceBitmap;
}

TEST_F(ResourcerTest, DetachingFreesUnheldEntriesAndClosesTheGaps) {
  for (const char* name : {"A.bmp", "B.bmp", "C.bmp", "D.bmp"}) WriteColourBmp(name, 255, 255, 0);
  TKitImage* a = Resourcer.LoadBitmap("A.bmp", true);
  TKitImage* b = Resourcer.LoadBitmap("B.bmp", true);
  TKitImage* c = Resourcer.LoadBitmap("C.bmp", true);
  Resourcer.Unref(b);
  LoggedLines().clear();
  // Only B, at count 0, is freed; A and C are still held.
  Resourcer.DetachUnused();
  EXPECT_EQ(LoggedLines(), Lines{"Detaching Resource: Data\\GfxDemo\\B.bmp"});
  ASSERT_EQ(Resourcer.entries.GetCount(), 2u);
  // The list closes up after B goes: C moves from slot 2 to slot 1, so a slot index is not stable
  // across DetachUnused.
  EXPECT_EQ(Resourcer.entries[0]->object, a);
  EXPECT_EQ(Resourcer.entries[1]->object, c);
  TKitImage* d = Resourcer.LoadBitmap("D.bmp", true);
  // A new load is appended after the surviving entries, here at slot 2.
  EXPECT_EQ(Resourcer.entries[2]->object, d);

  // Shut-down frees everything, held or not, in list order.
  LoggedLines().clear();
  // UnrefAll logs nothing; the three detach lines come from DetachUnused, in list order A, C, D.
  Resourcer.UnrefAll();
  Resourcer.DetachUnused();
  EXPECT_EQ(LoggedLines(),
            (Lines{"Detaching Resource: Data\\GfxDemo\\A.bmp", "Detaching Resource: Data\\GfxDemo\\C.bmp",
                   "Detaching Resource: Data\\GfxDemo\\D.bmp"}));
  EXPECT_EQ(Resourcer.entries.GetCount(), 0u);
}

TEST_F(ResourcerTest, TheSoundListNamesOnlySoundEntries) {
  WriteColourBmp("Panel.bmp", 255, 0, 0);
  TKitImage* picture = Resourcer.LoadBitmap("Panel.bmp", true);
  LoggedLines().clear();
  Resourcer.LogSounds();
  // With no sound entries only the header line is logged.
  EXPECT_EQ(LoggedLines(), Lines{"Loaded Sounds:"});
  TResourceEntry* entry = Resourcer.FindByObject(picture);
  // Relabelled as a sound, the picture's path is listed under the header with one leading space.
  entry->kind = kResourceSound;
  LoggedLines().clear();
  Resourcer.LogSounds();
  EXPECT_EQ(LoggedLines(), (Lines{"Loaded Sounds:", " Data\\GfxDemo\\Panel.bmp"}));
  entry->kind = kResourceBitmap;
}

// An 8-bit picture whose palette holds the game palette reversed in its
// first 43 entries (entry 255 - k = game entry k) and white everywhere
// else, so that the fast path and the kit's colour matching differ.
TKitImage ReversedPalettePicture(const std::uint8_t* game) {
  TKitImage picture(4, 2, plat::kPixelPalette8);
  std::uint8_t* own = picture.Palette();
  // 768 bytes is 256 entries of three bytes, all set to white before the first 43 game colours are
  // copied in reversed.
  std::memset(own, 255, 768);
  for (int k = 0; k < 43; ++k) std::memcpy(own + (255 - k) * 3, game + k * 3, 3);
  // The first four pixels use reversed entries whose colours are game colours kBlue, kBlack, 30
  // and 100; the last four use entries 0 to 3, which are white.
  const std::uint8_t pixels[8] = {255 - kBlue, 255 - kBlack, 255 - 30, 255 - 100, 0, 1, 2, 3};
  std::memcpy(picture.Pixels(), pixels, 8);
  return picture;
}

TEST_F(ResourcerTest, ReversedPaletteTgaPicturesAreInvertedIntoDisplayPixels) {
  const TKitImage picture = ReversedPalettePicture(GetSharedPalette());
  WriteTga("Data/GfxDemo/Reversed.tga", picture);
  TKitImage* loaded = Resourcer.LoadBitmap("Reversed.tga", true);
  EXPECT_EQ(loaded->PixelType(), plat::kPixelShared11);
  // On the fast path each index i becomes 255 - i without looking at the colours, so even the
  // white entries 0, 1, 2, 3 become 255, 254, 253, 252.
  const std::uint8_t inverted[8] = {kBlue, kBlack, 30, 100, 255, 254, 253, 252};
  EXPECT_EQ(std::memcmp(loaded->Pixels(), inverted, 8), 0);

  // The same picture as a BMP, or as a TGA whose 43rd entry differs, is
  // matched colour by colour: a white palette entry becomes white.
  ASSERT_TRUE(picture.SaveBmp("Data/GfxDemo/Reversed.bmp"));
  TKitImage changed = picture;
  // Flipping one green bit of entry 213 (game entry 42) breaks the exact reversal, so this TGA is
  // matched colour by colour like the BMP.
  changed.Palette()[(255 - 42) * 3 + 1] ^= 1;
  WriteTga("Data/GfxDemo/Changed.tga", changed);
  for (const char* name : {"Reversed.bmp", "Changed.tga"}) {
    const TKitImage* matched = Resourcer.LoadBitmap(name, true);
    EXPECT_EQ(matched->PixelType(), plat::kPixelShared11) << name;
    EXPECT_EQ(*matched->PixelAt(0, 0), kBlue) << name;
    // Pixel (3,0) is index 155, whose entry is white because 100 is beyond the 43 copied colours,
    // so matching gives kWhite where the fast path gave 100.
    EXPECT_EQ(*matched->PixelAt(3, 0), kWhite) << name;
  }
}

TEST(ResourcerDirect3D, PicturesBecome16BitWhenTheDisplayIs16Bit) {
  TGameFolder folder;
  CreateDebugger(CaptureLog);
  CreateVideoSystem();
  // A 565 display format with SoftwareMode off makes loaded pictures 16-bit instead of
  // kPixelShared11.
  VideoSystem->pixelFormat = plat::kPixelRgb565;
  SoftwareMode = false;
  WriteColourBmp("Panel.bmp", 255, 0, 0);
  const TKitImage* picture = Resourcer.LoadBitmap("Panel.bmp", true);
  ASSERT_EQ(picture->PixelType(), plat::kPixelRgb565);
  // Red 255 becomes 31 << 11 = 0xF800, stored low byte first: 0x00 then 0xF8.
  EXPECT_EQ(picture->PixelAt(0, 0)[0], 0x00);
  EXPECT_EQ(picture->PixelAt(0, 0)[1], 0xF8);
  // The teardown runs in reverse order of the setup: resources first, then the video system, then
  // the debugger.
  Resourcer.UnrefAll();
  Resourcer.DetachUnused();
  DestroyVideoSystem();
  DestroyDebugger();
}

TEST(ResourcerDeathTest, APictureThatCannotBeLoadedIsFatal) {
  // The "threadsafe" style runs the death statement in a fresh run of the test binary, so the
  // setup inside the braces happens there.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TGameFolder folder;
  // The regex's unescaped dots in the path match any character, so they cover the backslash
  // separators; the process must exit with code 4.
  EXPECT_EXIT(
      {
        CreateDebugger(CaptureLog);
        CreateVideoSystem();
        VideoSystem->pixelFormat = plat::kPixelRgb565;
        Resourcer.LoadBitmap("Missing.bmp", true);
      },
      ::testing::ExitedWithCode(4),
      "resourcer:121\\) Error loading bitmap resource\\. Data.GfxDemo.Missing\\.bmp");
}

// Sounds under Data/Sound8 of a working folder, on the virtual output.
class ResourcerSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    // Each sound is a flat wave of four samples, 1000 for beep and 2000 for boop, so playback can
    // be told apart by value.
    WriteSound("misc/beep.wav", 1000);
    WriteSound("misc/boop.wav", 2000);
    // The first sound opens the device and logs it.
    TVSound opener;
    // The opener's device line is cleared so that each test sees only its own log lines.
    LogLines().clear();
  }
  void TearDown() override {
    // Every shared sound is freed here, before the base fixture's own teardown.
    Resourcer.UnrefAll();
    Resourcer.DetachUnused();
    SoundTest::TearDown();
  }

  void WriteSound(const std::string& name, std::int16_t value) {
    std::filesystem::create_directories(
        std::filesystem::path(folder / ("Data/Sound8/" + name)).parent_path());
    WriteWholeFile(folder / ("Data/Sound8/" + name), wavetest::AsString(FlatWave(4, value)));
  }
  // This takes void* so it serves both sounds and pictures, and within this fixture it hides the
  // namespace CountOf.
  static int CountOf(const void* object) {
    const TResourceEntry* entry = Resourcer.FindByObject(object);
    return entry ? entry->count : -1;
  }

  WorkingFolder folder;
};

TEST_F(ResourcerSoundTest, ASharedSoundIsOneObjectFoundByItsPathInAnyLetterCase) {
  struct Case {
    const char* name;
    bool inSoundFolder;
  };
  // The arguments are the name, whether to join it onto Data\\Sound8, and whether the sound is
  // shared.
  TVSound* first = Resourcer.LoadSound("misc\\beep.wav", true, true);
  ASSERT_NE(first, nullptr);
  const Case cases[] = {
      {"misc\\beep.wav", true},
      {"MISC\\Beep.WAV", true},
      {"Data\\Sound8\\misc\\beep.wav", false},
  };
  // The count starts at 1 from the first load, and each case adds one, so the checks expect 2, 3
  // and 4.
  int expected = 1;
  for (const Case& c : cases) {
    EXPECT_EQ(Resourcer.LoadSound(c.name, c.inSoundFolder, true), first) << c.name;
    EXPECT_EQ(CountOf(first), ++expected) << c.name;
  }
  ASSERT_EQ(Resourcer.entries.GetCount(), 1u);
  EXPECT_EQ(Resourcer.entries[0]->kind, kResourceSound);
  // The entry keeps the joined path of the first load, not the spelling of any later one.
  EXPECT_STREQ(Resourcer.entries[0]->path.GetText(), "Data\\Sound8\\misc\\beep.wav");
  EXPECT_EQ(LogLines(), Lines{"Loading Resource: Data\\Sound8\\misc\\beep.wav"}) << "loaded once";

  // It is a loaded sound: it plays.
  first->Play();
  // The four samples of 1000 are followed by silence once the sound ends.
  EXPECT_EQ(PullLeft(6), (Samples{1000, 1000, 1000, 1000, 0, 0}));
}

TEST_F(ResourcerSoundTest, ASharedSoundStaysUntilEveryReferenceIsBackAndDetachFreesIt) {
  TVSound* sound = Resourcer.LoadSound("misc\\beep.wav", true, true);
  Resourcer.LoadSound("misc\\beep.wav", true, true);
  TVSound* other = Resourcer.LoadSound("misc\\boop.wav", true, true);
  EXPECT_TRUE(Resourcer.Unref(sound));
  Resourcer.DetachUnused();
  EXPECT_EQ(CountOf(sound), 1) << "one reference is still out";

  EXPECT_TRUE(Resourcer.Unref(sound));
  LogLines().clear();
  Resourcer.DetachUnused();
  EXPECT_EQ(LogLines(), Lines{"Detaching Resource: Data\\Sound8\\misc\\beep.wav"});
  ASSERT_EQ(Resourcer.entries.GetCount(), 1u);
  EXPECT_EQ(Resourcer.entries[0]->object, other);
  // Loaded again, it is a new entry in the first free slot.
  Resourcer.LoadSound("misc\\beep.wav", true, true);
  ASSERT_EQ(Resourcer.entries.GetCount(), 2u);
  EXPECT_STREQ(Resourcer.entries[1]->path.GetText(), "Data\\Sound8\\misc\\beep.wav");

  LogLines().clear();
  Resourcer.LogSounds();
  EXPECT_EQ(LogLines(),
            (Lines{"Loaded Sounds:", " Data\\Sound8\\misc\\boop.wav", " Data\\Sound8\\misc\\beep.wav"}));
}

TEST_F(ResourcerSoundTest, APrivateSoundIsNeverAnEntryAndBelongsToTheCaller) {
  TVSound* shared = Resourcer.LoadSound("misc\\beep.wav", true, true);
  // Passing false gives a private sound that the unique_ptr owns; the resource manager keeps no
  // entry for it.
  std::unique_ptr<TVSound> mine(Resourcer.LoadSound("misc\\beep.wav", true, false));
  std::unique_ptr<TVSound> again(Resourcer.LoadSound("misc\\beep.wav", true, false));
  ASSERT_NE(mine, nullptr);
  EXPECT_NE(mine.get(), shared) << "a private load never hands out the shared sound";
  EXPECT_NE(mine.get(), again.get());
  EXPECT_EQ(Resourcer.entries.GetCount(), 1u);
  EXPECT_EQ(CountOf(shared), 1);
  EXPECT_EQ(Resourcer.FindByObject(mine.get()), nullptr);
  EXPECT_FALSE(Resourcer.Unref(mine.get()));
  // Each private load reads the file again, so together with the shared load there are three load
  // lines.
  EXPECT_EQ(LogLines(), Lines(3, "Loading Resource: Data\\Sound8\\misc\\beep.wav"));

  // Shut-down frees the shared one only; the private ones still play.
  Resourcer.UnrefAll();
  Resourcer.DetachUnused();
  EXPECT_EQ(Resourcer.entries.GetCount(), 0u);
  // UnrefAll and DetachUnused did not touch the private sound, so it still plays its four samples.
  mine->Play();
  EXPECT_EQ(PullLeft(4), Samples(4, 1000));
}

TEST_F(ResourcerSoundTest, AnEntryOfAnotherKindIsNotHandedOutAsASound) {
  auto* picture = new TKitImage(2, 2, plat::kPixelShared11);
  auto* entry = new TResourceEntry("Data\\Sound8\\misc\\beep.wav", picture);
  // Count 1 makes the planted entry look held, so it survives any detach; the loader must skip it
  // by kind and add its own entry.
  entry->count = 1;
  Resourcer.entries.Add(entry);
  TVSound* sound = Resourcer.LoadSound("misc\\beep.wav", true, true);
  EXPECT_NE(static_cast<void*>(sound), static_cast<void*>(picture));
  ASSERT_EQ(Resourcer.entries.GetCount(), 2u);
  EXPECT_EQ(Resourcer.entries[1]->kind, kResourceSound);
}

TEST_F(ResourcerSoundTest, WithSoundOffSharedSoundsAreStillCountedAndSilent) {
  // With sound off a missing file is not fatal, unlike the death test below, where SoundQuality is
  // 2.
  SoundQuality = 0;
  TVSound* sound = Resourcer.LoadSound("misc\\missing.wav", true, true);
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(Resourcer.LoadSound("misc\\missing.wav", true, true), sound);
  EXPECT_EQ(CountOf(sound), 2);
  // Play on a silent sound still returns 1, yet nothing plays.
  EXPECT_EQ(sound->Play(), 1);
  EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(ResourcerSoundTest, TheJukeBoxTakesItsSoundsFromTheResourceManager) {
  std::filesystem::create_directories(folder / "Data/Sound8/music");
  for (const char* name : {"loop1.wav", "loop2.wav", "loop4.wav", "victory2.wav", "victory3.wav"})
    WriteSound(std::string("music/") + name, 3000);
  {
    TJukeBox box(Resourcer);
    box.LoadMusic();
    // Of the five files only the two victory sounds become jingles, and each is a shared entry
    // with count 1.
    ASSERT_EQ(box.jingles.GetCount(), 2u);
    EXPECT_EQ(CountOf(box.jingles[0]), 1);
    EXPECT_STREQ(Resourcer.FindByObject(box.jingles[1])->path.GetText(), "Data\\Sound8\\music\\victory3.wav");
    box.PlayTrack(1);
    ASSERT_NE(box.tracks[1]->sound, nullptr);
    EXPECT_EQ(Resourcer.FindByObject(box.tracks[1]->sound), nullptr) << "a track's sound is its own";
    // The track's private sound adds no entry, so the list still holds only the two jingles.
    EXPECT_EQ(Resourcer.entries.GetCount(), 2u);
  }
  // The jukebox gave its jingles back: nobody holds them now.
  EXPECT_EQ(CountOf(Resourcer.entries[0]->object), 0);
  EXPECT_EQ(CountOf(Resourcer.entries[1]->object), 0);
  Resourcer.DetachUnused();
  EXPECT_EQ(Resourcer.entries.GetCount(), 0u);
}

TEST(ResourcerSoundDeathTest, ASoundThatCannotBeLoadedIsFatal) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  WorkingFolder folder;
  // A sound missing with SoundQuality 2 on the virtual output ends the process with code 4, logged
  // from vsound rather than from resourcer.
  EXPECT_EXIT(
      {
        SoundQuality = 2;
        plat::UseVirtualAudioOutput(true);
        CreateDebugger(CaptureLog);
        Resourcer.LoadSound("misc\\none.wav", true, true);
      },
      ::testing::ExitedWithCode(4), "vsound:60\\) Couldn't load sound: Data.Sound8.misc.none\\.wav");
}

}  // namespace
