#include "Src/Play/probe/player.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include "Src/SignIn/signin.h"
#include "Src/WorkShop/workshop.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/screens.h"
#include "platform/clock.h"
#include "platform/messagequeue.h"
#include "platform/mouse.h"
#include "platform/scancodes.h"
#include "platform/scriptedinput.h"

namespace {

// A stage: what must be on screen before the player acts, and the act.
struct TStage {
  const char* name;
  std::function<bool()> ready;
  std::function<void()> act;
};

// Game time a stage may wait for its screen before the play gives up.
constexpr std::uint32_t StagePatienceMs = 60000;
// Game time after a stage's scripted input has played out before the next
// stage looks at the screen: long enough for a screen change to finish.
constexpr std::uint32_t SettleMs = 300;

// The time at which the next scripted event goes; each one a little later
// than the one before, so that every press and release lands in a frame of
// its own.
std::uint32_t cursor = 0;
constexpr std::uint32_t Gap = 60;

std::uint32_t Later() {
  cursor += Gap;
  return cursor;
}

void Click(int x, int y) {
  plat::ScriptMouseMove(Later(), x, y);
  plat::ScriptButtonDown(Later(), plat::MouseLeft);
  plat::ScriptButtonUp(Later(), plat::MouseLeft);
}

void ClickCentre(const TUIElement& element) {
  Click((element.rect.left + element.rect.right) / 2, (element.rect.top + element.rect.bottom) / 2);
}

void Key(int scanCode) {
  plat::ScriptKeyDown(Later(), scanCode);
  plat::ScriptKeyUp(Later(), scanCode);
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

void Type(const std::string& text) {
  for (char c : text) {
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    if (upper) plat::ScriptKeyDown(Later(), plat::ScanLeftShift);
    Key(LetterScanCode(c));
    if (upper) plat::ScriptKeyUp(Later(), plat::ScanLeftShift);
  }
}

bool Showing(const TUIElement* screen) {
  return screen && EventDispatcher.defaultTarget == screen;
}

std::string Cash() {
  if (!CurrentMechanic) return "-";
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(CurrentMechanic->cash));
  return text;
}

const std::vector<TStage>& Stages() {
  static const std::vector<TStage> stages = {
      {"sign-in",
       [] { return Showing(SignIn) && SignIn->rows[0].newButton.state == kButtonUp; },
       [] {
         ClickCentre(SignIn->rows[0].newButton);
         Type("Kit");
         Key(plat::ScanEnter);
       }},
      {"created",
       [] { return Showing(SignIn) && SignIn->rows[0].summary; },
       [] {
         const TMechanicRow& row = SignIn->rows[0];
         Click((row.hoverRect.left + row.hoverRect.right) / 2, (row.hoverRect.top + row.hoverRect.bottom) / 2);
       }},
      {"workshop", [] { return Showing(WorkShop); }, [] {}},
      {"quit",
       [] { return true; },
       [] {
         plat::ScriptKeyDown(Later(), plat::ScanAlt);
         plat::ScriptKeyDown(Later(), plat::ScanF4);
       }},
  };
  return stages;
}

std::size_t stage = 0;
std::uint32_t waitingSince = 0;
bool started = false;

}  // namespace

void RecordPlay(const std::string& line) {
  std::ofstream out(PlayRecordFile, std::ios::app);
  out << line << '\n';
}

void PlayOnPump() {
  const std::uint32_t now = plat::NowMs();
  if (!started) {
    started = true;
    waitingSince = cursor = now;
  }
  if (stage >= Stages().size() || plat::ScriptedInputPending() > 0) return;
  if (static_cast<std::int32_t>(now - (cursor + SettleMs)) < 0) return;
  const TStage& current = Stages()[stage];
  if (current.ready()) {
    RecordPlay(std::string(current.name) + " " + Cash());
    cursor = now;
    current.act();
    ++stage;
    waitingSince = now;
  } else if (now - waitingSince > StagePatienceMs) {
    RecordPlay(std::string("stuck ") + current.name);
    stage = Stages().size();
    plat::RequestQuit(0);
  }
}
