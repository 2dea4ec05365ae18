#pragma once
// The game's start options, read once from the command line. The launcher
// starts the game with " -Vid " + a mode word + " -MustBeHere".

// Developer starts: a new car of this model (-CarID), a job (-JobID), and the
// skill level index of the developer mechanic (-Skill).
extern int StartCarID;
extern int StartSkill;
// 0 no sound, 1 low, 2 high, 3 automatic (the diagnostics choose 1 or 2).
extern int SoundQuality;
extern bool ShowFPS;
extern int StartJobID;
// 0 software 8-bit, 1 Direct3D 16-bit, 2 Direct3D falling back to software.
extern int VideoMode;
extern bool AllowScreenshots;
extern bool PrintableSnaps;

// Reads the process's command line into the options above. False (after an
// info line) when "-MustBeHere" is not among its words.
bool ParseCommandLine();
// The same for a given text, which begins with the program's path.
bool ParseCommandLine(const char* commandLine);
