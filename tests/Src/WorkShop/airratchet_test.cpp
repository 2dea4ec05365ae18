// The air ratchet: parts come off the car bolt by bolt and go on again, the
// whole-car view lights a region and switches to it, and the ratchet lets go
// of the parts of a car that is deleted.

#include "Src/WorkShop/airratchet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Src/Job/job.h"
#include "Src/WorkShop/ratchet_fixture.h"
#include "Src/resourcer.h"
#include "Src/virtual_sound.h"
#include "Src/vsound.h"
#include "engine/texture.h"
#include "platform/clock.h"
#include "platform/scriptedinput.h"

namespace {

// Drives the air ratchet with scripted mouse input in a workshop fixture and checks its mode, the
// car's parts, the bin, the screen and the sounds after each step. Most tests enter a region, set
// a part's bolts, and then move or click on screen points found for that part or bolt.
// RatchetSoundTest reloads the ratchet's five sounds as marker files, each with its own sample
// value, so counting samples of one value shows which sound played and for how long. SoundWaitTest
// pairs three blocking sound waits with a press released inside the wait or after it, and checks
// that the press is dropped and the next click works.
TEST_F(RatchetTest, SetUpBuildsTheCubesTheArrowsAndTheDialog) {
  TAirRatchet& ratchet = Ratchet();
  EXPECT_STREQ(ratchet.displayName.GetText(), "Air Ratchet");
  EXPECT_NE(ratchet.pointerPicture, nullptr);
  EXPECT_EQ(ratchet.area.x, 5);
  EXPECT_EQ(ratchet.area.y, 85);
  EXPECT_EQ(ratchet.area.width, 380);
  EXPECT_EQ(ratchet.area.height, 257);
  EXPECT_EQ(ratchet.mode, TAirRatchet::kIdle);

  // Sixteen cubes are built up front and all start hidden; a removal shows only as many as the
  // part has bolts, so a two-bolt fan lights cubes 0 and 1 and leaves cube 2 hidden.
  ASSERT_EQ(ratchet.boltCubes.GetCount(), 16u);
  for (TMeshNode* cube : ratchet.boltCubes) {
    EXPECT_FALSE(cube->IsVisible());
    EXPECT_EQ(cube->scene, &View().scene);
    // Edge 2: the box's half-diagonal, made half as large again.
    EXPECT_NEAR(cube->bounds.radius, 1.5f * std::sqrt(3.0f), 0.01f);
  }
  // The arrow set starts with no flares drawn. Its count rises to the bolt count when a removal
  // starts and falls back to zero when the work ends.
  ASSERT_NE(ratchet.arrows, nullptr);
  EXPECT_EQ(ratchet.arrows->count, 0);
  EXPECT_EQ(ratchet.arrows->scene, &View().scene);
  // Only the last flare is checked for axis and depth bias; flares 0 and 15 sharing one material
  // shows they were made from a single template.
  EXPECT_FLOAT_EQ(ratchet.arrows->flares[15].axisU.x, -1.0f);
  EXPECT_FLOAT_EQ(ratchet.arrows->flares[15].depthBias, 100.0f);
  EXPECT_EQ(ratchet.arrows->flares[0].material, ratchet.arrows->flares[15].material) << "one template";
  EXPECT_NE(ratchet.textures.Find("Bolt Arrow"), nullptr);
  // A hidden bolt's arrow: the same picture, darker wherever it shows.
  ASSERT_NE(ratchet.hiddenArrowTexture, nullptr);
  EXPECT_EQ(ratchet.textures.Find("Bolt Arrow Hidden"), ratchet.hiddenArrowTexture.get());
  EXPECT_EQ(ratchet.hiddenArrowMaterial->texture, ratchet.hiddenArrowTexture.get());
  EXPECT_EQ(ratchet.arrowMaterial->texture, ratchet.arrowTexture.get());
  const TTexture& bright = *ratchet.arrowTexture;
  const TTexture& dim = *ratchet.hiddenArrowTexture;
  ASSERT_EQ(dim.PixelBytes(), bright.PixelBytes());
  // Every dim byte must be at most half its bright byte. Each bright byte above 128 must stay
  // above 32 in the dim copy, and more than 20 such bytes must exist so the check cannot pass on a
  // blank picture.
  int lit = 0;
  for (std::size_t i = 0; i < bright.PixelBytes(); ++i) {
    EXPECT_LE(dim.Pixels()[i], bright.Pixels()[i] / 2);
    if (bright.Pixels()[i] > 128) {
      ++lit;
      EXPECT_GT(dim.Pixels()[i], 32) << "still seen";
    }
  }
  EXPECT_GT(lit, 20);
  // Its five sounds, each loaded as its own.
  for (const char* name : {"ratchet\\ratchet23.wav", "ratchet\\ratchet24.wav", "button\\button2.wav",
                           "misc\\magnet3.wav", "air\\air7.wav"})
    EXPECT_TRUE(Logged(std::string("Loading Resource: ") + TResourcer::SoundPath(name))) << name;
  EXPECT_NE(ratchet.fastenSound, ratchet.undoSound);

  TImpactWrenchDialog& dialog = ratchet.dialog;
  EXPECT_STREQ(dialog.title.GetText(), "Impact Wrench Tool");
  EXPECT_EQ(dialog.rect.TopLeft(), TPoint(390, 95));
  EXPECT_EQ(dialog.cancelButton.rect.TopLeft(), TPoint(461, 227));
  EXPECT_EQ(dialog.closeSound, nullptr);
  EXPECT_FALSE(dialog.blocksKeys) << "the arrow keys keep turning the car";
  // The children are compared by pointer, so the dialog holds the workshop host and the very view
  // the ratchet draws into.
  ASSERT_EQ(dialog.children.GetCount(), 3u);
  EXPECT_EQ(dialog.children[0], &dialog.cancelButton);
  EXPECT_EQ(dialog.children[1], &WorkShopHost);
  EXPECT_EQ(dialog.children[2], &View());
}

// A full removal of a two-bolt fan in region 1: hover, start, undo each bolt, and then the fan is
// in the bin and stays there after a save and reload.
TEST_F(RatchetTest, TakingAPartOffUndoesItsBoltsOneClickAtATime) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  ASSERT_NE(fan, nullptr);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  // A second fan in the bin, which the hover marks.
  CurrentMechanic->currentPartsBank->binParts.Add(new TPart(1, 3, 1));
  // The bin is refilled after the spare fan is added so that the spare shows as button 0, which
  // the hover is expected to highlight.
  WorkShop->repairPanel.RefillPartsBin();
  Frame();

  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  // One label pixel is sampled before the hover. Afterwards, pixels in x 86..199 and y 346..367
  // that differ from it are counted, and more than 10 means a name was drawn.
  const int labelBefore = Front(90, 357);
  MoveTo(onFan);
  EXPECT_EQ(Ratchet().currentPart, fan);
  EXPECT_TRUE(Highlighted(fan));
  EXPECT_TRUE(EventDispatcher.pointer.toolMode);
  EXPECT_EQ(EventDispatcher.pointer.tool, Ratchet().pointerPicture);
  EXPECT_TRUE(WorkShop->repairPanel.partsBin.buttons[0]->highlight);
  int label = 0;
  for (int x = 86; x < 200; ++x)
    for (int y = 346; y < 368; ++y) label += Front(x, y) != labelBefore;
  EXPECT_GT(label, 10) << "the part's name under the car view";

