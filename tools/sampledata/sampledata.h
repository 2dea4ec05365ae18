#pragma once
// The game's sample data set: every file below "Data/" drawn by code.

#include <string>

namespace sampledata {

// Writes the whole set below dataFolder, drawing text with the DejaVu fonts
// in fontFolder. False (with a message on stderr) when any file fails.
bool MakeSampleData(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
