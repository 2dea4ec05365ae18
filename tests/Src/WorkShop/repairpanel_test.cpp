// The repair panel: parts dragged out of the bin onto the car view, the
// repair square and the scrap square, and the squares' own explanations;
// the whole round of a part taken off, repaired and bolted on again.

#include "Src/WorkShop/repairpanel.h"

#include <gtest/gtest.h>

#include <string>

#include "Src/WorkShop/ratchet_fixture.h"
#include "Src/partbutton.h"
#include "platform/clock.h"
#include "platform/scriptedinput.h"

namespace {

constexpr int kOkUp = Cube(0, 5, 0);
constexpr int kOkDown = Cube(0, 3, 0);

// The message box's buttons: OK on the left of a question, alone in the
// middle of a message; Cancel on the right.
const TPoint kAskOk(230, 275);
const TPoint kAskCancel(350, 275);
const TPoint kMessageOk(290, 275);

class RepairPanelTest : public RatchetTest {
 protected:
  void SetUp() override {
    RatchetTest::SetUp();
    // SetUp writes the OK button's up and down images as solid fills of kOkUp and kOkDown, before
    // any test loads the message box that reads them.
    WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkUP.tga", 50, 20, [](int, int) { return kOkUp; });
    WriteCubeTga("Data/GfxDemo/Overlays/Dialog/OkDN.tga", 50, 20, [](int, int) { return kOkDown; });
  }
  void TearDown() override {
    // The clock step is reset here as well as in each test, so that a step of 1 set by LetTimePass
    // cannot outlive a test that stops early and make later tests' clock move on every read.
    plat::SetVirtualClockStep(0);
    RatchetTest::TearDown();
  }

  TRepairPanel& Panel() { return WorkShop->repairPanel; }

  // In the region with a part of the type in the bin (taken off the car
  // when it is on it), the camera at rest; the message box loaded.
  TPart* EnterWithBinPart(int region, int partId, int condition) {
    // A part already on the car is taken off with RemovePart so it lands in the bin, and
    // ShowCurrentCar then refreshes the car view without it. Otherwise a new part with the same id
    // is added to the bin.
    TAuto* car = EnterRegion(region);
    mechanic->messageBox.Load();
    TPart* part = car->FindPart(partId);
    if (part) {
      EXPECT_TRUE(CurrentMechanic->RemovePart(part));
      CurrentMechanic->ShowCurrentCar();
    } else {
      part = new TPart(1, partId, condition);
      CurrentMechanic->currentPartsBank->binParts.Add(part);
    }
    // Condition and wiggle are set after either branch, so a part taken off the car also gets the
    // requested condition. A wiggle of 0 gives fixed prices, such as the 15 dollars for a worn
    // fan.
    part->condition = condition;
    part->valueWiggle = 0.0f;
    // Refilling builds the bin's buttons, so ButtonOf can find the part.
    Panel().RefillPartsBin();
    SettleCamera();
    return part;
  }

  // Returns null when no bin button shows the part; Drop asserts on that.
  TPartButton* ButtonOf(const TPart* part) {
    for (TPartButton* button : Panel().partsBin.buttons)
      if (button && button->part == part) return button;
    return nullptr;
  }

  // The modal waits of the drag and the message box see time pass: the
  // clock moves on as it is read.
  static void LetTimePass() { plat::SetVirtualClockStep(1); }