  // The press alone starts the removal: the mode, the dialog and the cubes are all set before the
  // release.
  Press();
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
  EXPECT_EQ(EventDispatcher.defaultTarget, &Ratchet().dialog);
  EXPECT_STREQ(Ratchet().dialog.text.GetText(), "Use the left mouse button to unscrew the bolts.");
  // 600,110 falls inside the dialog, whose top left is at 390,95, and 470,235 falls on the cancel
  // button, whose top left is at 461,227.
  EXPECT_EQ(Front(600, 110), DialogFrame);
  EXPECT_EQ(Front(470, 235), DialogCancelUp);
  EXPECT_EQ(View().focusNode, nullptr) << "region 1 does not zoom";
  EXPECT_EQ(Ratchet().boltsLeft, 2);
  EXPECT_EQ(Ratchet().arrows->count, 2);
  EXPECT_TRUE(Ratchet().boltCubes[0]->IsVisible());
  EXPECT_TRUE(Ratchet().boltCubes[1]->IsVisible());
  EXPECT_FALSE(Ratchet().boltCubes[2]->IsVisible());
  // A bolt still in has a white cube; hovering it turns it orange and undoing it turns it black.
  EXPECT_TRUE(CubeIs(0, kWhite));
  // The bolts are given in the fan's mesh space; the cubes stand on the fan.
  const TVector3 expected = fan->meshNode->position + TVector3(0.0f, 3.0f, 1.2f);
  EXPECT_LT(Ratchet().boltCubes[0]->position.DistanceTo(expected), 1e-4f);
  EXPECT_LT(Ratchet().arrows->flares[0].position.DistanceTo(expected), 1e-4f);
  EXPECT_FALSE(Highlighted(fan)) << "the worked part shows its own look";
  Release();
  SettleCamera();

