/*
 * Gathers the operating system's version and the machine's memory figures from the platform layer
 * and writes them to the info log as a block of start-up lines. For the version,
 * DetectWindowsVersion reads plat::OsVersion, SetVersionFromSystem copies it into both halves of
 * the record, and FormatVersionText renders each half through AppendVersionPart. The argument-less
 * RunSystemDiagnostics gathers the memory status and version text, then hands them to the
 * two-argument overload, which does all the logging. When SoundQuality is still 3, that overload
 * also replaces it using the total physical memory.
 */
#include "Src/sysdiags.h"

#include "Src/cmdline.h"
#include "base/debugger.h"
#include "platform/system.h"

namespace {

// The diagnostics' megabyte.
constexpr double BytesPerMegabyte = 1024000.0;

// Example: name "Linux x86_64", major 5, minor 4, build 0 gives "Linux x86_64 v5.04 ", with the
// minor zero-padded to two digits; a build of 0 is left out, so the text ends in a space.
void AppendVersionPart(TString& text, const TOsVersionPart& part) {
  TString piece;
  text += part.name;
  piece.Format(" v%d.", part.major);
  text += piece;
  piece.Format("%02d ", part.minor);
  text += piece;
  if (part.build != 0) {
    piece.Format("Build:%d", part.build);
    text += piece;
  }
}

// Each call opens a new log line tagged with this unit and the caller's line, and every use below
// closes it with End().
TDebugger& Info(int line) { return InfoLog->Begin("Src\\sysdiags", line); }

}  // namespace

void SetVersionFromSystem(const plat::OsVersion& system, TOsVersionRecord& record) {
  TOsVersionPart part;
  part.name = (system.name + " " + system.machine).c_str();
  part.major = system.major;
  part.minor = system.minor;
  part.build = system.build;
  // Both halves get the same values, so the formatted text shows one system twice.
  record.emulated = part;
  record.underlying = part;
}

bool DetectWindowsVersion(TOsVersionRecord& record) {
  plat::OsVersion system;
  // On failure the record is left as the caller passed it.
  if (!plat::ReadOsVersion(system)) return false;
  SetVersionFromSystem(system, record);
  return true;
}

TString FormatVersionText(const TOsVersionRecord& record) {
  TString text("Emulated OS: ");
  AppendVersionPart(text, record.emulated);
  text += "\n  Underlying OS: ";
  AppendVersionPart(text, record.underlying);
  return text;
}

TString GetWindowsVersionText() {
  TOsVersionRecord record;
  if (!DetectWindowsVersion(record)) return TString("Failed in call to GetOSVersion\n");
  return FormatVersionText(record);
}

int ChooseSoundQuality(std::uint64_t totalPhysical) {
  // Example: 64,000,000 bytes is 62.5 units, so the result is 2; exactly 49,152,000 bytes is 48.0,
  // which is not above 48, so the result is 1.
  return static_cast<float>(totalPhysical) / 1024000.0f > 48.0f ? 2 : 1;
}

void RunSystemDiagnostics() {
  plat::MemoryStatus memory;
  plat::ReadMemoryStatus(memory);
  RunSystemDiagnostics(memory, GetWindowsVersionText());
}

void RunSystemDiagnostics(const plat::MemoryStatus& memory, const TString& versionText) {
  Info(__LINE__).Append("Extremely professional looking output file (TM).\n").End();
  Info(__LINE__).Append("Diagnostic subsystem initialized.").End();
  Info(__LINE__).Append(" Gathering extensive system data..").End();
  Info(__LINE__).Append("  ").Append(versionText).End();
  TString memoryText;
  // Each figure is divided by BytesPerMegabyte, so 512,000,000 bytes prints as 500.00.
  memoryText.Format("  (Physical Mem Free: %4.2f / %4.2f) (Virtual Mem Free: %4.2f / %4.2f)",
                    static_cast<double>(memory.availablePhysical) / BytesPerMegabyte,
                    static_cast<double>(memory.totalPhysical) / BytesPerMegabyte,
                    static_cast<double>(memory.availableVirtual) / BytesPerMegabyte,
                    static_cast<double>(memory.totalVirtual) / BytesPerMegabyte);
  Info(__LINE__).Append(memoryText).End();
  Info(__LINE__).Append(" Diagnostic subsystem de-initialized. Letting CPU cool down..").End();
  // Only the value 3 is replaced; any other value is kept, and no sound line is written.
  if (SoundQuality != 3) return;
  SoundQuality = ChooseSoundQuality(memory.totalPhysical);
  if (SoundQuality == 1) {
    Info(__LINE__).Append("Using low quality sounds. Buy more RAM.").End();
  } else {
    Info(__LINE__).Append("Using high quality sounds. Hot diggety.").End();
  }
}

std::uint64_t GetAvailablePhysicalMemory() {
  plat::MemoryStatus memory;
  // A result of 0 means either that the read failed or that nothing is free.
  if (!plat::ReadMemoryStatus(memory)) return 0;
  return memory.availablePhysical;
}
