#pragma once
// The launcher's settings key. The registry of the local machine is a
// settings file here (plat::SettingsFile): $QUILLFEN_REGISTRY when set, else
// "Quillfen/registry" in the user's settings folder.

#include <cstdint>
#include <string>

#include "platform/settingsfile.h"

// The file that stands in for the registry of the local machine.
std::string RegistryFilePath();

class TRegistryKey {
 public:
  explicit TRegistryKey(std::string settingsPath = RegistryFilePath());

  // Stores `text` as the key path, with every '/' turned into '\' and a
  // closing '\' added when it has none.
  void NormaliseKeyPath(const std::string& text);
  const std::string& KeyPath() const { return Path; }

  // Reads a number; when it cannot be read, stores the default and returns it.
  std::uint32_t GetRegDword(const std::string& name, std::uint32_t def);
  // Reads a text of at most 511 bytes; when it cannot be read (missing, or
  // longer), stores the whole default and returns it.
  std::string GetRegString(const std::string& name, const std::string& def);
  void SetRegDword(const std::string& name, std::uint32_t value);

 private:
  plat::SettingsFile File;
  std::string Path;
};
