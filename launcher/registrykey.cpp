#include "launcher/registrykey.h"

#include <cstdlib>
#include <utility>

namespace {

// A registry text is read into 512 bytes with its terminating zero.
constexpr size_t kMaxStringBytes = 511;

}  // namespace

std::string RegistryFilePath() {
  const char* own = std::getenv("QUILLFEN_REGISTRY");
  if (own && own[0]) return own;
  std::string folder = plat::UserConfigFolder();
  // Without a settings folder the key cannot be opened: every value reads
  // as its default and nothing is stored.
  if (folder.empty()) return {};
  return folder + "/Quillfen/registry";
}

TRegistryKey::TRegistryKey(std::string settingsPath) : File(std::move(settingsPath)) {}

void TRegistryKey::NormaliseKeyPath(const std::string& text) {
  std::string path = text;
  for (char& c : path)
    if (c == '/') c = '\\';
  if (path.empty() || path.back() != '\\') path += '\\';
  Path = path;
}

std::uint32_t TRegistryKey::GetRegDword(const std::string& name, std::uint32_t def) {
  if (File.Path().empty()) return def;
  if (auto value = File.ReadDword(Path, name)) return *value;
  File.WriteDword(Path, name, def);
  return def;
}

std::string TRegistryKey::GetRegString(const std::string& name, const std::string& def) {
  if (File.Path().empty()) return def;
  auto value = File.ReadString(Path, name);
  if (value && value->size() <= kMaxStringBytes) return *value;
  File.WriteString(Path, name, def);
  return def;
}

void TRegistryKey::SetRegDword(const std::string& name, std::uint32_t value) {
  if (File.Path().empty()) return;
  File.WriteDword(Path, name, value);
}
