/*
 * Reads and writes BMP files as whole DIB blocks. A read sets the type by bit depth, or to palette
 * when the block has colours; it copies them into a palette object and sets the block's table to
 * none. A write restores the table only around the file write.
 */
#include "launcher/imagebmp.h"

#include "launcher/dibblock.h"

bool CImageBMP::Read(const std::string& path) {
  std::vector<std::uint8_t> block = DibReadFile(TakePath(path));
  if (block.empty()) return false;
  AdoptBlock(std::move(block));
  Type = Bpp < 9 ? kColourGrey : kColourTrue;
  if (DibColourCount(Dib) > 0) {
    Pal = std::make_unique<TPalette>(DibPaletteFromColourTable(Dib));
    DibSetColourTable(Dib, nullptr, true);
    Type = kColourPalette;
  }
  return true;
}

bool CImageBMP::Write(const std::string& path) {
  const std::string& target = TakePath(path);
  if (Dib.empty()) return false;
  if (Pal) DibSetColourTable(Dib, Pal.get(), false);
  const bool written = DibWriteFile(Dib, target);
  if (Pal) DibSetColourTable(Dib, nullptr, true);
  return written;
}
