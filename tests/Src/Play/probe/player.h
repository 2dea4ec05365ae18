#pragma once
// The scripted player of a whole game: stages that each wait for a screen or
// dialog and then script the clicks and keys a player would make there.

#include <string>

// The record of the play, written in the game folder.
inline constexpr const char* PlayRecordFile = "Play.txt";

// Appends a line to the record, flushed at once (the game may end any time).
void RecordPlay(const std::string& line);

// Runs on every pump of the game's event queue: moves the play on.
void PlayOnPump();
