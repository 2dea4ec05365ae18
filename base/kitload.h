#pragma once
// Loading a picture by path: the file is read whole through the archive
// stream, so it may be a file on disk or an entry of a ".dat" pack, and the
// imaging kit picks the reader by the path's extension.

#include "base/tstring.h"
#include "platform/kit/kitimage.h"

// Replaces the image with the picture at the path ("Data\GfxDemo\Pal.bmp").
// False when there is no such file (the image is left empty, error code
// Empty), when what is there cannot be opened (a folder, a damaged pack
// entry: error code BadData), is too large to be a picture, or does not read
// as one (the kit's error code tells why).
bool LoadKitImage(TKitImage& image, const TString& path);
