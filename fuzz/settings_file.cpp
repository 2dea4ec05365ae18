// Feeds arbitrary bytes to the settings-file reader as a whole file, then
// writes into it: whatever was there, a value written must read back as
// written, and reading must never fail on what the writer left.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/input_file.h"
#include "platform/settingsfile.h"

namespace {

const std::string kKey = "\\Software\\Vantrel\\Quillfen\\";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = InputFile("settings_file", "registry", data, size);
  plat::SettingsFile file(path);
  for (const char* name : {"DisplayMode", "MsgBody", "", "[x", "V"}) {
    file.ReadDword(kKey, name);
    file.ReadString(kKey, name);
    file.ReadString("", name);
  }

  const std::uint32_t number = size > 0 ? data[0] * 16777619u + static_cast<std::uint32_t>(size) : 7;
  const std::string text(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
  const bool wroteNumber = file.WriteDword(kKey, "DisplayMode", number);
  const bool wroteText = file.WriteString(kKey, "MsgBody", text);
  if (wroteNumber && file.ReadDword(kKey, "DisplayMode") != number) std::abort();
  if (wroteText && file.ReadString(kKey, "MsgBody") != text) std::abort();
  return 0;
}