  // Presses the part's button, drags it to the point and lets go there;
  // then, when answer is a button of the message box, clicks it.
  void Drop(const TPart* part, TPoint to, TPoint answer = TPoint(-1, -1)) {
    TPartButton* button = ButtonOf(part);
    ASSERT_NE(button, nullptr);
    // The drag starts from the button's centre, the integer mean of its edges.
    const TPoint from((button->rect.left + button->rect.right) / 2,
                      (button->rect.top + button->rect.bottom) / 2);
    LetTimePass();
    // The script is timed from t: arrive at the button, press 30 ms later, pass the midpoint at
    // t+200, reach the target at t+300 and let go at t+400. A message box answer starts at t+800,
    // after the drop has had its time.
    std::uint32_t t = Next();
    plat::ScriptMouseMove(t, from.x, from.y);
    plat::ScriptButtonDown(t + 30, plat::MouseLeft);
    plat::ScriptMouseMove(t + 200, (from.x + to.x) / 2, (from.y + to.y) / 2);
    plat::ScriptMouseMove(t + 300, to.x, to.y);
    plat::ScriptButtonUp(t + 400, plat::MouseLeft);
    if (answer.x >= 0) ScriptAnswer(t + 800, answer);
    // Each frame can consume several events because the modal waits read the stepping clock. The
    // loop stops once nothing is pending, or after 8 frames, and the next line checks that nothing
    // was left.
    for (int i = 0; i < 8 && plat::ScriptedInputPending() > 0; ++i) Frame();
    // The step goes back to 0 before the checks, so frames run later in the test do not move time.
    plat::SetVirtualClockStep(0);
    EXPECT_EQ(plat::ScriptedInputPending(), 0u);
  }
  // A plain click on a message box button: move, press 40 ms later, release 80 ms after that.
  static void ScriptAnswer(std::uint32_t t, TPoint at) {
    plat::ScriptMouseMove(t, at.x, at.y);
    plat::ScriptButtonDown(t + 40, plat::MouseLeft);
    plat::ScriptButtonUp(t + 120, plat::MouseLeft);
  }

  std::string Title() const { return mechanic->messageBox.title.GetText(); }
  std::string Text() const { return mechanic->messageBox.text.GetText(); }
};

TEST_F(RepairPanelTest, ThePanelHoldsTheBinItsPageButtonsAndTheTwoSquares) {
  TRepairPanel& panel = Panel();
  EXPECT_EQ(panel.rect, TRect(2, 368, 513, 484));
  ASSERT_EQ(panel.children.GetCount(), 5u);
  EXPECT_EQ(panel.children[0], &panel.partsBin);
  EXPECT_EQ(panel.children[1], &panel.pageUpButton);
  EXPECT_EQ(panel.children[2], &panel.pageDownButton);
  EXPECT_EQ(panel.children[3], &panel.scrapSquareButton);
  EXPECT_EQ(panel.children[4], &panel.repairSquareButton);
  EXPECT_EQ(panel.repairSquareButton.rect, TRect(414, 371, 505, 421));
  EXPECT_EQ(panel.scrapSquareButton.rect, TRect(414, 425, 505, 475));
  ASSERT_EQ(panel.partsBin.buttons.GetCount(), 8u);
  // All eight buttons share one press callback, shown by the last one matching the first.
  EXPECT_NE(panel.partsBin.buttons[0]->pressCallback, nullptr) << "every part button can be dragged";
  EXPECT_EQ(panel.partsBin.buttons[7]->pressCallback, panel.partsBin.buttons[0]->pressCallback);
}

TEST_F(RepairPanelTest, ClickingASquareExplainsIt) {
  struct Case {
    TPoint square;
    const char* title;
    const char* text;
  };
  EnterRegion(1);
  mechanic->messageBox.Load();
  for (const Case& c : {Case{TPoint(460, 395), "Repair Square",
                             "Drag parts from the Parts Bin onto the Repair Square to repair them."},
                        Case{TPoint(460, 450), "Scrap Square",
                             "Drag parts from the Parts Bin onto the Scrap Square to scrap them."}}) {
    // Press and release come 30 ms apart at the same point, so this is a click, not a drag. The
    // explanation is a message with a lone OK, which is answered at t+400.
    LetTimePass();
    const std::uint32_t t = Next();
    plat::ScriptMouseMove(t, c.square.x, c.square.y);
    plat::ScriptButtonDown(t + 30, plat::MouseLeft);
    plat::ScriptButtonUp(t + 60, plat::MouseLeft);
    ScriptAnswer(t + 400, kMessageOk);
    for (int i = 0; i < 8 && plat::ScriptedInputPending() > 0; ++i) Frame();
    plat::SetVirtualClockStep(0);
    EXPECT_EQ(Title(), c.title);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop) << "the message closed";
  }
}

TEST_F(RepairPanelTest, AWornPartIsRepairedForItsCostInWholeDollars) {
  TPart* fan = EnterWithBinPart(1, 3, kConditionWorn);
  // Cost (max - value) / 2 = 15 - 30 x wiggle: 12.34.
  fan->valueWiggle = (15.0f - 12.34f) / 30.0f;
  const float cash = mechanic->cash;
  Drop(fan, TPoint(460, 395), kAskOk);
  EXPECT_EQ(Title(), "Repair Part");
  EXPECT_EQ(Text(), "It will cost $12.34 to fix up this Fan. Do you want to repair it?");
  EXPECT_EQ(fan->condition, kConditionPerfect);
  // The message quotes $12.34, yet the cash falls by exactly 12.
  EXPECT_FLOAT_EQ(mechanic->cash, cash - 12.0f);
  EXPECT_TRUE(InBin(fan));
  EXPECT_EQ(Panel().partsBin.parts[0], fan) << "the bin was filled again";
}

