// The UI element tree: which operation each event code reaches, and how
// containers pass events on to their children.

#include "Src/uielement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/container.h"

namespace {

// Records every operation it receives as "name x,y" or "name code".
class TRecorder : public TUIElement {
 public:
  // The log is shared and not owned, so several elements can write into one vector; the name
  // prefix, such as "a ", tells their entries apart and keeps their order visible.
  explicit TRecorder(std::vector<std::string>* aLog, std::string aName = "")
      : log(aLog), name(std::move(aName)) {}

  void OnLeftHeld(TPoint p) override { Note("LeftHeld", p); }
  void OnLeftDown(TPoint p) override { Note("LeftDown", p); }
  void OnLeftUp(TPoint p) override { Note("LeftUp", p); }
  void OnRightHeld(TPoint p) override { Note("RightHeld", p); }
  void OnRightDown(TPoint p) override { Note("RightDown", p); }
  void OnRightUp(TPoint p) override { Note("RightUp", p); }
  void OnMouseMove(TPoint p) override { Note("MouseMove", p); }
  void OnMouseReserved(TPoint p) override { Note("MouseReserved", p); }
  void OnFrame(TPoint p) override { Note("Frame", p); }
  // Key operations get only the event's first value, so TUIEvent(kEventKeyDown, 7, 9) logs
  // "KeyDown 7" and the 9 is dropped.
  void OnKeyDown(int code) override { log->push_back(name + "KeyDown " + std::to_string(code)); }
  void OnKeyUp(int code) override { log->push_back(name + "KeyUp " + std::to_string(code)); }
  void OnRefresh() override { log->push_back(name + "Refresh"); }

 private:
  // Mouse operations log the name, the operation and the point, e.g. "a LeftDown 20,20".
  void Note(const char* what, TPoint p) {
    log->push_back(name + what + " " + std::to_string(p.x) + "," + std::to_string(p.y));
  }
  std::vector<std::string>* log;
  std::string name;
};

// A panel that records what reaches the panel itself.
class TRecordingPanel : public TPanel {
 public:
  // Only three operations are recorded; the tests show the panel's own operation logged before any
  // child's.
  explicit TRecordingPanel(std::vector<std::string>* aLog) : log(aLog) {}
  void OnLeftDown(TPoint) override { log->push_back("panel LeftDown"); }
  void OnRefresh() override { log->push_back("panel Refresh"); }
  void OnKeyDown(int) override { log->push_back("panel KeyDown"); }

