// The drawn mouse pointer: following the platform's pointer inside the
// screen, the screen under it, and the tool and carried pictures.

#include "Src/mousepointer.h"

#include <gtest/gtest.h>

#include <memory>

#include "Src/ui_fixture.h"
#include "platform/scriptedinput.h"

namespace {

class PointerTest : public UIScreenTest {
 protected:
  TMousePointer& pointer = EventDispatcher.pointer;

  void MoveTo(int x, int y) {
    plat::ScriptMouseMove(Next(), x, y);
    plat::AdvanceClock(20);
    pointer.Update(true);
  }
};

TEST_F(PointerTest, FollowsTheMouseAndRestoresWhatItCovered) {
  MoveTo(100, 100);
  EXPECT_EQ(pointer.position, TPoint(100, 100));
  EXPECT_EQ(Front(100, 100), kGlove);
  EXPECT_EQ(Front(109, 109), kGlove);
  EXPECT_EQ(Front(110, 110), kBackground) << "the glove's black is transparent";
  EXPECT_EQ(Back(100, 100), kBackground) << "the back buffer never holds the pointer";

  // Something drawn beside the pointer stays when the pointer moves on.
  TKitImage* mark = MakePicture(4, 4, [](int, int) { return Cube(5, 5, 5); });
  PasteBitmapToScreen(kFrontBuffer, TPoint(140, 100), mark);
  delete mark;
  MoveTo(300, 200);
  EXPECT_EQ(Front(100, 100), kBackground);
  EXPECT_EQ(Front(109, 109), kBackground);
  EXPECT_EQ(Front(140, 100), Cube(5, 5, 5));
  EXPECT_EQ(Front(300, 200), kGlove);

  pointer.Hide();
  EXPECT_TRUE(pointer.hidden);
  EXPECT_EQ(Front(300, 200), kBackground);
  pointer.Show();
  EXPECT_FALSE(pointer.hidden);
  EXPECT_EQ(Front(300, 200), kGlove);
}

TEST_F(PointerTest, StaysInsideTheScreenAndMovesThePlatformPointerBack) {
  MoveTo(700, 470);
  EXPECT_EQ(pointer.position, TPoint(TMousePointer::kMaxX, TMousePointer::kMaxY));
  int x = 0, y = 0;
  plat::GetCursorPosition(x, y);
  EXPECT_EQ(x, 624);
  EXPECT_EQ(y, 464);
  // The pointer picture reaches 16 pixels beyond the edge, clipped.
  EXPECT_EQ(Front(624, 464), kGlove);
  EXPECT_EQ(Front(633, 473), kGlove);
}

TEST_F(PointerTest, UpdatesWithin17MillisecondsDoNothing) {
  MoveTo(100, 100);
  plat::ScriptMouseMove(Next(), 200, 200);
  plat::AdvanceClock(16);
  pointer.Update(true);
  EXPECT_EQ(pointer.position, TPoint(100, 100));
  EXPECT_EQ(plat::ScriptedInputPending(), 1u) << "not even the message pump ran";
  plat::AdvanceClock(1);
  pointer.Update(true);
  EXPECT_EQ(pointer.position, TPoint(200, 200));
  EXPECT_EQ(Front(200, 200), kGlove);
}

TEST_F(PointerTest, AnUpdateWithoutRedrawMovesButDrawsNothing) {
  MoveTo(100, 100);
  plat::ScriptMouseMove(Next(), 200, 200);
  plat::AdvanceClock(20);
  pointer.Update(false);
  EXPECT_EQ(pointer.position, TPoint(200, 200));
  EXPECT_EQ(plat::ScriptedInputPending(), 0u);
  EXPECT_EQ(Front(200, 200), kBackground);
  EXPECT_EQ(Front(100, 100), kGlove);
}

TEST_F(PointerTest, TheToolPictureReplacesTheGloveUntilResetCursor) {
  std::unique_ptr<TKitImage> tool(MakePicture(8, 8, [](int, int) { return Cube(0, 0, 5); }));
  pointer.tool = tool.get();
  pointer.toolMode = true;
  MoveTo(100, 100);
  EXPECT_EQ(Front(100, 100), Cube(0, 0, 5));
  EXPECT_EQ(Front(108, 108), kBackground);
  pointer.ResetCursor();
  MoveTo(200, 100);
  EXPECT_EQ(Front(200, 100), kGlove);
  EXPECT_EQ(Front(100, 100), kBackground);
}

// A change of picture shows at the next update although the pointer rests:
// the tool mode switched on or off, another tool's picture, a picture
// carried. Without redraw nothing is drawn.
TEST_F(PointerTest, AChangedPictureShowsWithoutAMove) {
  std::unique_ptr<TKitImage> wrench(MakePicture(8, 8, [](int, int) { return Cube(0, 0, 5); }));
  std::unique_ptr<TKitImage> can(MakePicture(8, 8, [](int, int) { return Cube(0, 5, 0); }));
  std::unique_ptr<TKitImage> decal(MakePicture(6, 6, [](int, int) { return Cube(4, 2, 0); }));
  MoveTo(100, 200);
  ASSERT_EQ(Front(100, 200), kGlove);
  auto rest = [this](bool redraw = true) {
    plat::AdvanceClock(20);
    pointer.Update(redraw);
  };

  pointer.tool = wrench.get();
  pointer.toolMode = true;
  rest(false);
  EXPECT_EQ(Front(100, 200), kGlove) << "an update without redraw draws nothing";
  rest();
  EXPECT_EQ(Front(100, 200), Cube(0, 0, 5));
  EXPECT_EQ(Front(109, 209), kBackground) << "the glove underneath was taken away";

  pointer.tool = can.get();
  rest();
  EXPECT_EQ(Front(100, 200), Cube(0, 5, 0));

  pointer.CarryImage(decal.get());
  rest();
  EXPECT_EQ(Front(97, 197), Cube(4, 2, 0));
  pointer.DropImage();
  rest();
  EXPECT_EQ(Front(97, 197), kBackground);
  EXPECT_EQ(Front(100, 200), Cube(0, 5, 0));

  pointer.ResetCursor();
  rest();
  EXPECT_EQ(Front(100, 200), kGlove);
  EXPECT_EQ(Front(107, 207), kGlove) << "where the tool's picture was";
  EXPECT_EQ(Back(100, 200), kBackground);
}

TEST_F(PointerTest, ACarriedPictureIsCentredAndDrawnOnlyInTheCarArea) {
  constexpr int kCarried = Cube(4, 2, 0);
  std::unique_ptr<TKitImage> decal(MakePicture(21, 11, [](int, int) { return kCarried; }));
  pointer.toolMode = true;
  pointer.CarryImage(decal.get());
  EXPECT_TRUE(pointer.carrying);
  EXPECT_EQ(pointer.carryOffset, TPoint(-10, -5));

  MoveTo(100, 200);
  EXPECT_EQ(Front(90, 195), kCarried);
  EXPECT_EQ(Front(110, 205), kCarried);
  EXPECT_EQ(Front(89, 195), kBackground);
  EXPECT_EQ(Front(111, 205), kBackground);
  EXPECT_TRUE(pointer.restoreCarried);

  // Across the area's left edge only the part inside is drawn.
  MoveTo(5, 200);
  EXPECT_EQ(Front(4, 200), kBackground);
  EXPECT_EQ(Front(5, 200), kCarried);
  EXPECT_EQ(Front(100, 200), kBackground) << "the last place was restored";

  // Outside the area nothing of it is drawn, and no glove either.
  MoveTo(500, 400);
  EXPECT_EQ(Front(5, 200), kBackground);
  EXPECT_EQ(Front(500, 400), kBackground);
  EXPECT_EQ(Front(490, 395), kBackground);
  // Leaving that place puts back what was kept there, not an older glove's
  // background.
  MoveTo(550, 300);
  EXPECT_EQ(Front(500, 400), kBackground);
  EXPECT_EQ(Front(531, 431), kBackground);

  // A carried picture shows only in tool mode; after ResetCursor the glove
  // is drawn although the picture is still carried.
  pointer.ResetCursor();
  MoveTo(100, 200);
  EXPECT_TRUE(pointer.carrying);
  EXPECT_EQ(Front(100, 200), kGlove);
  EXPECT_EQ(Front(90, 195), kBackground);
  pointer.DropImage();
  EXPECT_FALSE(pointer.carrying);
}

}  // namespace
