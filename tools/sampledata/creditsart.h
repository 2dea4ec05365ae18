#pragma once
// The credits screen's two full-screen pictures, "Data\GfxDemo\CreditsUP.tga"
// and "CreditsDN.tga": the same picture, with the back button at
// (483, 445)-(628, 475) up in the first and pressed in the second.

#include <string>

namespace sampledata {

bool MakeCreditsArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
