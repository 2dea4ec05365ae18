#pragma once
// The mouse pointer pictures of "Data\GfxDemo\Pointers\": the work glove, the
// impact wrench and the spray can. Each is 32 x 32 and keyed; the game draws
// it with its top-left corner at the cursor, so each points there.

#include <string>

namespace sampledata {

inline constexpr int kPointerSize = 32;

bool MakePointers(const std::string& dataFolder);

}  // namespace sampledata