  // PointOnBolt gives a negative x when no screen point reaches that bolt, and these asserts turn
  // that into a setup failure.
  const TPoint bolt0 = PointOnBolt(0);
  const TPoint bolt1 = PointOnBolt(1);
  ASSERT_GE(bolt0.x, 0);
  ASSERT_GE(bolt1.x, 0);
  MoveTo(bolt0);
  EXPECT_TRUE(CubeIs(0, kOrange));
  EXPECT_TRUE(CubeIs(1, kWhite));
  Press();
  Release();
  EXPECT_TRUE(CubeIs(0, kBlack));
  EXPECT_EQ(Ratchet().boltsLeft, 1);
  // Undoing a bolt shrinks its flare to size 0 while the remaining bolt keeps size 15, so arrows
  // mark only the bolts still in.
  EXPECT_FLOAT_EQ(Ratchet().arrows->flares[0].size, 0.0f);
  EXPECT_FLOAT_EQ(Ratchet().arrows->flares[1].size, 15.0f);
  // An undone bolt stays undone.
  Press();
  Release();
  EXPECT_EQ(Ratchet().boltsLeft, 1);
  EXPECT_TRUE(OnCar(fan));

  // The last bolt finishes the work in one click: the ratchet goes idle, the fan moves to the bin,
  // the dialog closes, and every cube and arrow is cleared.
  ClickAt(bolt1);
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_FALSE(OnCar(fan));
  EXPECT_TRUE(InBin(fan));
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop) << "the dialog closed";
  EXPECT_EQ(Ratchet().arrows->count, 0);
  for (TMeshNode* cube : Ratchet().boltCubes) EXPECT_FALSE(cube->IsVisible());
  // Two items are in the bin: the spare added earlier and the fan just taken off.
  EXPECT_EQ(WorkShop->repairPanel.partsBin.ItemCount(), 2) << "the bin was filled again";

  // The profile keeps the fan in the bin.
  ASSERT_TRUE(CurrentMechanic->Save());
  // A second mechanic loaded from the same id reads the saved profile, so the checks below see
  // what was written rather than the live objects.
  TQuietMechanic reread(CurrentMechanic->id);
  ASSERT_TRUE(reread.Load());
  ASSERT_NE(reread.currentCar, nullptr);
  EXPECT_EQ(reread.currentCar->FindPart(3), nullptr);
  ASSERT_NE(reread.currentPartsBank, nullptr);
  EXPECT_EQ(reread.currentPartsBank->binParts.GetCount(), 2u);
}

// The arrow around a bolt is the target: a click on it beside the cube,
// where the pointer passes this bolt closer than the other, undoes it.
TEST_F(RatchetTest, AClickOnABoltsArrowBesideItsCubeReachesThatBolt) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  ASSERT_NE(fan, nullptr);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  Frame();
  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  MoveTo(onFan);
  Press();
  Release();
  SettleCamera();
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);

  // How far the pointer's ray at p passes a bolt's cube.
  const auto miss = [this](TPoint p, int i) {
    TPickRay ray;
    ray.FromScreen(Ratchet().area, View().camera, float(p.x - Ratchet().area.x),
                   float(p.y - Ratchet().area.y));
    TVector3 direction = ray.direction;
    direction.Normalize();
    const TVector3 toCube = Ratchet().boltCubes[unsigned(i)]->position - ray.origin;
    // Subtracting the part of toCube along the unit direction leaves its perpendicular part, whose
    // length is the ray's closest distance to the cube centre. For example, toCube (3,4,0) with
    // direction (1,0,0) leaves (0,4,0), of length 4.
    return (toCube - direction * toCube.Dot(direction)).Length();
  };
  TPoint beside(-1, -1);
  // The view is scanned row by row for the first point whose ray misses cube 0 by 4 to 6 units and
  // passes cube 0 closer than cube 1. That distance lies outside the cube's bounds radius of about
  // 2.6 and still on its arrow. The loop conditions stop the scan at the first match.
  for (int y = 90; y < 340 && beside.x < 0; ++y)
    for (int x = 8; x < 383 && beside.x < 0; ++x) {
      const TPoint p(x, y);
      const float m = miss(p, 0);
      if (m > 4.0f && m < 6.0f && m < miss(p, 1)) beside = p;
    }
  ASSERT_GE(beside.x, 0);
  ClickAt(beside);
  // Only bolt 0 is undone, so the click went to the bolt the ray passed closest.
  EXPECT_TRUE(CubeIs(0, kBlack));
  EXPECT_TRUE(CubeIs(1, kWhite));
  EXPECT_EQ(Ratchet().boltsLeft, 1);
}

