// Push buttons: capture while held, clicks only on a release inside, radio
// groups, and the image button's pictures on screen.

#include "Src/button.h"

#include <gtest/gtest.h>

#include <memory>

#include "Src/container.h"
#include "Src/imagebutton.h"
#include "Src/resourcer.h"
#include "Src/ui_fixture.h"
#include "Src/virtual_sound.h"
#include "Src/vsound.h"

namespace {

// Each callback adds to its own counter here. The callbacks are free functions that take only a
// TButton*, so the counts live in one global that both fixtures reset in SetUp.
struct TCounts {
  int click = 0;
  int press = 0;
  int release = 0;
  int held = 0;
};
TCounts Counts;

// These ignore which button called them, so a test with several buttons sees the sum. In the radio
// test, presses on a, b and both give Counts.press == 3.
void CountClick(TButton*) { ++Counts.click; }
void CountPress(TButton*) { ++Counts.press; }
void CountRelease(TButton*) { ++Counts.release; }
void CountHeld(TButton*) { ++Counts.held; }

// A button that counts its redraws.
class TRedrawCounter : public TButton {
 public:
  // The click callback goes to the base constructor and the other three are set afterwards. The
  // plain TButton test shows the base leaves pressCallback null.
  TRedrawCounter() : TButton(CountClick) {
    pressCallback = CountPress;
    releaseCallback = CountRelease;
    heldCallback = CountHeld;
  }
  // Counts refreshes instead of drawing, so SetState's redraw rule can be checked without a
  // screen.
  void OnRefresh() override { ++redraws; }
  int redraws = 0;
};

// A 640x480 panel holds the button at (100,100)-(140,120). The panel is both the dispatcher's
// target and its default target, so once a capture ends the target is the panel again.
class ButtonTest : public UIInputTest {
 protected:
  void SetUp() override {
    UIInputTest::SetUp();
    Counts = TCounts();
    screen.rect = TRect(0, 0, 640, 480);
    button.rect = TRect(100, 100, 140, 120);
    screen.children.Add(&button);
    EventDispatcher.SetTarget(&screen);
    EventDispatcher.defaultTarget = &screen;
  }

  // Each helper scripts one event with Next() and then runs one Frame. Effects are therefore
  // visible right after the call.
  static void MoveTo(int x, int y) {
    plat::ScriptMouseMove(Next(), x, y);
    Frame();
  }
  static void Press() {
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
  }
  static void Release() {
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }

  TPanel screen;
  TRedrawCounter button;
};

TEST_F(ButtonTest, TheConstructorMakesAnUpPlainButton) {
  TButton plain(CountClick);
  EXPECT_EQ(plain.kind, kElementButton);
  EXPECT_EQ(plain.state, kButtonUp);
  EXPECT_FALSE(plain.captured);
  EXPECT_EQ(plain.radioMask, 0);
  EXPECT_EQ(plain.clickCallback, &CountClick);
  EXPECT_EQ(plain.pressCallback, nullptr);
  EXPECT_EQ(plain.clickSound, nullptr);
}

// The held callback runs on frames while the button is captured, so two extra frames give at least
// 2. The click waits for the release, and later frames add no second click.
TEST_F(ButtonTest, AClickInsideCapturesTheMouseAndClicksOnceOnRelease) {
  MoveTo(110, 110);
  Press();
  EXPECT_EQ(button.state, kButtonDown);
  EXPECT_TRUE(button.captured);
  EXPECT_EQ(EventDispatcher.target, &button);
  EXPECT_EQ(Counts.press, 1);
  Frame();
  Frame();
  EXPECT_EQ(Counts.click, 0);
  EXPECT_GE(Counts.held, 2);
  Release();
  EXPECT_EQ(button.state, kButtonUp);
  EXPECT_FALSE(button.captured);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(Counts.release, 1);
  EXPECT_EQ(Counts.click, 1);
  Frame();
  Frame();
  EXPECT_EQ(Counts.click, 1);
}

// Down and up arrive in the same pump. The first frame handles only the press, leaving the button
// down for one frame. The release and the click come on the next frame.
TEST_F(ButtonTest, AClickBetweenTwoFramesStillClicks) {
  MoveTo(110, 110);
  // A quick click or a tap: both changes come in one pump before the frame.
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(button.state, kButtonDown);
  EXPECT_EQ(Counts.press, 1);
  EXPECT_EQ(Counts.click, 0);
  Frame();
  EXPECT_EQ(button.state, kButtonUp);
  EXPECT_FALSE(button.captured);
  EXPECT_EQ(Counts.release, 1);
  EXPECT_EQ(Counts.click, 1);
}

// Dragging off shows the up state but keeps the capture. The release outside therefore still
// reaches the button: the release callback runs and the click callback does not.
TEST_F(ButtonTest, LeavingWhileHeldShowsUpAndAReleaseOutsideIsNoClick) {
  MoveTo(110, 110);
  Press();
  MoveTo(300, 300);
  EXPECT_EQ(button.state, kButtonUp);
  EXPECT_TRUE(button.captured) << "the capture holds outside the button";
  Release();
  EXPECT_EQ(Counts.release, 1);
  EXPECT_EQ(Counts.click, 0);
  EXPECT_FALSE(button.captured);
  EXPECT_EQ(EventDispatcher.target, &screen);
}

TEST_F(ButtonTest, ComingBackBeforeTheReleaseStillClicks) {
  MoveTo(110, 110);
  Press();
  MoveTo(300, 300);
  // This hit test takes (140,120) as inside. The image button's picture, by contrast, covers only
  // up to (139,119).
  MoveTo(140, 120);  // the rect's edges count as inside
  EXPECT_EQ(button.state, kButtonDown);
  Release();
  EXPECT_EQ(Counts.click, 1);
}

// Once disabled, presses are ignored and nothing is captured. Disabling while held still ends the
// capture on release and hands the target back to the panel, but runs neither the release nor the
// click callback.
TEST_F(ButtonTest, ADisabledButtonIgnoresPressesAndOneDisabledWhileHeldEndsSilently) {
  button.SetState(kButtonDisabled);
  MoveTo(110, 110);
  Press();
  EXPECT_FALSE(button.captured);
  EXPECT_EQ(Counts.press, 0);
  // This release has nothing captured. It only brings the scripted mouse button up before the
  // second half.
  Release();

  button.SetState(kButtonUp);
  Press();
  EXPECT_TRUE(button.captured);
  button.SetState(kButtonDisabled);
  Release();
  EXPECT_FALSE(button.captured);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(button.state, kButtonDisabled);
  EXPECT_EQ(Counts.release, 0);
  EXPECT_EQ(Counts.click, 0);
}

// A redraw follows only a real change. Setting Up twice adds none, Down twice adds one, and
// Disabled adds the second.
TEST_F(ButtonTest, SetStateRedrawsOnlyOnAChange) {
  button.redraws = 0;
  button.SetState(kButtonUp);
  EXPECT_EQ(button.redraws, 0);
  button.SetState(kButtonDown);
  button.SetState(kButtonDown);
  EXPECT_EQ(button.redraws, 1);
  button.SetState(kButtonDisabled);
  EXPECT_EQ(button.redraws, 2);
}

// The masks are bits: 1 and 2 are separate groups, and 3 shares bits with both. Pressing "both"
// therefore raises b from group 1 and c from group 2, while disabled d stays as it is. Radio
// buttons run the group callback on press, never click, and never capture.
TEST_F(ButtonTest, RadioButtonsOfAGroupRaiseEachOtherAndNeverCapture) {
  TButton a;
  TButton b;
  TButton c;     // another group
  TButton d;     // the first group, disabled
  TButton both;  // both groups
  TButton* all[] = {&a, &b, &c, &d, &both};
  // The buttons are 20 wide with 40 between starts: a at 200-220, b at 240-260, c at 280-300, d at
  // 320-340, both at 360-380. So x=210 hits a, 250 hits b and 370 hits both.
  int x = 200;
  for (TButton* r : all) {
    r->rect = TRect(x, 100, x + 20, 120);
    x += 40;
    screen.children.Add(r);
  }
  a.SetRadioGroup(&screen, 1, CountPress);
  b.SetRadioGroup(&screen, 1, CountPress);
  c.SetRadioGroup(&screen, 2, CountPress);
  d.SetRadioGroup(&screen, 1, CountPress);
  both.SetRadioGroup(&screen, 3, CountPress);
  c.SetState(kButtonDown);
  d.SetState(kButtonDisabled);

  MoveTo(210, 110);
  Press();
  EXPECT_EQ(a.state, kButtonDown);
  EXPECT_FALSE(a.captured);
  EXPECT_EQ(EventDispatcher.target, &screen);
  EXPECT_EQ(Counts.press, 1);
  Release();
  EXPECT_EQ(a.state, kButtonDown) << "a radio button stays down";

  // Pressing a button that is already down neither calls back nor changes state.
  Press();  // already down: nothing
  Release();
  EXPECT_EQ(Counts.press, 1);

  MoveTo(250, 110);
  Press();
  Release();
  EXPECT_EQ(b.state, kButtonDown);
  EXPECT_EQ(a.state, kButtonUp);
  EXPECT_EQ(c.state, kButtonDown) << "another group is left alone";
  EXPECT_EQ(d.state, kButtonDisabled);

  MoveTo(370, 110);
  Press();
  Release();
  EXPECT_EQ(both.state, kButtonDown);
  EXPECT_EQ(b.state, kButtonUp);
  EXPECT_EQ(c.state, kButtonUp);
  EXPECT_EQ(d.state, kButtonDisabled);
  EXPECT_EQ(Counts.press, 3);
  EXPECT_EQ(Counts.click, 0);
}

// With no images there is no size to take, so the rect stays as set. In ImageButtonTest the same
// call after SetImages gives a 40x20 rect at the point.
TEST_F(ButtonTest, MoveToWithoutImagesLeavesTheRect) {
  TImageButton plain;
  plain.rect = TRect(1, 2, 3, 4);
  plain.MoveTo(TPoint(50, 60));
  EXPECT_EQ(plain.rect, TRect(1, 2, 3, 4));
}

// Three solid 40x20 pictures, one colour per state. This lets a single pixel show which picture is
// on screen.
class ImageButtonTest : public UIScreenTest {
 protected:
  static constexpr int kUp = Cube(0, 5, 0);
  static constexpr int kDown = Cube(0, 0, 5);
  static constexpr int kDisabled = Cube(3, 3, 3);

