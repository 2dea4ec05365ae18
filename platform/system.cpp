/*
 * Gathers memory figures and a description of the operating system for diagnostics. ParseMemInfo
 * scans the text of /proc/meminfo line by line, keeps the first readable value of each key it
 * needs, and falls back to MemFree plus Buffers plus Cached when MemAvailable is absent; every sum
 * saturates at the 64-bit maximum. ReadMemoryStatus only reads the file and hands its text over.
 * ReadOsVersion fills the fields from uname and parses the release's leading numbers, and
 * DescribeOs joins the text fields into one line.
 */
#include "platform/system.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <limits>

#include "platform/files.h"

namespace plat {

namespace {

// The number of kilobytes on a "Key:   value kB" line, as bytes.
bool ParseKilobytes(std::string_view rest, std::uint64_t& bytes) {
  // Spaces and tabs after the colon are skipped, since from_chars fails on them: "   16318412 kB"
  // gives 16318412 kB, 16710053888 bytes.
  std::size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) return false;
  rest.remove_prefix(start);
  std::uint64_t kb = 0;
  auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kb);
  if (error != std::errc() || end == rest.data()) return false;
  // A count whose byte value would not fit in 64 bits is refused instead of wrapping.
  if (kb > std::numeric_limits<std::uint64_t>::max() / 1024) return false;
  bytes = kb * 1024;
  return true;
}

std::uint64_t SaturatingAdd(std::uint64_t a, std::uint64_t b) {
  // Comparing a with max minus b finds an overflow without computing the overflowing sum.
  return a > std::numeric_limits<std::uint64_t>::max() - b ? std::numeric_limits<std::uint64_t>::max()
                                                           : a + b;
}

// On success the view moves past the digits so the caller goes on right after the number; on
// failure it stays as it was.
bool ParseNumber(std::string_view& text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end == text.data()) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  return true;
}

}  // namespace

bool ParseMemInfo(std::string_view text, MemoryStatus& status) {
  struct Field {
    std::string_view key;
    std::uint64_t value = 0;
    bool found = false;
  };
  Field total{"MemTotal"}, available{"MemAvailable"}, free{"MemFree"}, buffers{"Buffers"}, cached{"Cached"},
      swapTotal{"SwapTotal"}, swapFree{"SwapFree"};
  Field* fields[] = {&total, &available, &free, &buffers, &cached, &swapTotal, &swapFree};
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // With no newline left the whole rest is taken, so the last line needs no trailing newline.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    // Keys match exactly on the text before the colon, so SwapCached does not fill Cached; a
    // repeated key keeps its first readable value, while a line that fails to parse leaves the
    // field open for a later one.
    for (Field* field : fields)
      if (line.substr(0, colon) == field->key && !field->found)
        field->found = ParseKilobytes(line.substr(colon + 1), field->value);
  }
  // The other keys may be missing and then count as 0.
  if (!total.found || (!available.found && !free.found)) return false;
  MemoryStatus result;
  result.totalPhysical = total.value;
  // Without MemAvailable: MemFree 100, Buffers 20 and Cached 30 kB give 150 kB, 153600 bytes.
  result.availablePhysical = available.found
                                 ? available.value
                                 : SaturatingAdd(SaturatingAdd(free.value, buffers.value), cached.value);
  result.totalVirtual = SaturatingAdd(total.value, swapTotal.value);
  result.availableVirtual = SaturatingAdd(result.availablePhysical, swapFree.value);
  // The caller's status is written only on success.
  status = result;
  return true;
}

bool ReadMemoryStatus(MemoryStatus& status) {
  InputFile file;
  if (!file.Open("/proc/meminfo")) return false;
  // The file reports a size of 0: read it to its end. It is a few kilobytes;
  // stop at a sane bound whatever it claims.
  std::string text;
  char chunk[4096];
  // The bound is checked before each read, so the text may pass it by less than one chunk.
  while (text.size() < (1u << 20)) {
    std::size_t n = file.Read(chunk, sizeof chunk);
    if (n == 0) break;
    text.append(chunk, n);
  }
  return ParseMemInfo(text, status);
}

bool ParseKernelRelease(std::string_view release, int& major, int& minor, int& build) {
  // The outputs are zeroed first: "6.1.0-18-amd64" gives 6, 1, 0 and stops at '-', while "5" gives
  // 5, 0, 0.
  major = minor = build = 0;
  if (!ParseNumber(release, major)) return false;
  int* rest[] = {&minor, &build};
  for (int* part : rest) {
    if (release.empty() || release[0] != '.') break;
    release.remove_prefix(1);
    // A dot without a number after it ends the parse but still returns true; only a missing
    // leading number fails.
    if (!ParseNumber(release, *part)) break;
  }
  return true;
}

bool ReadOsVersion(OsVersion& version) {
  utsname names;
  if (uname(&names) != 0) return false;
  OsVersion result;
  result.name = names.sysname;
  result.release = names.release;
  result.version = names.version;
  result.machine = names.machine;
  // The result is ignored: a release without a leading number keeps its text fields, with the
  // numbers left at 0.
  ParseKernelRelease(result.release, result.major, result.minor, result.build);
  version = result;
  return true;
}

std::string DescribeOs() {
  OsVersion version;
  if (!ReadOsVersion(version)) return "Unknown OS";
  return version.name + " " + version.release + " " + version.version + " " + version.machine;
}

int CurrentProcessId() { return static_cast<int>(::getpid()); }

}  // namespace plat
