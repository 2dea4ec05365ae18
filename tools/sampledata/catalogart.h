#pragma once
// The catalog's pictures in "Data\GfxDemo\": the background "Catalog.tga"
// (a parts catalog open on the desk, the page buttons' disabled look), the
// full-screen "CatalogUP.tga" and "CatalogDN.tga" from which the tabs, the
// page buttons and the back button are cut, and "CatalogDC.tga", the book
// open at its decal pages, whose page area lies under the decal grid.

#include <string>

namespace sampledata {

bool MakeCatalogArt(const std::string& dataFolder, const std::string& fontFolder);

}  // namespace sampledata
