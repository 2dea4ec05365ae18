// The pointer in the workshop as the player sees it on screen: the tool's
// picture over the car view as soon as the view takes the pointer, without
// another move of the mouse, and the glove wherever it does not: over every
// dialog, and while something else holds the input.

#include <gtest/gtest.h>

#include <vector>

#include "Src/Job/jobengine.h"
#include "Src/WorkShop/ratchet_fixture.h"
#include "Src/messagebox.h"
#include "platform/scriptedinput.h"

namespace {

class WorkShopPointerTest : public RatchetTest {
 protected:
  // Every pointer picture covers the pixel one down and right of its point:
  // the glove with its red square, the tools with their ink.
  int Shown() const {
    const TPoint at = EventDispatcher.pointer.position;
    return Front(at.x + 1, at.y + 1);
  }
  // A few frames with the mouse at rest.
  void Rest() {
    for (int i = 0; i < 3; ++i) Frame();
  }
  // The pointer at rest over a spot of the car view with nothing under it,
  // showing the tool.
  void RestOverBareSpot() {
    const TPoint bare = EmptyPoint();
    ASSERT_GE(bare.x, 0);
    MoveTo(bare);
    Rest();
    ASSERT_EQ(Shown(), WrenchInk);
  }
};

// The car view switches the pointer to its tool in the frame after the
// pointer's own update: moving onto a bare spot of the view (nothing to
// redraw there) must still show the tool at once.
TEST_F(WorkShopPointerTest, TheToolShowsAsSoonAsThePointerEntersTheCarView) {
  const struct {
    const char* what;
    int region;
    TPoint toolButton;  // (0, 0): the tool the region gives
    int ink;
  } cases[] = {
      {"air ratchet, whole car", 0, TPoint(0, 0), WrenchInk},
      {"air ratchet, engine bay", 1, TPoint(0, 0), WrenchInk},
      {"spray can chosen with its button", 2, TPoint(445, 197), SprayInk},
      {"air ratchet chosen again with its button", 2, TPoint(445, 129), WrenchInk},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EnterRegion(c.region);
    if (c.toolButton.x > 0) ClickAt(c.toolButton);
    MoveTo(TPoint(450, 420));
    Rest();
    EXPECT_EQ(Shown(), kGlove) << "outside the car view";
    const TPoint bare = EmptyPoint();
    ASSERT_GE(bare.x, 0);
    MoveTo(bare);
    Rest();
    EXPECT_EQ(Shown(), c.ink) << "resting over the car view";
    MoveTo(TPoint(450, 420));
    Rest();
    EXPECT_EQ(Shown(), kGlove) << "back outside";
  }
}

// A job starts, or the player comes back, with the mouse resting over the
// car view: the screen's activation brings the glove back, and the view
// takes the pointer again without a move.
TEST_F(WorkShopPointerTest, AfterActivationTheRestingPointerShowsTheToolAgain) {
  EnterRegion(0);
  ASSERT_NO_FATAL_FAILURE(RestOverBareSpot());
  WorkShop->SetActive();
  SettleCamera();
  Rest();
  EXPECT_EQ(Shown(), WrenchInk);
}

TEST_F(WorkShopPointerTest, AMessageOpenedOverTheCarViewShowsTheGlove) {
  EnterRegion(0);
  TMessageBox box;
  box.Load();
  box.title = "Assembly Error!";
  box.SetButtons();
  // Over the car view, where the box will open (it sits at (200, 135)).
  MoveTo(TPoint(260, 200));
  Rest();
  ASSERT_TRUE(box.rect.Contains(EventDispatcher.pointer.position));
  ASSERT_TRUE(WorkShop->carView.rect.Contains(EventDispatcher.pointer.position));
  ASSERT_EQ(Shown(), WrenchInk);

  box.Open();
  Frame();
  EXPECT_EQ(Shown(), kGlove) << "from the box's first frame";
  Rest();
  EXPECT_EQ(Shown(), kGlove) << "while the box is open";
  MoveTo(TPoint(box.leftButtonPoint.x + 5, box.leftButtonPoint.y + 5));
  Rest();
  EXPECT_EQ(Shown(), kGlove) << "over its button";
  MoveTo(TPoint(100, 300));
  Rest();
  EXPECT_EQ(Shown(), kGlove) << "over the car view beside it, which takes no input meanwhile";

  box.Close();
  Rest();
  EXPECT_EQ(Shown(), WrenchInk) << "the car view has the pointer again";
}

// The ratchet's instruction dialog stands beside the car view and passes the
// pointer on to it: the wrench stays over the view, the glove is over the
// dialog.
TEST_F(WorkShopPointerTest, TheRatchetsDialogKeepsTheWrenchOverTheCarView) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  ASSERT_NE(fan, nullptr);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  const TPoint on = PointOnPart(fan);
  ASSERT_GE(on.x, 0);
  MoveTo(on);
  Rest();
  ASSERT_EQ(Shown(), WrenchInk);
  Press();
  ASSERT_EQ(Ratchet().mode, 1);
  EXPECT_EQ(Shown(), WrenchInk) << "the dialog opened under a pointer resting on the car view";
  Release();
  Rest();
  EXPECT_EQ(Shown(), WrenchInk);

