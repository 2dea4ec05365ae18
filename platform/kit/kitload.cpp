// TKitImage::LoadFromMemory: picks the reader by the name's extension.

#include <cctype>
#include <cstring>
#include <string>

#include "platform/kit/kitimage.h"
#include "platform/kit/kitreaders.h"

namespace {

using Reader = bool (*)(const std::uint8_t*, std::size_t, TKitImage&);

struct Format {
  const char* extension;
  Reader read;
};

constexpr Format kFormats[] = {
    {"bmp", plat::ReadBmp},  {"tga", plat::ReadTga}, {"png", plat::ReadPng}, {"jpg", plat::ReadJpg},
    {"jpeg", plat::ReadJpg}, {"gif", plat::ReadGif}, {"pcx", plat::ReadPcx}, {"ppm", plat::ReadPpm},
    {"pgm", plat::ReadPpm},  {"pbm", plat::ReadPpm}, {"pnm", plat::ReadPpm}, {"iff", plat::ReadIff},
    {"lbm", plat::ReadIff},  {"cel", plat::ReadCel}, {"ras", plat::ReadRas},
};

// The text after the name's last dot (the whole name when it has none),
// in lower case; "" when the dot belongs to a folder.
std::string Extension(const char* name) {
  std::string text = name ? name : "";
  std::size_t dot = text.find_last_of('.');
  std::size_t slash = text.find_last_of("/\\");
  if (dot != std::string::npos) {
    if (slash != std::string::npos && slash > dot) return "";
    text = text.substr(dot + 1);
  } else if (slash != std::string::npos) {
    return "";
  }
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

bool TKitImage::LoadFromMemory(const std::uint8_t* data, std::size_t size, const char* name) {
  Clear();
  std::string extension = Extension(name);
  for (const Format& format : kFormats) {
    if (extension != format.extension) continue;
    if (data != nullptr && format.read(data, size, *this) && IsOk()) return true;
    // A picture too large for the kit's limits says so; any other failure
    // is the file's fault.
    plat::KitError why = ErrorCode();
    if (why != plat::KitError::TooLarge && why != plat::KitError::NoMemory) why = plat::KitError::BadData;
    Clear();
    SetError(why);
    return false;
  }
  SetError(plat::KitError::UnknownFormat);
  return false;
}
