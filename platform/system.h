#pragma once
// Facts about the machine for the diagnostics: memory figures and a
// description of the operating system.

#include <cstdint>
#include <string>
#include <string_view>

namespace plat {

// Memory in bytes. Physical memory is the machine's RAM; "available" is what
// programs can still get without swapping (the kernel's MemAvailable, or on
// older kernels free memory plus buffers and page cache). Virtual memory is
// RAM and swap space together, available being available RAM plus free swap.
struct MemoryStatus {
  std::uint64_t totalPhysical = 0;
  std::uint64_t availablePhysical = 0;
  std::uint64_t totalVirtual = 0;
  std::uint64_t availableVirtual = 0;
};

// Reads the figures from the text of /proc/meminfo. False when MemTotal, or
// both MemAvailable and MemFree, are missing or unreadable.
bool ParseMemInfo(std::string_view text, MemoryStatus& status);
// The figures of this machine; false when /proc/meminfo cannot be read.
bool ReadMemoryStatus(MemoryStatus& status);

// The running system as uname reports it.
struct OsVersion {
  std::string name;     // "Linux"
  std::string release;  // "6.1.0-18-amd64"
  std::string version;  // the kernel's build text, "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
  std::string machine;  // "x86_64"
  int major = 0;        // the leading numbers of the release: 6, 1, 0
  int minor = 0;
  int build = 0;
};

// The leading "major.minor.build" numbers of a release text; missing numbers
// are 0. False when the text does not start with a number.
bool ParseKernelRelease(std::string_view release, int& major, int& minor, int& build);
// False when uname fails.
bool ReadOsVersion(OsVersion& version);
// One line: name, release, version and machine ("Linux 6.1.0-18-amd64 #1 SMP
// ... x86_64"), or "Unknown OS" when uname fails.
std::string DescribeOs();

// This process's id (the palette helper window's class name carries it).
int CurrentProcessId();

}  // namespace plat
