#pragma once
// A player who moves and clicks the mouse while the workshop runs its frames,
// with each piece of input arriving at a chosen point of a frame: between
// two frames (the main loop's look at its messages), at the pointer's update
// that starts a frame, or at one of its updates while the workshop draws.
// Time passes inside the frames too, so the pointer's 17 ms end wherever the
// timing puts them, the drawing step included.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Src/WorkShop/workshop.h"
#include "Src/eventdispatcher.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/mouse.h"
#include "platform/scriptedinput.h"

enum class Arrival { BetweenFrames, FrameStart, Drawing };

// How time passes: the gaps between frames in turn, the time spent before
// each look at the input inside a frame in turn, and the time every reading
// of the clock takes.
struct TPlayerTiming {
  const char* what;
  std::vector<std::uint32_t> frameGaps;
  std::vector<std::uint32_t> spentPerPump;
  std::uint32_t clockStep;
};

// Timings of frames; whatever they are, the player lets the time the
// pointer waits for pass where the next input is due.
inline const TPlayerTiming PlayerTimings[] = {
    {"1 to 4 ms frames, each reading of the clock 1 ms", {2, 3, 1, 4, 2}, {0}, 1},
    {"frames of 5 to 40 ms, 17 ms spent in some", {5, 16, 1, 40}, {17, 0, 4}, 0},
    {"16 ms frames, up to 30 ms spent inside", {16}, {0, 17, 4, 25, 9, 18, 1, 30}, 2},
    {"40 ms frames, 17 ms spent at every look", {40}, {17}, 3},
};

// One piece of input: the pointer moved by (dx, dy), then the buttons
// pressed or released, all at the same instant. Unless `paced` is false, the
// next piece waits until the pointer has followed the cursor there and two
// frames have passed.
struct TPlayerInput {
  Arrival at;
  int dx = 0;
  int dy = 0;
  int press = 0;
  int release = 0;
  bool paced = true;
};

class TPointerPlayer {
 public:
  // Plays the input from the pointer's position; the workshop must be the
  // active screen.
  void Play(const TPlayerTiming& timing, const std::vector<TPlayerInput>& input) {
    Self() = this;
    watch.player = this;
    this->timing = &timing;
    queue = input;
    next = 0;
    pumps = 0;
    at = EventDispatcher.pointer.position;
    TUIElement* screen = EventDispatcher.defaultTarget;
    EventDispatcher.defaultTarget = &watch;
    plat::SetPumpHook(&Hook);
    plat::SetVirtualClockStep(timing.clockStep);
    int frames = 0;
    while ((next < queue.size() || !Settled()) && frames < 2000) {
      betweenFrames = true;
      plat::PumpEvents();
      betweenFrames = false;
      plat::AdvanceClock(timing.frameGaps[static_cast<std::size_t>(frames) % timing.frameGaps.size()]);
      if (Due(Arrival::FrameStart)) plat::AdvanceClock(TMousePointer::kUpdateIntervalMs);
      EventDispatcher.PumpFrame();
      ++frames;
      ++framesSince;
      if (observe) observe();
    }
    plat::SetVirtualClockStep(0);
    plat::SetPumpHook(nullptr);
    EventDispatcher.defaultTarget = screen;
    EXPECT_EQ(next, queue.size()) << "input left that never arrived";
  }

  // Runs at every look at the input and after every frame.
  void (*observe)() = nullptr;

  // Runs the workshop's per-frame step as the active screen does; first the
  // frame takes the pointer's time when input is due while it draws.
  class TDrawingWatch : public TUIElement {
   public:
    void OnRefresh() override {
      if (player->Due(Arrival::Drawing)) plat::AdvanceClock(TMousePointer::kUpdateIntervalMs);
      drawing = true;
      const TPoint before = EventDispatcher.pointer.position;
      WorkShop->OnRefresh();
      movedWhileDrawing += !(EventDispatcher.pointer.position == before);
      drawing = false;
    }
    TPointerPlayer* player = nullptr;
    bool drawing = false;
    // The times the pointer followed the cursor while the workshop drew.
    int movedWhileDrawing = 0;
  };
  TDrawingWatch watch;
  // How much input arrived at each point.
  int arrived[3] = {};

 private:
  static TPointerPlayer*& Self() {
    static TPointerPlayer* self = nullptr;
    return self;
  }

  // The pointer has followed the cursor to the last input, held inside the
  // screen, and the frames' events have had it.
  bool Settled() const {
    const TPoint held(std::clamp(at.x, 0, TMousePointer::kMaxX), std::clamp(at.y, 0, TMousePointer::kMaxY));
    return framesSince >= 2 && EventDispatcher.pointer.position == held;
  }
  // The next input waits for this point of a frame, and may come now.
  bool Due(Arrival point) const {
    return next < queue.size() && queue[next].at == point &&
           (next == 0 || !queue[next - 1].paced || Settled());
  }

  static void Hook() {
    TPointerPlayer& self = *Self();
    const std::vector<std::uint32_t>& spent = self.timing->spentPerPump;
    plat::AdvanceClock(spent[self.pumps++ % spent.size()]);
    if (self.observe) self.observe();
    const Arrival here = self.betweenFrames   ? Arrival::BetweenFrames
                         : self.watch.drawing ? Arrival::Drawing
                                              : Arrival::FrameStart;
    if (!self.Due(here)) return;
    const TPlayerInput& input = self.queue[self.next];
    const std::uint32_t now = plat::NowMs();
    if (input.dx != 0 || input.dy != 0) {
      self.at = TPoint(self.at.x + input.dx, self.at.y + input.dy);
      plat::ScriptMouseMove(now, self.at.x, self.at.y);
    }
    if (input.press) plat::ScriptButtonDown(now, input.press);
    if (input.release) plat::ScriptButtonUp(now, input.release);
    ++self.arrived[static_cast<int>(here)];
    ++self.next;
    self.framesSince = 0;
  }

  const TPlayerTiming* timing = nullptr;
  std::vector<TPlayerInput> queue;
  std::size_t next = 0;
  std::size_t pumps = 0;
  int framesSince = 2;
  bool betweenFrames = false;
  TPoint at;
};
