#pragma once
// The decal packs of the game: "Decals\hotrod.dpk" (flames, stripes, a
// lightning bolt, a chequered flag) and "Decals\lettering.dpk" (race numbers
// and maker's names of the game's world), drawn by code on black, which
// the spray can leaves out when it stamps.

#include <string>

namespace sampledata {

bool MakeDecals(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