  // The sounds' files: runs of one value each, of lengths that tell them
  // apart when they play together.
  static constexpr std::int16_t kPressValue = 100;
  // The lengths are 40, 60 and 20 samples, and the values differ. Overlapping sounds therefore add
  // to sums that can be told apart.
  static constexpr std::int16_t kClickValue = 300;
  static constexpr std::int16_t kReleaseValue = 500;

  // The marker files are written before the base SetUp runs.
  void SetUp() override {
    TVirtualSound::WriteMarker("Data/Sound8/button/button10.wav", 40, kPressValue);
    TVirtualSound::WriteMarker("Data/Sound8/button/click.wav", 60, kClickValue);
    TVirtualSound::WriteMarker("Data/Sound8/button/release.wav", 20, kReleaseValue);
    UIScreenTest::SetUp();
    Counts = TCounts();
    up.reset(MakePicture(40, 20, [](int, int) { return kUp; }));
    down.reset(MakePicture(40, 20, [](int, int) { return kDown; }));
    disabled.reset(MakePicture(40, 20, [](int, int) { return kDisabled; }));
    // The rect comes from the pictures' size at the given point: (100,100,140,120).
    button.SetImages(up.get(), down.get(), disabled.get());
    button.MoveTo(TPoint(100, 100));
    screen.children.Add(&button);
    EventDispatcher.SetTarget(&screen);
    EventDispatcher.defaultTarget = &screen;
    // This refresh draws the up picture into both buffers before each test. That is why the first
    // checks see kUp at once.
    button.HandleEvent(TUIEvent(kEventRefresh));
  }