 private:
  std::vector<std::string>* log;
};

// Every code goes to a fresh recorder; the table includes kEventUnused, zero and codes with other
// high parts, all of which must reach no operation.
TEST(UIElement, EachCodeReachesItsOperation) {
  struct Case {
    std::int32_t code;
    const char* expected;  // empty: ignored
  };
  const Case cases[] = {
      {kEventLeftHeld, "LeftHeld 7,9"},
      {kEventLeftDown, "LeftDown 7,9"},
      {kEventLeftUp, "LeftUp 7,9"},
      {kEventRightHeld, "RightHeld 7,9"},
      {kEventRightDown, "RightDown 7,9"},
      {kEventUnused, ""},
      {kEventMouseMove, "MouseMove 7,9"},
      {kEventMouseReserved, "MouseReserved 7,9"},
      {kEventFrame, "Frame 7,9"},
      {kEventKeyDown, "KeyDown 7"},
      {kEventKeyUp, "KeyUp 7"},
      {kEventRefresh, "Refresh"},
      {0x10000, ""},
      {0x1000A, ""},
      {0x20003, ""},
      {0x30002, ""},
      {0x40001, ""},
      {0, ""},
  };
  // A new log and element for each case, so entries of one code cannot show up under another.
  for (const Case& c : cases) {
    std::vector<std::string> log;
    TRecorder element(&log);
    element.HandleEvent(TUIEvent(c.code, 7, 9));
    // An empty expected string marks a code that must be ignored.
    if (c.expected[0] == '\0') {
      EXPECT_TRUE(log.empty()) << std::hex << c.code;
    } else {
      EXPECT_EQ(log, std::vector<std::string>{c.expected}) << std::hex << c.code;
    }
  }
}

// A default element is clean, plain and has an all-zero rect; SetDirty toggles the flag both ways.
TEST(UIElement, StartsCleanAndKeepsItsDirtyFlag) {
  TUIElement element;
  EXPECT_FALSE(element.IsDirty());
  EXPECT_EQ(element.kind, kElementPlain);
  EXPECT_EQ(element.rect, TRect(0, 0, 0, 0));
  element.SetDirty(true);
  EXPECT_TRUE(element.IsDirty());
  element.SetDirty(false);
  EXPECT_FALSE(element.IsDirty());
}

// Rects include their edges: a is (10,10)-(20,20) and b is (15,15)-(40,40), so (20,20) reaches
// both, in the order they were added, while (41,15) and (9,12) reach only the panel.
TEST(Container, MouseEventsReachChildrenWhoseRectHoldsThePointIncludingTheEdges) {
  std::vector<std::string> log;
  TRecordingPanel panel(&log);
  TRecorder a(&log, "a ");
  TRecorder b(&log, "b ");
  a.rect = TRect(10, 10, 20, 20);
  b.rect = TRect(15, 15, 40, 40);
  panel.children.Add(&a);
  panel.children.Add(&b);

  const struct {
    int x, y;
    std::vector<std::string> expected;
  } cases[] = {
      {20, 20, {"panel LeftDown", "a LeftDown 20,20", "b LeftDown 20,20"}},  // right and bottom edges
      {10, 10, {"panel LeftDown", "a LeftDown 10,10"}},                      // left and top edges
      {40, 15, {"panel LeftDown", "b LeftDown 40,15"}},
      {41, 15, {"panel LeftDown"}},
      {9, 12, {"panel LeftDown"}},
  };
  for (const auto& c : cases) {
    log.clear();
    panel.HandleEvent(TUIEvent(kEventLeftDown, c.x, c.y));
    EXPECT_EQ(log, c.expected) << c.x << "," << c.y;
  }
}

// Add(nullptr) then SetSize(3) leaves slot 1 empty; the pass must skip it. Key events ignore
// rects, so b at (500,500) is still reached, and code 0x1C is logged as 28.
TEST(Container, KeyEventsReachEveryChildAndNullSlotsAreSkipped) {
  std::vector<std::string> log;
  TRecordingPanel panel(&log);
  TRecorder a(&log, "a ");
  TRecorder b(&log, "b ");
  b.rect = TRect(500, 500, 510, 510);
  panel.children.Add(&a);
  panel.children.Add(nullptr);
  panel.children.SetSize(3);
  panel.children[2] = &b;
  panel.HandleEvent(TUIEvent(kEventKeyDown, 0x1C, 0));
  EXPECT_EQ(log, (std::vector<std::string>{"panel KeyDown", "a KeyDown 28", "b KeyDown 28"}));
}

// refreshChildren starts true; clearing it stops Refresh at the panel itself.
TEST(Container, RefreshGoesToChildrenOnlyWhileTheFlagIsSet) {
  std::vector<std::string> log;
  TRecordingPanel panel(&log);
  TRecorder child(&log, "child ");
  panel.children.Add(&child);
  EXPECT_TRUE(panel.refreshChildren);
  panel.HandleEvent(TUIEvent(kEventRefresh));
  EXPECT_EQ(log, (std::vector<std::string>{"panel Refresh", "child Refresh"}));
  log.clear();
  panel.refreshChildren = false;
  panel.HandleEvent(TUIEvent(kEventRefresh));
  EXPECT_EQ(log, std::vector<std::string>{"panel Refresh"});
}

// The inner panel records nothing. At (155,155) it holds the point and passes it to leaf; at
// (20,20) its rect (100..200) misses, so its child outside, though holding that point, is never
// reached.
TEST(Container, NestedContainersPassMouseEventsOutermostFirst) {
  std::vector<std::string> log;
  TRecordingPanel outer(&log);
  TPanel inner;
  inner.rect = TRect(100, 100, 200, 200);
  TRecorder leaf(&log, "leaf ");
  leaf.rect = TRect(150, 150, 160, 160);
  TRecorder outside(&log, "outside ");
  outside.rect = TRect(0, 0, 50, 50);
  inner.children.Add(&leaf);
  inner.children.Add(&outside);  // outside the inner panel: never reached through it
  outer.children.Add(&inner);
  outer.HandleEvent(TUIEvent(kEventLeftDown, 155, 155));
  outer.HandleEvent(TUIEvent(kEventLeftDown, 20, 20));
  EXPECT_EQ(log, (std::vector<std::string>{"panel LeftDown", "leaf LeftDown 155,155", "panel LeftDown"}));
}

// A child that adds a further child while it handles an event.
class TAdder : public TUIElement {
 public:
  // The extra child is added once and then cleared, so later key events add nothing more.
  TAdder(TContainer* aOwner, TUIElement* aExtra) : owner(aOwner), extra(aExtra) {}
  void OnKeyDown(int) override {
    if (extra) owner->children.Add(extra);
    extra = nullptr;
  }

 private:
  TContainer* owner;
  TUIElement* extra;
};

// The adder appends late while the panel is passing the key event; the expected log shows late is
// still reached in that same pass.
TEST(Container, ChildrenAddedDuringThePassAreReached) {
  std::vector<std::string> log;
  TPanel panel;
  TRecorder late(&log, "late ");
  TAdder adder(&panel, &late);
  panel.children.Add(&adder);
  panel.HandleEvent(TUIEvent(kEventKeyDown, 2, 0));
  EXPECT_EQ(log, std::vector<std::string>{"late KeyDown 2"});
}

// Children are not owned by the panel: after deleting it the child still handles events.
TEST(Container, DeletingAPanelLeavesItsChildrenAlive) {
  std::vector<std::string> log;
  TRecorder child(&log, "child ");
  auto* panel = new TPanel;
  panel->children.Add(&child);
  delete panel;
  child.HandleEvent(TUIEvent(kEventRefresh));
  EXPECT_EQ(log, std::vector<std::string>{"child Refresh"});
}

}  // namespace
