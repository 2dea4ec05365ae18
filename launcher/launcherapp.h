#pragma once
// The launcher program: reads the display mode from its settings key, shows
// the main dialog and ends when it closes.

#include <wx/app.h>

#include <cstdint>
#include <string>

#include "launcher/instancecheck.h"
#include "launcher/recentaddresses.h"
#include "launcher/registrykey.h"

class TLauncherApp : public wxApp {
 public:
  TLauncherApp();

  // 0 software, 1 Direct3D, anything else automatic.
  int DisplayMode = 2;

  std::uint32_t GetRegDword(const std::string& name, std::uint32_t def) { return Key.GetRegDword(name, def); }
  std::string GetRegString(const std::string& name, const std::string& def) {
    return Key.GetRegString(name, def);
  }
  void SetRegDword(const std::string& name, std::uint32_t value) { Key.SetRegDword(name, value); }

  TRegistryKey& RegistryKey() { return Key; }
  TInstanceBlock& InstanceBlock() { return Instance; }
  TRecentAddresses& RecentAddresses() { return Recent; }

  // Reads the settings, runs the main dialog and returns false: the program
  // ends when the dialog closes.
  bool InitInstance();

  bool OnInit() override;
  int OnRun() override;

 private:
  TRegistryKey Key;
  TInstanceBlock Instance;
  TRecentAddresses Recent;
};
