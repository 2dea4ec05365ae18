#pragma once
// The block of info lines the game writes about the machine at start-up:
// banner, operating system, memory, and the sound quality chosen from the
// physical memory when the command line left it automatic.

#include <cstdint>

#include "base/tstring.h"

namespace plat {
struct MemoryStatus;
struct OsVersion;
}  // namespace plat

// One description of the system: its name, and the version numbers of its
// release.
struct TOsVersionPart {
  TString name;
  int major = 0;
  int minor = 0;
  int build = 0;
};

// The system as the program sees it (emulated) and as it is (underlying).
// Nothing stands between the game and the kernel here, so both are the same.
struct TOsVersionRecord {
  TOsVersionPart emulated;
  TOsVersionPart underlying;
};

// Fills the record from the running system; false when it cannot be asked.
bool DetectWindowsVersion(TOsVersionRecord& record);
// The record as uname gives it: the kernel's name and machine, and the
// leading numbers of its release.
void SetVersionFromSystem(const plat::OsVersion& system, TOsVersionRecord& record);
// "Emulated OS: ...\n  Underlying OS: ..." for the record.
TString FormatVersionText(const TOsVersionRecord& record);
// The text for the running system, or "Failed in call to GetOSVersion\n".
TString GetWindowsVersionText();

// The sound quality for a total physical memory: high (2) above 48 units of
// 1,024,000 bytes, else low (1).
int ChooseSoundQuality(std::uint64_t totalPhysical);

// Writes the block for this machine and settles SoundQuality.
void RunSystemDiagnostics();
// The same for given figures and version text.
void RunSystemDiagnostics(const plat::MemoryStatus& memory, const TString& versionText);

// Available physical memory in bytes (0 when it cannot be read).
std::uint64_t GetAvailablePhysicalMemory();