// Clicking a part that others depend on shows exactly one message titled Assembly Error and starts
// nothing: the part stays on and the workshop keeps input.
TEST_F(RatchetTest, APartOthersDependOnGivesTheAssemblyError) {
  TAuto* car = EnterRegion(1);
  TPart* block = car->FindPart(1);
  const TPoint onBlock = PointOnPart(block);
  ASSERT_GE(onBlock.x, 0);
  ClickAt(onBlock);
  ASSERT_EQ(mechanic->titles.size(), 1u);
  EXPECT_EQ(mechanic->titles[0], "Assembly Error!");
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_TRUE(OnCar(block));
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

// With an empty bolt list the removal ends inside the click itself, with no dialog and no zoom.
TEST_F(RatchetTest, APartWithoutBoltsComesOffWithOneClick) {
  TAuto* car = EnterRegion(1);
  TPart* plugs = car->FindPart(5);
  SetBolts(plugs, {});
  const TPoint onPlugs = PointOnPart(plugs);
  ASSERT_GE(onPlugs.x, 0);
  ClickAt(onPlugs);
  EXPECT_TRUE(InBin(plugs));
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop) << "no dialog";
  EXPECT_EQ(View().focusNode, nullptr);
}

// Region 3 zooms onto the part, unlike region 1. Cancelling after two of four bolts are undone
// leaves the part on and undoes the zoom.
TEST_F(RatchetTest, OutsideRegionOneTheCameraZoomsAndCancelLeavesThePartOn) {
  TAuto* car = EnterRegion(3);
  TPart* exhaust = car->FindPart(7);
  SetBolts(exhaust, {TVector3(2.0f, 0.0f, 0.0f), TVector3(-2.0f, 0.0f, 0.0f), TVector3(0.0f, 0.0f, 2.0f),
                     TVector3(0.0f, 0.0f, -2.0f)});
  const TPoint onExhaust = PointOnPart(exhaust);
  ASSERT_GE(onExhaust.x, 0);
  ClickAt(onExhaust);
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
  EXPECT_EQ(View().focusNode, exhaust->meshNode);
  SettleCamera();
  int undone = 0;
  // The bolts are tried in order; any that cannot be reached on screen are skipped, and the loop
  // stops after two are undone. boltsLeft of 4 - 2 = 2 confirms that each click took exactly one
  // bolt.
  for (int i = 0; i < 4 && undone < 2; ++i) {
    const TPoint bolt = PointOnBolt(i);
    if (bolt.x < 0) continue;
    ClickAt(bolt);
    ++undone;
  }
  ASSERT_EQ(undone, 2);
  EXPECT_EQ(Ratchet().boltsLeft, 2);

  // 470,235 is the point sampled earlier as DialogCancelUp, which lies on the cancel button.
  ClickAt(TPoint(470, 235));
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_TRUE(OnCar(exhaust));
  EXPECT_EQ(View().focusNode, nullptr);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(Ratchet().arrows->count, 0);
  for (TMeshNode* cube : Ratchet().boltCubes) EXPECT_FALSE(cube->IsVisible());
  // The dialog-frame pixel at 600,110 no longer matches, so the area under the dialog was drawn
  // again.
  EXPECT_NE(Front(600, 110), DialogFrame) << "the screen under the dialog is back";
}

// Cancelled from the dialog's button, the work ends with the hover that
// began it: the screen is as it was before the pointer came to the part,
// the part's name under the car view gone with the rest.
TEST_F(RatchetTest, AfterCancelTheScreenIsAsBeforeThePartWasPointedAt) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  // The pointer is placed on the cancel spot before the first shot, so both shots are taken with
  // the pointer in the same place.
  const TPoint cancel(470, 235);
  MoveTo(cancel);
  DrawArrived();
  const std::vector<int> before = Screen();

  ClickAt(onFan);
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
  SettleCamera();
  ClickAt(cancel);
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  DrawArrived();
  const std::vector<int> after = Screen();

  // The change box starts inverted, with left at 640 and right at -1, and grows to cover each
  // differing pixel of the 640x480 screen. A right edge still below 0 means no pixel changed;
  // otherwise the message prints the box.
  TRect changed(640, 480, -1, -1);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (before[std::size_t(y * 640 + x)] != after[std::size_t(y * 640 + x)])
        changed = TRect(std::min(changed.left, x), std::min(changed.top, y), std::max(changed.right, x),
                        std::max(changed.bottom, y));
  EXPECT_LT(changed.right, 0) << "pixels changed in (" << changed.left << "," << changed.top << ")-("
                              << changed.right << "," << changed.bottom << ")";
}