  // Run and Then build the expected left-channel samples. Each expected block adds up to the 200
  // samples pulled.
  static std::vector<std::int16_t> Run(std::size_t n, std::int16_t value) {
    return std::vector<std::int16_t>(n, value);
  }
  static std::vector<std::int16_t> Then(std::vector<std::int16_t> a, const std::vector<std::int16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }

  // The members are destroyed in reverse order of declaration. The button, which holds raw
  // pointers to up, down and disabled, therefore goes before those pictures.
  TVirtualSound sound;
  std::unique_ptr<TKitImage> up, down, disabled;
  TPanel screen;
  TImageButton button{CountClick};
};

TEST_F(ImageButtonTest, ShowsTheDownPictureWhileHeldAndClicksOncePerClick) {
  EXPECT_EQ(button.rect, TRect(100, 100, 140, 120));
  EXPECT_EQ(Back(120, 110), kUp);
  EXPECT_EQ(Front(139, 119), kUp);
  EXPECT_EQ(Front(140, 120), kBackground);

  for (int click = 1; click <= 2; ++click) {
    plat::ScriptMouseMove(Next(), 105, 105);
    Frame();
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
    for (int i = 0; i < 5; ++i) {
      Frame();
      EXPECT_EQ(Back(120, 110), kDown);
      EXPECT_EQ(Front(130, 115), kDown);
      EXPECT_EQ(Front(105, 105), kGlove) << "the pointer is drawn over the button";
    }
    EXPECT_EQ(Counts.click, click - 1);
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
    Frame();
    EXPECT_EQ(Counts.click, click);
    EXPECT_EQ(Back(120, 110), kUp);
    EXPECT_EQ(Front(130, 115), kUp);
  }

  button.SetState(kButtonDisabled);
  EXPECT_EQ(Back(120, 110), kDisabled);
  EXPECT_EQ(Front(130, 115), kDisabled);
}

// Load takes shared pictures through Resourcer and gives the rect the pictures' size at (0,0). It
// also loads only the press sound.
TEST_F(ImageButtonTest, LoadTakesSharedPicturesAndLoadCroppedCutsThemOut) {
  WriteCubeTga("Data/GfxDemo/Buttons/up.tga", 30, 10, [](int, int) { return kUp; });
  WriteCubeTga("Data/GfxDemo/Buttons/down.tga", 30, 10, [](int, int) { return kDown; });
  WriteCubeTga("Data/GfxDemo/Buttons/off.tga", 30, 10, [](int, int) { return kDisabled; });
  TImageButton loaded;
  loaded.Load("Buttons\\up.tga", "Buttons\\down.tga", "Buttons\\off.tga");
  ASSERT_EQ(loaded.images.GetCount(), 3u);
  EXPECT_EQ(loaded.rect, TRect(0, 0, 30, 10));
  EXPECT_EQ(loaded.images[0], Resourcer.LoadBitmap("Buttons\\up.tga", true)) << "shared";
  ASSERT_NE(loaded.pressSound, nullptr);
  const TResourceEntry* press = Resourcer.FindByObject(loaded.pressSound);
  ASSERT_NE(press, nullptr);
  EXPECT_STREQ(press->path.GetText(), "Data\\Sound8\\button\\button10.wav");
  EXPECT_EQ(press->kind, kResourceSound);
  // The press sound starts with count 1. A second button loading it raises the same entry to 2.
  EXPECT_EQ(press->count, 1);
  EXPECT_EQ(loaded.clickSound, nullptr);
  EXPECT_EQ(loaded.releaseSound, nullptr);

  // Full-screen pictures in three looks, each with a marker at the button.
  auto look = [](int colour) {
    return [colour](int x, int y) {
      return x >= 300 && x < 320 && y >= 200 && y < 210 ? colour : Cube(1, 1, 1);
    };
  };
  WriteCubeTga("Data/GfxDemo/Screen/up.tga", 640, 480, look(kUp));
  WriteCubeTga("Data/GfxDemo/Screen/down.tga", 640, 480, look(kDown));
  WriteCubeTga("Data/GfxDemo/Screen/off.tga", 640, 480, look(kDisabled));
  TImageButton cropped;
  // Each picture is cut to the 20x10 rect, and the rect becomes the button's rect. The cut colours
  // match the marker drawn there in each look.
  cropped.LoadCropped(TRect(300, 200, 320, 210), "Screen\\up.tga", "Screen\\down.tga", "Screen\\off.tga");
  ASSERT_EQ(cropped.images.GetCount(), 3u);
  EXPECT_EQ(cropped.rect, TRect(300, 200, 320, 210));
  const int expected[] = {kUp, kDown, kDisabled};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(cropped.images[i]->Width(), 20);
    EXPECT_EQ(cropped.images[i]->Height(), 10);
    EXPECT_EQ(cropped.images[i]->PixelAt(0, 0)[0], expected[i]);
    EXPECT_EQ(cropped.images[i]->PixelAt(19, 9)[0], expected[i]);
  }
  EXPECT_EQ(cropped.pressSound, loaded.pressSound) << "one shared press sound";
  EXPECT_EQ(press->count, 2);
  // The full-screen pictures were given back and go at the next detach.
  Resourcer.DetachUnused();
  int screens = 0;
  for (TResourceEntry* entry : Resourcer.entries)
    if (entry && std::string(entry->path.GetText()).find("Screen") != std::string::npos) ++screens;
  EXPECT_EQ(screens, 0);
}

}  // namespace