  const TRect dialog = Ratchet().dialog.rect;
  MoveTo(TPoint(dialog.left + 30, dialog.top + 30));
  Rest();
  EXPECT_EQ(Shown(), kGlove) << "over the dialog";
  MoveTo(on);
  Rest();
  EXPECT_EQ(Shown(), WrenchInk) << "back over the car view";
  Ratchet().Cancel();
}

// Whatever a frame draws on its way (the host drawing the car view before
// the view hears of the pointer, the part's label, the bin's highlights),
// every look the display takes at the screen while the pointer is over the
// car view shows the tool: at rest and moving, in frames quicker and slower
// than the pointer follows the cursor, and with time passing while a frame
// runs, so that the pointer's updates inside it pump and show what is drawn.
TEST_F(WorkShopPointerTest, EveryShownScreenOverTheCarViewShowsTheTool) {
  enum class Setting { Idle, BoltsDialog, SprayCan };
  const struct {
    const char* what;
    int region;
    Setting setting;
    int ink;
  } cases[] = {
      {"air ratchet over the whole car", 0, Setting::Idle, WrenchInk},
      {"air ratchet over the engine bay", 1, Setting::Idle, WrenchInk},
      {"air ratchet with its bolts dialog open", 1, Setting::BoltsDialog, WrenchInk},
      {"spray can over the body", 2, Setting::SprayCan, SprayInk},
  };
  static decltype(this) self = nullptr;
  static std::vector<int> seen;
  static int pumps = 0;
  self = this;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TAuto* car = EnterRegion(c.region);
    if (c.setting == Setting::SprayCan) ClickAt(TPoint(445, 197));
    TPart* fan = car->FindPart(3);
    ASSERT_NE(fan, nullptr);
    if (c.setting == Setting::BoltsDialog)
      SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
    TPoint onPart = PointOnPart(fan);
    for (TPart* part : car->parts)
      if (onPart.x < 0 && part) onPart = PointOnPart(part);
    const TPoint bare = EmptyPoint();
    ASSERT_GE(onPart.x, 0);
    ASSERT_GE(bare.x, 0);
    MoveTo(onPart);
    Rest();
    if (c.setting == Setting::BoltsDialog) {
      Press();
      Release();
      ASSERT_EQ(Ratchet().mode, 1);
    }
    ASSERT_EQ(Shown(), c.ink);

    seen.clear();
    pumps = 0;
    plat::SetPumpHook([] {
      // The time the frame has taken since the last pump.
      static const std::uint32_t spent[] = {0, 17, 4, 25, 9, 18, 1, 30};
      plat::AdvanceClock(spent[pumps++ % 8]);
      if (self->View().rect.Contains(EventDispatcher.pointer.position)) seen.push_back(self->Shown());
    });
    const std::uint32_t gaps[] = {3, 9, 17, 26, 5, 40, 1, 12, 18, 2};
    for (int i = 0; i < 60; ++i) {
      if (i % 15 == 7) {
        const TPoint to = (i / 15) % 2 ? onPart : bare;
        plat::ScriptMouseMove(Next(), to.x, to.y);
      }
      Frame(gaps[i % 10]);
    }
    plat::SetPumpHook(nullptr);
    EXPECT_GT(seen.size(), 40u);
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], c.ink) << "look " << i;
    if (Ratchet().mode != 0) Ratchet().Cancel();
  }
}

// The turn that celebrates a finished job holds the input, and the car view
// under the resting pointer takes none: the glove shows throughout, and the
// tool again once the workshop has the input back.
TEST_F(WorkShopPointerTest, TheCelebrationTurnShowsTheGlove) {
  EnterRegion(0);
  ASSERT_NO_FATAL_FAILURE(RestOverBareSpot());

  static decltype(this) self = nullptr;
  static std::vector<int> seen;
  self = this;
  seen.clear();
  plat::SetPumpHook([] { seen.push_back(self->Shown()); });
  TJobEngine engine;
  engine.Celebrate();
  plat::SetPumpHook(nullptr);
  ASSERT_GT(seen.size(), 10u);
  // The first pump comes before the turn's first frame has run.
  for (std::size_t i = 1; i < seen.size(); ++i) ASSERT_EQ(seen[i], kGlove) << "pump " << i;
  EXPECT_EQ(Shown(), kGlove) << "at the turn's end";

  Rest();
  EXPECT_EQ(Shown(), WrenchInk) << "the car view has the pointer again";
}

}  // namespace
