// The tool base and the car view's hand-over of the mouse to the current
// tool.

#include "Src/WorkShop/tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/WorkShop/workshop_fixture.h"

namespace {

// Notes every operation it receives, with the position.
class TRecordingTool : public TTool {
 public:
  void OnFrame(TPoint p) override { Note("frame", p); }
  void OnLeftDown(TPoint p) override { Note("left down", p); }
  void OnLeftUp(TPoint p) override { Note("left up", p); }
  void OnLeftHeld(TPoint p) override { Note("left held", p); }
  void OnRightDown(TPoint p) override { Note("right down", p); }

  // Got scans calls linearly for any entry equal to the given name, so it ignores both order and
  // how often an operation arrived.
  bool Got(const std::string& what) const {
    for (const std::string& each : calls)
      if (each == what) return true;
    return false;
  }
  std::vector<std::string> calls;
  // last starts at (-1, -1), a position no operation reports here, and each Note overwrites it, so
  // it holds only the most recent position.
  TPoint last{-1, -1};

 private:
  void Note(const char* what, TPoint p) {
    calls.push_back(what);
    last = p;
  }
};

TEST_F(WorkShopTest, ANewToolHasNoPictureNameOrArea) {
  TTool tool;
  EXPECT_EQ(tool.pointerPicture, nullptr);
  EXPECT_TRUE(tool.displayName.IsEmpty());
  EXPECT_EQ(tool.origin, TPoint(0, 0));
  EXPECT_EQ(tool.area.width, 0);
  EXPECT_EQ(tool.area.height, 0);
  // The base's operations do nothing.
  tool.OnFrame(TPoint(10, 10));
  tool.OnLeftDown(TPoint(10, 10));
  tool.OnRightDown(TPoint(10, 10));
}

TEST_F(WorkShopTest, LoadPointerTakesThePictureAndTheCarViewAsItsArea) {
  TRecordingTool tool;
  tool.LoadPointer("Pointers\\Wrench.tga");
  ASSERT_NE(tool.pointerPicture, nullptr);
  // The pointers are compared, not the pictures, so loading the same file as the air ratchet must
  // give the very same picture object.
  EXPECT_EQ(tool.pointerPicture, WorkShop->airRatchet.pointerPicture) << "one shared picture";
  // The expected area is the car view's rectangle: from (5, 85), 380 wide and 257 high, so it
  // spans x 5 to 385 and y 85 to 342.
  EXPECT_EQ(tool.area.x, 5);
  EXPECT_EQ(tool.area.y, 85);
  EXPECT_EQ(tool.area.width, 380);
  EXPECT_EQ(tool.area.height, 257);
  // MakeCurrent is expected to do two things: set the workshop's current tool and put the tool's
  // picture into the dispatcher's pointer.
  tool.MakeCurrent();
  EXPECT_EQ(WorkShop->currentTool, &tool);
  EXPECT_EQ(EventDispatcher.pointer.tool, tool.pointerPicture);
  // The tool is local, so the air ratchet is made current again before the test returns; otherwise
  // currentTool would point at a destroyed object.
  WorkShop->MakeToolCurrent(kToolAirRatchet);
  EXPECT_EQ(WorkShop->currentTool, &WorkShop->airRatchet);
}

TEST_F(WorkShopTest, TheCarViewHandsTheMouseToTheCurrentTool) {
  SignInWithCar();
  WorkShop->SetActive();
  TRecordingTool tool;
  tool.MakeCurrent();
  // Point (200, 200) lies inside the car view's area, so the frame goes to the tool with that
  // position.
  plat::ScriptMouseMove(Next(), 200, 200);
  Frame();
  EXPECT_TRUE(tool.Got("frame"));
  EXPECT_EQ(tool.last, TPoint(200, 200));
  EXPECT_TRUE(WorkShop->carView.pointerInside);
  EXPECT_TRUE(EventDispatcher.pointer.toolMode);
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  // This second frame, with the left button still down, is where "left held" is expected to
  // arrive.
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseRight);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseRight);
  Frame();
  for (const char* what : {"left down", "left held", "left up", "right down"})
    EXPECT_TRUE(tool.Got(what)) << what;

  // While input is blocked nothing reaches the tool.
  tool.calls.clear();
  WorkShop->carView.inputBlocked = true;
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  EXPECT_TRUE(tool.calls.empty());
  WorkShop->carView.inputBlocked = false;
  WorkShop->MakeToolCurrent(kToolAirRatchet);
}

TEST_F(WorkShopTest, WithoutACarTheToolGetsNoFramesButTheButtons) {
  SignInWithoutCar();
  WorkShop->SetActive();
  TRecordingTool tool;
  tool.MakeCurrent();
  plat::ScriptMouseMove(Next(), 200, 200);
  Frame();
  plat::ScriptButtonDown(Next(), plat::MouseLeft);
  Frame();
  plat::ScriptButtonUp(Next(), plat::MouseLeft);
  Frame();
  // Without a car, the frames and tool mode are withheld, but button presses still reach the tool.
  EXPECT_FALSE(tool.Got("frame"));
  EXPECT_FALSE(EventDispatcher.pointer.toolMode);
  EXPECT_TRUE(tool.Got("left down")) << "the tools test for a car themselves";
  WorkShop->MakeToolCurrent(kToolAirRatchet);
}

}  // namespace