// A removed one-bolt fan is attached: it shows in place with a black cube, and fastening that bolt
// puts it on and ends the work.
TEST_F(RatchetTest, AnAttachFastensTheBoltsAndPutsThePartOn) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 0.0f)});
  // Removing the part through the mechanic and then refreshing the car and the bin sets up a part
  // that is off the car without running the ratchet.
  ASSERT_TRUE(CurrentMechanic->RemovePart(fan));
  CurrentMechanic->ShowCurrentCar();
  WorkShop->repairPanel.RefillPartsBin();
  SettleCamera();
  EXPECT_FALSE(fan->meshNode->IsVisible());

  Ratchet().StartAttach(fan);
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kAttaching);
  EXPECT_TRUE(fan->meshNode->IsVisible()) << "the part shows in place while it is fastened";
  // A bolt still to be fastened starts black, the undone look, which is the reverse of a removal,
  // where cubes start white.
  EXPECT_TRUE(CubeIs(0, kBlack));
  EXPECT_STREQ(Ratchet().dialog.text.GetText(), "Use the left mouse button to attach the bolts.");
  EXPECT_EQ(EventDispatcher.defaultTarget, &Ratchet().dialog);
  SettleCamera();
  const TPoint bolt = PointOnBolt(0);
  ASSERT_GE(bolt.x, 0);
  ClickAt(bolt);
  EXPECT_TRUE(OnCar(fan));
  EXPECT_FALSE(InBin(fan));
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

// A refused attach reports once and changes nothing: the new part stays in the bin and the plugs
// stay on the car.
TEST_F(RatchetTest, AnAttachTheRulesRefuseChangesNothing) {
  TAuto* car = EnterRegion(1);
  // Racing plugs share the plugs' mutex bit: the plugs are on.
  auto* racing = new TPart(1, 6, 3);
  CurrentMechanic->currentPartsBank->binParts.Add(racing);
  Ratchet().StartAttach(racing);
  ASSERT_EQ(mechanic->titles.size(), 1u);
  EXPECT_EQ(mechanic->titles[0], "Assembly Error!");
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_TRUE(InBin(racing));
  EXPECT_NE(car->FindPart(5), nullptr);
}

// The loop runs twice. With no job, region 1's parts light under the pointer; with a job whose
// legalModes bars region 1, they stay dark. In both passes the release switches to region 1.
TEST_F(RatchetTest, TheWholeCarLightsTheRegionUnderThePointerAndAClickSwitchesToIt) {
  struct Case {
    bool forbidden;
    bool lit;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.forbidden ? "the job forbids region 1" : "no job");
    // The pointer is parked away from the car first, so each pass enters the region without a
    // hover left over from the previous one.
    MoveTo(TPoint(600, 400));
    TJob job;
    job.legalModes[1] = false;
    TAuto* car = EnterRegion(0, c.forbidden ? &job : nullptr);
    TPart* plugs = car->FindPart(5);
    TPart* hood = car->FindPart(4);
    const TPoint onPlugs = PointOnPart(plugs);
    ASSERT_GE(onPlugs.x, 0);
    MoveTo(onPlugs);
    for (TPart* part : car->parts)
      if (part->partData->region == 1) EXPECT_EQ(Highlighted(part), c.lit) << part->partData->name.GetText();
    EXPECT_FALSE(Highlighted(hood));

    // Pressing in the whole-car view takes nothing off; releasing switches.
    Press();
    EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
    EXPECT_EQ(WorkShop->currentRegion, 0);
    Release();
    EXPECT_EQ(WorkShop->currentRegion, 1);
    EXPECT_TRUE(OnCar(plugs));
    EXPECT_FALSE(Highlighted(plugs)) << "the region's own look is back";
    // The job lives only inside this loop body, so the mechanic's pointer to it is cleared, and
    // the region reset, before the next pass.
    CurrentMechanic->currentJob = nullptr;
    WorkShop->currentRegion = 0;
  }
}

// Moving from a lit part to an empty point clears previousPart and unlights every part, including
// the rest of the region that lit with it.
TEST_F(RatchetTest, LeavingARegionsPartsPutsTheirLookBack) {
  TAuto* car = EnterRegion(0);
  TPart* plugs = car->FindPart(5);
  MoveTo(PointOnPart(plugs));
  ASSERT_TRUE(Highlighted(plugs));
  const TPoint empty = EmptyPoint();
  ASSERT_GE(empty.x, 0);
  MoveTo(empty);
  EXPECT_EQ(Ratchet().previousPart, nullptr);
  for (TPart* part : car->parts) EXPECT_FALSE(Highlighted(part)) << part->partData->name.GetText();
}

