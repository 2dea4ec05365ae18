// The sample workshop pictures' view selector as a new player sees it, on
// both sample cars: the button of the view shown glows with its lamp on, the
// others stay dim with their lamps dark, and choosing a view changes nothing
// on the screen but the two buttons and what shows the region (the car view,
// the tool column and the parts bin).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Src/WorkShop/samplecar_fixture.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/palettewindow.h"
#include "platform/messagequeue.h"

namespace {

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

using RgbScreen = std::vector<Rgb>;

class SampleViewsTest : public SampleCarTest {
 protected:
  // The workshop again, on the pictures of the build's sample data.
  void SetUp() override {
    SampleCarTest::SetUp();
    if (HasFatalFailure()) return;
    for (const char* name : {"WorkShop.tga", "WorkShopUP.tga", "WorkShopDN.tga"})
      std::filesystem::copy(std::string(SAMPLE_DATA_FOLDER) + "/GfxDemo/" + name,
                            std::string("Data/GfxDemo/") + name,
                            std::filesystem::copy_options::overwrite_existing);
    delete WorkShop;
    Resourcer.DetachUnused();
    WorkShop = new TWorkShop;
    WorkShop->Load();
  }

  // The front buffer in the colours of the shared palette.
  RgbScreen Shown() const {
    const std::uint8_t* palette = GetSharedPalette();
    RgbScreen screen;
    screen.reserve(640 * 480);
    TKitImage* front = device->Lock(kFrontBuffer);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        const int i = front->Row(y)[x];
        screen.push_back({palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]});
      }
    device->Unlock();
    return screen;
  }

  // A view's button pressed as a player presses it, the pointer then moved
  // to the same spot of the top band for every picture. The camera stops
  // within a hair of its targets, wherever it eased from; the picture is
  // drawn from the targets themselves so that one view always looks alike.
  RgbScreen Choose(int view) {
    const TRect& r = WorkShop->viewSelect.buttons[view].rect;
    Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    EXPECT_EQ(WorkShop->currentRegion, view);
    plat::ScriptMouseMove(Next(), 200, 10);
    SettleCamera();
    DrawArrived();
    return Shown();
  }

  // The same with a quick hand: the pointer rests on another view's button,
  // then the move onto this one and the press come in the same instant. The
  // main loop's look at its messages takes them in, and the frame that
  // follows comes sooner than the pointer follows the cursor.
  RgbScreen ChooseQuickly(int view, int restingOn) {
    const TRect& from = WorkShop->viewSelect.buttons[restingOn].rect;
    plat::ScriptMouseMove(Next(), (from.left + from.right) / 2, (from.top + from.bottom) / 2);
    Frame();
    Frame();
    const TRect& r = WorkShop->viewSelect.buttons[view].rect;
    plat::AdvanceClock(5);
    plat::ScriptMouseMove(plat::NowMs(), (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    plat::ScriptButtonDown(plat::NowMs(), plat::MouseLeft);
    plat::Message message;
    plat::PeekMessage(message, false);
    EventDispatcher.PumpFrame();
    EXPECT_EQ(WorkShop->currentRegion, view) << "at the press";
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
    EXPECT_EQ(WorkShop->currentRegion, view);
    plat::ScriptMouseMove(Next(), 200, 10);
    SettleCamera();
    DrawArrived();
    return Shown();
  }
};

struct Look {
  float brightness = 0;  // mean of (r + g + b) / 3
  int lit = 0;           // amber pixels of a lit face
  int lamp = 0;          // pixels of a lamp that is on
};

Look LookOf(const RgbScreen& screen, const TRect& r) {
  Look look;
  int count = 0;
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) {
      const Rgb& c = screen[static_cast<std::size_t>(y * 640 + x)];
      look.brightness += (c.r + c.g + c.b) / 3.0f;
      look.lit += c.r >= 200 && c.r - c.b >= 90;
      look.lamp += c.g >= 170 && c.r <= 120 && c.b <= 120;
      ++count;
    }
  look.brightness /= static_cast<float>(count);
  return look;
}

bool Inside(const TRect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

TEST_F(SampleViewsTest, TheChosenViewGlowsAndChoosingOneChangesOnlyItsButtonsAndTheRegionsViews) {
  // What shows the region, and may change with it: the car view in its
  // frame, the tool column and the parts bin with its squares.
  const TRect regionShown[] = {TRect(2, 82, 388, 345), TRect(385, 81, 508, 361), TRect(0, 362, 516, 480)};
  for (int modelId : {1, 2}) {
    SCOPED_TRACE(modelId);
    EnterRegion(modelId, 0);
    RgbScreen before = Choose(3);
    for (int view : {0, 1, 2, 3}) {
      SCOPED_TRACE(view);
      const int previous = view == 0 ? 3 : view - 1;
      const RgbScreen shown = Choose(view);
      const TRect& chosen = WorkShop->viewSelect.buttons[view].rect;
      const Look on = LookOf(shown, chosen);
      EXPECT_GT(on.lit, (chosen.right - chosen.left) * (chosen.bottom - chosen.top) / 2);
      EXPECT_GE(on.lamp, 12);
      for (int other = 0; other < WorkShopViewCount; ++other) {
        if (other == view) continue;
        const TRect& r = WorkShop->viewSelect.buttons[other].rect;
        const Look off = LookOf(shown, r);
        EXPECT_GE(on.brightness, off.brightness + 50.0f) << "view " << other;
        EXPECT_EQ(off.lit, 0) << "view " << other;
        EXPECT_EQ(off.lamp, 0) << "view " << other;
      }
      int elsewhere = 0;
      for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
          const std::size_t i = static_cast<std::size_t>(y * 640 + x);
          if (shown[i] == before[i] || Inside(chosen, x, y) ||
              Inside(WorkShop->viewSelect.buttons[previous].rect, x, y))
            continue;
          bool region = false;
          for (const TRect& r : regionShown) region |= Inside(r, x, y);
          elsewhere += !region;
        }
      EXPECT_EQ(elsewhere, 0);
      before = shown;
    }
  }
}

}  // namespace

namespace {

// Quick move-and-clicks onto BODY from ENGINE, where the pointer rested,
// and onto ENGINE from CHASSIS: each chooses the view it lands on, and the
// screen is the one a slow click gives.
TEST_F(SampleViewsTest, AQuickMoveAndClickChoosesTheViewItLandsOn) {
  const struct {
    int view;
    int restingOn;
  } cases[] = {{2, 1}, {1, 3}};
  for (int modelId : {1, 2}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(testing::Message() << "model " << modelId << ", view " << c.view);
      EnterRegion(modelId, c.restingOn);
      const RgbScreen slow = Choose(c.view);
      Choose(c.restingOn);
      const RgbScreen quick = ChooseQuickly(c.view, c.restingOn);
      int differing = 0;
      for (std::size_t i = 0; i < quick.size(); ++i) differing += !(quick[i] == slow[i]);
      EXPECT_EQ(differing, 0);
    }
  }
}

}  // namespace