TEST_F(RepairPanelTest, ARepairTurnedDownOrNotAffordedChangesNothing) {
  TPart* fan = EnterWithBinPart(1, 3, kConditionBarely);
  const float cash = mechanic->cash;
  Drop(fan, TPoint(460, 395), kAskCancel);
  EXPECT_EQ(fan->condition, kConditionBarely);
  EXPECT_FLOAT_EQ(mechanic->cash, cash);

  // With 1 dollar in hand, OK is accepted but the repair is not afforded. Nothing changes, and a
  // single "* Bummer *" title is shown.
  mechanic->cash = 1.0f;
  Drop(fan, TPoint(460, 395), kAskOk);
  EXPECT_EQ(fan->condition, kConditionBarely);
  EXPECT_FLOAT_EQ(mechanic->cash, 1.0f);
  ASSERT_EQ(mechanic->titles.size(), 1u);
  EXPECT_EQ(mechanic->titles[0], "* Bummer *");
}

TEST_F(RepairPanelTest, BrokenAndPerfectPartsAreNotRepaired) {
  struct Case {
    int condition;
    const char* text;
  };
  for (const Case& c :
       {Case{kConditionBroken,
             "That part's too messed up to repair. The best you can do is scrap it and get a few "
             "bucks from the Junkyard."},
        Case{kConditionPerfect, "That part's in perfect condition!"}}) {
    TPart* fan = EnterWithBinPart(1, 3, c.condition);
    const float cash = mechanic->cash;
    // Both refusals open a message with only OK, so kMessageOk closes it.
    Drop(fan, TPoint(460, 395), kMessageOk);
    EXPECT_EQ(Title(), "Repair Part");
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(fan->condition, c.condition);
    EXPECT_FLOAT_EQ(mechanic->cash, cash);
  }
}

TEST_F(RepairPanelTest, AScrappedPartIsPaidForAndGoesToTheYard) {
  TPart* fan = EnterWithBinPart(1, 3, kConditionWorn);
  const float cash = mechanic->cash;
  // The scrap value is read before the drop, because the part leaves the bin afterwards.
  const float value = fan->GetScrapValue();
  const unsigned int yard = CurrentMechanic->currentPartsBank->yardParts.GetCount();
  Drop(fan, TPoint(460, 450), kAskOk);
  EXPECT_EQ(Title(), "Scrap Part");
  EXPECT_EQ(Text(), "The JunkYard will pay $50.00 for this Fan. Do you want to scrap it?");
  EXPECT_FLOAT_EQ(mechanic->cash, cash + value);
  EXPECT_FALSE(InBin(fan));
  EXPECT_TRUE(CurrentMechanic->currentPartsBank->IsInYard(fan));
  EXPECT_EQ(Panel().partsBin.ItemCount(), 0);

  // Saving and loading into a separate mechanic shows that the cash, the empty bin and the yard's
  // extra part were stored, not only held in memory.
  ASSERT_TRUE(CurrentMechanic->Save());
  TQuietMechanic reread(CurrentMechanic->id);
  ASSERT_TRUE(reread.Load());
  EXPECT_FLOAT_EQ(reread.cash, cash + value);
  ASSERT_NE(reread.currentPartsBank, nullptr);
  EXPECT_EQ(reread.currentPartsBank->binParts.GetCount(), 0u);
  EXPECT_EQ(reread.currentPartsBank->yardParts.GetCount(), yard + 1);
}

TEST_F(RepairPanelTest, AScrapTurnedDownKeepsThePart) {
  TPart* fan = EnterWithBinPart(1, 3, kConditionWorn);
  const float cash = mechanic->cash;
  Drop(fan, TPoint(460, 450), kAskCancel);
  EXPECT_TRUE(InBin(fan));
  EXPECT_FLOAT_EQ(mechanic->cash, cash);
}