// Leaving the view where the car reaches past its edge neither lights a
// part there nor, in the whole-car view, switches to its region.
TEST_F(RatchetTest, BeyondTheViewsEdgeThePointerIsOverNoPart) {
  TAuto* car = EnterRegion(0);
  // Without bolts to frame as well, the zoom onto the fan comes close.
  SetBolts(car->FindPart(3), {});
  View().FocusOnPart(car->FindPart(3));
  SettleCamera();
  // The scanned strip starts at x 386, just past the view's right edge at 5 + 380 = 385, and looks
  // for a point where a part still lies under the ray.
  TPoint beyond(-1, -1);
  for (int y = 90; y < 340 && beyond.x < 0; ++y)
    for (int x = 386; x < 420 && beyond.x < 0; ++x)
      if (PartUnderCursor(Ratchet().area, &View().scene, View().camera, TPoint(x, y), car->parts))
        beyond = TPoint(x, y);
  ASSERT_GE(beyond.x, 0) << "the car reaches past the right edge";
  // x 380 lies inside the area, so pointerInside becomes true first; the next move crosses the
  // edge along the same row.
  MoveTo(TPoint(380, beyond.y));
  ASSERT_TRUE(View().pointerInside);
  MoveTo(beyond);
  EXPECT_FALSE(View().pointerInside);
  EXPECT_EQ(Ratchet().currentPart, nullptr);
  EXPECT_EQ(WorkShop->currentRegion, 0);
  for (TPart* part : car->parts) EXPECT_FALSE(part && Highlighted(part));
}

// While the right button is down the hover lets go of its part and its highlight. Releasing the
// button afterwards leaves the scripted input balanced.
TEST_F(RatchetTest, HoldingTheRightButtonSuspendsTheHover) {
  TAuto* car = EnterRegion(1);
  TPart* fan = car->FindPart(3);
  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  MoveTo(onFan);
  ASSERT_EQ(Ratchet().currentPart, fan);
  plat::ScriptButtonDown(Next(), plat::MouseRight);
  Frame();
  EXPECT_EQ(Ratchet().currentPart, nullptr);
  EXPECT_FALSE(Highlighted(fan));
  plat::ScriptButtonUp(Next(), plat::MouseRight);
  Frame();
}

// The ratchet holds pointers to the last hovered parts, and deleting the car must null both;
// otherwise the ratchet would keep pointers to freed parts.
TEST_F(RatchetTest, DeletingTheCarClearsThePartsTheRatchetRemembers) {
  TAuto* car = EnterRegion(1);
  MoveTo(PointOnPart(car->FindPart(3)));
  ASSERT_NE(Ratchet().currentPart, nullptr);
  ASSERT_NE(Ratchet().previousPart, nullptr);
  // Sold at the auction, which deletes it.
  CurrentMechanic->SellCurrentCar(100);
  delete car;
  EXPECT_EQ(Ratchet().currentPart, nullptr);
  EXPECT_EQ(Ratchet().previousPart, nullptr);
}

// The sounds of the work, each a run of its own value.
class RatchetSoundTest : public RatchetTest {
 protected:
  // Each marker sound lasts 60 frames, so a sound heard to its end counts exactly kFrames samples
  // of its value.
  static constexpr std::size_t kFrames = 60;
  // The workshop's set-up ran with sound off: the ratchet's sounds are
  // loaded again with it on. They go with the workshop, before the output.
  void LoadMarkerSounds() {
    SoundDevice.Release();
    SoundQuality = 2;
    // Member pointers let one loop handle all five sound slots. For each one, a 60-frame marker
    // with its own value is written under Data/Sound8, the old sound is deleted, and the slot gets
    // a fresh load of the new file.
    const struct {
      TVSound* TAirRatchet::*slot;
      const char* file;
      std::int16_t value;
    } kSounds[] = {{&TAirRatchet::fastenSound, "ratchet/ratchet23.wav", 2300},
                   {&TAirRatchet::undoSound, "ratchet/ratchet24.wav", 2400},
                   {&TAirRatchet::attachSound, "button/button2.wav", 200},
                   {&TAirRatchet::removeSound, "misc/magnet3.wav", 300},
                   {&TAirRatchet::missSound, "air/air7.wav", 700}};
    for (const auto& s : kSounds) {
      const std::string path = std::string("Data/Sound8/") + s.file;
      TVirtualSound::WriteMarker(path, kFrames, s.value);
      delete (Ratchet().*s.slot);
      Ratchet().*s.slot = Resourcer.LoadSound(s.file, true, false);
    }
  }
  std::size_t Heard(std::int16_t value) { return sound.CountSamples(400, value); }

