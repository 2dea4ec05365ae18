#pragma once
// A small text file of keyed settings, standing in for a registry of the
// local machine: keys (paths such as "\Software\Vendor\Program\") hold named
// 32-bit numbers and texts.
//
// The file looks like this:
//
//   [\Software\Vendor\Program\]
//   Mode=dword:2
//   Greeting=sz:Hello\nWorld
//
// In texts, a backslash is written "\\", a line feed "\n" and a carriage
// return "\r"; any other backslash stands for itself. Blanks around a name,
// and between '=' and the kind ("dword:", "sz:"), are layout: "Mode = dword: 2"
// reads as 2. Key and value names compare without regard to ASCII case, as
// registry names do. Lines the reader does not understand are kept as they
// are when the file is written.
//
// Every operation reads the file anew, and every write replaces the whole
// file at once (a temporary file renamed over it), so a crash never leaves
// half a file and a second program sees each change whole.

#include <cstdint>
#include <optional>
#include <string>

namespace plat {

class SettingsFile {
 public:
  explicit SettingsFile(std::string path);

  const std::string& Path() const { return path_; }

  // Empty when the file, the key or the value is missing, when the value is
  // of the other kind, or when it cannot be read as one.
  std::optional<std::uint32_t> ReadDword(const std::string& key, const std::string& name) const;
  std::optional<std::string> ReadString(const std::string& key, const std::string& name) const;

  // False when the file cannot be read or written (folders are made as
  // needed), or when a name cannot be stored in the file (a key holding ']',
  // a value name holding '=', or either holding a line break).
  bool WriteDword(const std::string& key, const std::string& name, std::uint32_t value);
  bool WriteString(const std::string& key, const std::string& name, const std::string& value);

 private:
  bool WriteRaw(const std::string& key, const std::string& name, const std::string& raw);

  std::string path_;
};

// The user's folder for settings: $XDG_CONFIG_HOME when it is an absolute
// path, else ~/.config; empty when neither can be found.
std::string UserConfigFolder();

}  // namespace plat
