#pragma once
// The scripted player of a whole game: stages that each wait for a screen or
// dialog and then script the clicks and keys a player would make there.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TUIElement;

// The record of the play, written in the game folder.
inline constexpr const char* PlayRecordFile = "Play.txt";

// Appends a line to the record, flushed at once (the game may end any time).
void RecordPlay(const std::string& line);

// Runs on every pump of the game's event queue: moves the play on.
void PlayOnPump();

// A stage: what must be on screen before the player acts, and the act. A
// stage with `done` repeats its act whenever it is ready, until done holds.
// Its name and the mechanic's cash go to the record when it first acts.
struct TStage {
  std::string name;
  std::function<bool()> ready;
  std::function<void()> act;
  std::function<bool()> done;
};

// The walk through the game (playscript.cpp): "new" for a new mechanic's
// first jobs, "trade" for the auction, paint, catalog and car lot of the
// developer car start.
std::vector<TStage> MakePlayScript(const std::string& play);

// The play chosen on the probe's command line.
void ChoosePlay(const std::string& play);

// Scripted input, each event a little later than the one before, so that
// every press and release lands in a frame of its own.
void Pause(std::uint32_t ms);
void MoveTo(int x, int y);
void Press();
void Release();
void PressRight();
void ReleaseRight();
void Click(int x, int y);
void ClickCentre(const TUIElement& element);
void Key(int scanCode);
void KeyDown(int scanCode);
void KeyUp(int scanCode);
void Type(const std::string& text);

// The element is the active screen or the open dialog.
bool Showing(const TUIElement* element);