  // A wait for a sound's end: the clock moves on as it is read, and every
  // pump mixes the next 10 ms, counting the samples of the value.
  static inline TVirtualSound* listening = nullptr;
  static inline std::int16_t listenedValue = 0;
  static inline std::size_t listened = 0;
  // The state is static because the pump hook is a lambda with no captures, which can reach only
  // statics. 441 samples per pump is 10 ms at 44.1 kHz.
  void ListenWhileWaiting(std::int16_t value) {
    listening = &sound;
    listenedValue = value;
    listened = 0;
    plat::SetVirtualClockStep(1);
    plat::SetPumpHook([] { listened += listening->CountSamples(441, listenedValue); });
  }
  // The hook and the clock step are cleared before the base tear-down, so an assertion that fails
  // during a listen cannot leave the hook pointing at this test's sound.
  void TearDown() override {
    plat::SetPumpHook(nullptr);
    plat::SetVirtualClockStep(0);
    RatchetTest::TearDown();
  }

  TVirtualSound sound;
};

// One click each for a miss, the start of a removal, an undo, and a repeat on the undone bolt.
// Each marker heard for exactly kFrames samples shows that its sound played to its end.
TEST_F(RatchetSoundTest, EachStepOfTheWorkHasItsSound) {
  TAuto* car = EnterRegion(1);
  LoadMarkerSounds();
  TPart* fan = car->FindPart(3);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  const TPoint onFan = PointOnPart(fan);
  const TPoint empty = EmptyPoint();
  ASSERT_GE(onFan.x, 0);
  ASSERT_GE(empty.x, 0);

  ClickAt(empty);
  EXPECT_EQ(Heard(700), kFrames) << "a click on nothing blows air";
  ClickAt(onFan);
  EXPECT_EQ(Heard(300), kFrames) << "the removal starts with the magnet";
  SettleCamera();
  const TPoint bolt = PointOnBolt(0);
  ASSERT_GE(bolt.x, 0);
  ClickAt(bolt);
  EXPECT_EQ(Heard(2400), kFrames) << "a bolt undone";
  ClickAt(bolt);
  EXPECT_EQ(Heard(700), kFrames) << "an undone bolt again: air";
  EXPECT_EQ(Ratchet().boltsLeft, 1);
}

// Cancel plays one fasten sound for each undone bolt and waits for each. Two bolts give 2 * 60 =
// 120 samples of 2300, a count that overlapping sounds would break by mixing to 4600.
TEST_F(RatchetSoundTest, CancelFastensTheUndoneBoltsAgainOneSoundAfterTheOther) {
  TAuto* car = EnterRegion(1);
  LoadMarkerSounds();
  TPart* fan = car->FindPart(3);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f), TVector3(0.0f, 3.5f, 0.0f),
                 TVector3(0.0f, 2.5f, 0.0f)});
  ClickAt(PointOnPart(fan));
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kRemoving);
  SettleCamera();
  int undone = 0;
  for (int i = 0; i < 4 && undone < 2; ++i) {
    const TPoint bolt = PointOnBolt(i);
    if (bolt.x < 0) continue;
    ClickAt(bolt);
    ++undone;
  }
  ASSERT_EQ(Ratchet().boltsLeft, 2);
  Heard(0);

  // Two fastening sounds, never both at once (that would mix to twice the
  // value).
  ListenWhileWaiting(2300);
  Ratchet().Cancel();
  // The hook and the step are cleared as soon as Cancel returns, so only samples mixed during its
  // waits are counted.
  plat::SetPumpHook(nullptr);
  plat::SetVirtualClockStep(0);
  EXPECT_EQ(listened, 2 * kFrames);
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle);
  EXPECT_TRUE(OnCar(fan));
}

