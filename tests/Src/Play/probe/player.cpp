#include "Src/Play/probe/player.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>

#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/uielement.h"
#include "platform/clock.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"

namespace {

// Time a stage may wait for its screen before the play gives up. Real time,
// not game time: some waits (a sound played to its end) take real time
// while the virtual clock races on.
constexpr auto StagePatience = std::chrono::seconds(90);
// Game time after a stage's scripted input has played out before the next
// stage looks at the screen: long enough for a screen change to finish.
constexpr std::uint32_t SettleMs = 300;
constexpr std::uint32_t Gap = 60;

// The time of the last scripted event.
std::uint32_t cursor = 0;

std::uint32_t Later() {
  cursor += Gap;
  return cursor;
}

// Letters of the US layout by their set-1 scan codes.
int LetterScanCode(char letter) {
  static const char rows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static const int firsts[] = {0x10, 0x1E, 0x2C};
  for (int row = 0; row < 3; ++row)
    for (int i = 0; rows[row][i]; ++i)
      if (rows[row][i] == std::tolower(static_cast<unsigned char>(letter))) return firsts[row] + i;
  return plat::ScanSpace;
}

std::string Cash() {
  if (!CurrentMechanic) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(CurrentMechanic->cash));
  return text;
}

std::string chosenPlay = "new";

const std::vector<TStage>& Stages() {
  static const std::vector<TStage> stages = MakePlayScript(chosenPlay);
  return stages;
}

std::size_t stage = 0;
bool entered = false;
std::chrono::steady_clock::time_point waitingSince;
bool started = false;

bool OutOfPatience() { return std::chrono::steady_clock::now() - waitingSince > StagePatience; }

void NextStage() {
  ++stage;
  entered = false;
  waitingSince = std::chrono::steady_clock::now();
}

}  // namespace

void ChoosePlay(const std::string& play) { chosenPlay = play; }

void Pause(std::uint32_t ms) { cursor += ms; }

void MoveTo(int x, int y) { plat::ScriptMouseMove(Later(), x, y); }

void Press() { plat::ScriptButtonDown(Later(), plat::MouseLeft); }

void Release() { plat::ScriptButtonUp(Later(), plat::MouseLeft); }

void PressRight() { plat::ScriptButtonDown(Later(), plat::MouseRight); }

void ReleaseRight() { plat::ScriptButtonUp(Later(), plat::MouseRight); }

void Click(int x, int y) {
  MoveTo(x, y);
  Press();
  Release();
}

void ClickCentre(const TUIElement& element) {
  Click((element.rect.left + element.rect.right) / 2, (element.rect.top + element.rect.bottom) / 2);
}

void KeyDown(int scanCode) { plat::ScriptKeyDown(Later(), scanCode); }

void KeyUp(int scanCode) { plat::ScriptKeyUp(Later(), scanCode); }

void Key(int scanCode) {
  KeyDown(scanCode);
  KeyUp(scanCode);
}

void Type(const std::string& text) {
  for (char c : text) {
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    if (upper) KeyDown(plat::ScanLeftShift);
    Key(LetterScanCode(c));
    if (upper) KeyUp(plat::ScanLeftShift);
  }
}

bool Showing(const TUIElement* element) { return element && EventDispatcher.defaultTarget == element; }

void RecordPlay(const std::string& line) {
  std::ofstream out(PlayRecordFile, std::ios::app);
  out << line << '\n';
}

void PlayOnPump() {
  const std::uint32_t now = plat::NowMs();

  if (!started) {
    started = true;
    cursor = now;
    waitingSince = std::chrono::steady_clock::now();
  }
  if (stage > Stages().size()) return;
  if (stage == Stages().size()) {
    // The last stage ends the game; one that goes on gets stopped.
    if (OutOfPatience()) {
      RecordPlay("stuck after the last stage");
      ++stage;
      plat::RequestQuit(0);
    }
    return;
  }
  if (plat::ScriptedInputPending() > 0) return;
  if (static_cast<std::int32_t>(now - (cursor + SettleMs)) < 0) return;
  const TStage& current = Stages()[stage];
  // A repeating stage may find its work done before it ever acts (a part
  // without bolts comes off at once).
  if (current.done && current.done()) {
    if (!entered) RecordPlay(current.name + " " + Cash());
    NextStage();
    return;
  }
  if (OutOfPatience()) {
    // What held the play up, when it is one of the mechanic's messages.
    std::string showing;
    if (CurrentMechanic && Showing(&CurrentMechanic->messageBox))
      showing = std::string(" at \"") + CurrentMechanic->messageBox.title.GetText() + "\": " +
                CurrentMechanic->messageBox.text.GetText();
    RecordPlay("stuck " + current.name + showing);
    stage = Stages().size() + 1;
    plat::RequestQuit(0);
    return;
  }
  if (!current.ready()) return;
  if (!entered) RecordPlay(current.name + " " + Cash());
  entered = true;
  cursor = now;
  current.act();
  if (!current.done) NextStage();
}