TEST_F(RepairPanelTest, APartDroppedOnTheCarIsFastenedWithTheRatchetInItsRegion) {
  struct Case {
    int region;
    int partId;
  };
  // From the whole car, the exhaust goes to region 3 even though the job
  // forbids it; in region 2 the spray can is the tool when the hood comes.
  for (const Case& c : {Case{0, 7}, Case{2, 4}}) {
    TPart* part = EnterWithBinPart(c.region, c.partId, kConditionPerfect);
    TJob job;
    // Mode 3 is forbidden only in the region 0 case, where the job is installed. The part must
    // still go to its own region.
    job.legalModes[3] = false;
    if (c.region == 0) {
      CurrentMechanic->currentJob = &job;
    } else {
      // This click must leave the spray can current, so the drop has to switch the tool to the
      // ratchet by itself.
      Click(440, 200);
      ASSERT_TRUE(WorkShop->IsToolCurrent(kToolSprayCan));
    }
    Drop(part, TPoint(200, 200));
    EXPECT_EQ(WorkShop->currentRegion, part->partData->region);
    EXPECT_TRUE(WorkShop->IsToolCurrent(kToolAirRatchet));
    EXPECT_EQ(Ratchet().mode, TAirRatchet::kAttaching);
    EXPECT_EQ(Ratchet().currentPart, part);
    EXPECT_EQ(EventDispatcher.defaultTarget, &Ratchet().dialog);
    // Cancelling the attachment puts the part back in the bin, which the next line checks.
    Ratchet().Cancel();
    EXPECT_TRUE(InBin(part));
    // The job is local to this loop pass, so the mechanic must not keep pointing at it afterwards.
    CurrentMechanic->currentJob = nullptr;
  }
}

TEST_F(RepairPanelTest, APartDroppedElsewhereStaysInTheBin) {
  TPart* fan = EnterWithBinPart(1, 3, kConditionWorn);
  // The drop point lies off the car view and both squares, so nothing takes the part.
  Drop(fan, TPoint(600, 200));
  EXPECT_TRUE(InBin(fan));
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(ButtonOf(fan)->state, kButtonUp) << "the dragged button is let go";
}

TEST_F(RepairPanelTest, APartTakenOffRepairedAndBoltedOnAgain) {
  TAuto* car = EnterRegion(1);
  mechanic->messageBox.Load();
  TPart* fan = car->FindPart(3);
  fan->valueWiggle = 0.0f;
  // A single bolt means one click with the ratchet removes the fan, and one click fastens it
  // again.
  SetBolts(fan, {TVector3(0.0f, 3.0f, 0.0f)});
  const float cash = mechanic->cash;

  // Off with the ratchet.
  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  ClickAt(onFan);
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
  // Picking a bolt uses the last drawn frame, so the camera is allowed to come to rest after the
  // ratchet takes the part before the bolt is searched for.
  SettleCamera();
  const TPoint bolt = PointOnBolt(0);
  ASSERT_GE(bolt.x, 0);
  ClickAt(bolt);
  ASSERT_TRUE(InBin(fan));

  // Repaired on the square: 15 dollars for a worn fan.
  Drop(fan, TPoint(460, 395), kAskOk);
  EXPECT_EQ(fan->condition, kConditionPerfect);
  // With a wiggle of 0, the worn fan's repair cost is (max - value) / 2 = 15 exactly, so the
  // whole-dollar charge is 15 as well.
  EXPECT_FLOAT_EQ(mechanic->cash, cash - 15.0f);

  // Back onto the car and bolted.
  Drop(fan, TPoint(200, 200));
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kAttaching);
  SettleCamera();
  const TPoint again = PointOnBolt(0);
  ASSERT_GE(again.x, 0);
  ClickAt(again);
  EXPECT_TRUE(OnCar(fan));
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  // Once the fan is bolted on, it leaves the bin, which then shows no parts.
  EXPECT_EQ(Panel().partsBin.ItemCount(), 0);

  // The reloaded car must hold the fan in perfect condition, together with the reduced cash.
  ASSERT_TRUE(CurrentMechanic->Save());
  TQuietMechanic reread(CurrentMechanic->id);
  ASSERT_TRUE(reread.Load());
  ASSERT_NE(reread.currentCar, nullptr);
  const TPart* saved = reread.currentCar->FindPart(3);
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->condition, kConditionPerfect);
  EXPECT_FLOAT_EQ(reread.cash, cash - 15.0f);
}

}  // namespace