// With no bolts the attach completes at once, yet the start sound of value 200 still plays and no
// dialog is left up.
TEST_F(RatchetSoundTest, AnAttachOfAPartWithoutBoltsStillPlaysItsStart) {
  TAuto* car = EnterRegion(1);
  LoadMarkerSounds();
  TPart* plugs = car->FindPart(5);
  SetBolts(plugs, {});
  ASSERT_TRUE(CurrentMechanic->RemovePart(plugs));
  Ratchet().StartAttach(plugs);
  EXPECT_TRUE(OnCar(plugs));
  EXPECT_EQ(Heard(200), kFrames);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

// The waits for a sound's end that hold the game: the ratchet's cancel, a
// repair and a scrap. A click made during one is handled neither then nor
// after it, when it would reach whatever lies under the pointer (here a part
// of the car, which a click starts taking off); the next click is handled.
enum class Wait { RatchetCancel, Repair, Scrap };

// Each parameter pairs which wait runs with whether the left button is still held when the wait
// ends.
class SoundWaitTest : public RatchetSoundTest, public testing::WithParamInterface<std::tuple<Wait, bool>> {
 protected:
  // The marker value of the sound waited for.
  std::int16_t Prepare(Wait wait, TAuto* car) {
    switch (wait) {
      case Wait::RatchetCancel:
        // The ratchet case starts a removal and undoes one bolt, so the later Cancel has one bolt
        // to fasten again and plays one fasten sound of value 2300.
        Ratchet().StartRemoval(car->FindPart(3));
        Ratchet().RemoveBolt(0);
        return 2300;
      case Wait::Repair:
        TVirtualSound::WriteMarker("Data/Sound8/misc/repair.wav", kFrames, 1100);
        CurrentMechanic->repairSound = Resourcer.LoadSound("misc/repair.wav", true, true);
        return 1100;
      case Wait::Scrap:
        TVirtualSound::WriteMarker("Data/Sound8/misc/toilet2.wav", kFrames, 1200);
        CurrentMechanic->flushSound = Resourcer.LoadSound("misc/toilet2.wav", true, true);
        // The scrap case adds a worn part to the bin, which Run then scraps as binParts[0].
        CurrentMechanic->currentPartsBank->binParts.Add(new TPart(1, 5, kConditionWorn));
        return 1200;
    }
    return 0;
  }
  // Run performs the blocking step itself; Prepare must have loaded that step's marker sound first
  // so the wait has something to play.
  void Run(Wait wait, TAuto* car) {
    switch (wait) {
      case Wait::RatchetCancel:
        Ratchet().Cancel();
        break;
      case Wait::Repair:
        EXPECT_TRUE(CurrentMechanic->RepairPart(car->FindPart(5)));
        break;
      case Wait::Scrap:
        EXPECT_TRUE(CurrentMechanic->ScrapPart(CurrentMechanic->currentPartsBank->binParts[0]));
        break;
    }
  }
};

TEST_P(SoundWaitTest, AClickMadeDuringTheWaitIsNotHandledAfterIt) {
  const auto& [wait, heldPastTheWait] = GetParam();
  TAuto* car = EnterRegion(1);
  LoadMarkerSounds();
  TPart* fan = car->FindPart(3);
  SetBolts(fan, {TVector3(0.0f, 3.0f, 1.2f), TVector3(0.0f, 3.0f, -1.2f)});
  const TPoint onFan = PointOnPart(fan);
  ASSERT_GE(onFan.x, 0);
  const std::int16_t value = Prepare(wait, car);
  MoveTo(onFan);
  Heard(0);

  // The press, and the release too unless the button is held, are queued before the wait starts,
  // so they arrive while the sound plays. A pending count of zero afterwards shows that they were
  // consumed during the wait.
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  if (!heldPastTheWait) plat::ScriptButtonUp(Next(), plat::MouseLeft);
  ListenWhileWaiting(value);
  Run(wait, car);
  plat::SetPumpHook(nullptr);
  plat::SetVirtualClockStep(0);
  // listened equal to kFrames means the one sound played exactly to its end while the call was
  // blocking.
  ASSERT_EQ(listened, kFrames) << "the sound played to its end during the wait";
  ASSERT_EQ(plat::ScriptedInputPending(), 0u) << "the press came during the wait";
  ASSERT_EQ(Ratchet().mode, TAirRatchet::kIdle);

  // Two frames give any left-over click a chance to be handled. With the button held, the release
  // comes only now, after the wait, and it still must not start a removal.
  Frame();
  Frame();
  if (heldPastTheWait) Release();
  Frame();
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kIdle) << "the click reached the part after the wait";
  // No magnet samples confirm that the removal sound never started, not only that the mode is back
  // at idle.
  EXPECT_EQ(Heard(300), 0u) << "no removal's magnet";

  ClickAt(onFan);
  EXPECT_EQ(Ratchet().mode, TAirRatchet::kRemoving) << "a click after the wait works";
}

// The name is built from the wait and the button case; for example, {Repair, true} gives
// ARepairHeldPastIt. The array order must follow the enum order.
std::string SoundWaitName(const testing::TestParamInfo<SoundWaitTest::ParamType>& info) {
  static const char* const kNames[] = {"TheRatchetsCancel", "ARepair", "AScrap"};
  return std::string(kNames[int(std::get<0>(info.param))]) +
         (std::get<1>(info.param) ? "HeldPastIt" : "ClickedWithinIt");
}

// Combine makes all 3 x 2 = 6 pairs of wait and button case.
INSTANTIATE_TEST_SUITE_P(EveryWait, SoundWaitTest,
                         testing::Combine(testing::Values(Wait::RatchetCancel, Wait::Repair, Wait::Scrap),
                                          testing::Bool()),
                         SoundWaitName);

}  // namespace