namespace {

// The press plays 40 samples of 100. Release and click start on the same frame: 20 samples of
// 500+300, then the click's remaining 40 of 300, then 140 of silence, making 200.
TEST_F(ImageButtonTest, EachSoundPlaysOnceAndAReleaseOutsideSoundsNoClick) {
  button.LoadPressSound();
  button.clickSound = Resourcer.LoadSound("button\\click.wav", true, true);
  button.releaseSound = Resourcer.LoadSound("button\\release.wav", true, true);
  const std::vector<std::int16_t> silence = Run(200, 0);

  plat::ScriptMouseMove(Next(), 105, 105);
  Frame();
  EXPECT_EQ(sound.PullLeft(200), silence);
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(sound.PullLeft(200), Then(Run(40, kPressValue), Run(160, 0)));
  Frame();
  EXPECT_EQ(sound.PullLeft(200), silence) << "holding the button plays nothing";
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  // Release and click start together: their sum while both play.
  EXPECT_EQ(sound.PullLeft(200),
            Then(Then(Run(20, kReleaseValue + kClickValue), Run(40, kClickValue)), Run(140, 0)));
  Frame();
  EXPECT_EQ(sound.PullLeft(200), silence) << "one click, one sound";
  EXPECT_EQ(Counts.click, 1);

  // Pressed, dragged off and let go outside: press and release, no click.
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(sound.PullLeft(200), Then(Run(40, kPressValue), Run(160, 0)));
  // Dragging off plays nothing. The release outside plays only the release sound, 20 samples, and
  // the click count stays 1.
  plat::ScriptMouseMove(Next(), 300, 300);
  Frame();
  EXPECT_EQ(sound.PullLeft(200), silence);
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(sound.PullLeft(200), Then(Run(20, kReleaseValue), Run(180, 0)));
  EXPECT_EQ(Counts.click, 1);
}

// A disabled button never starts its press or click sound. Nothing is playing, and the mix is 100
// zero samples.
TEST_F(ImageButtonTest, ADisabledButtonSoundsNothing) {
  button.LoadPressSound();
  button.clickSound = Resourcer.LoadSound("button\\click.wav", true, true);
  button.SetState(kButtonDisabled);
  plat::ScriptMouseMove(Next(), 105, 105);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_EQ(sound.PlayingCount(), 0u);
  EXPECT_EQ(sound.PullLeft(100), Run(100, 0));
}

}  // namespace
