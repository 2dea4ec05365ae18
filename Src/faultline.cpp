/*
 * Builds the fatal fault line in a buffer the caller supplies, using only stack storage and
 * character copies. TLineBuilder appends text and hex digits and drops whatever would overflow,
 * and FormatFaultReport feeds it the text for the platform's fault code.
 */
#include "Src/faultline.h"

#include <cstdint>

#include "base/hardwareex.h"

namespace {

// Appends to a NUL-terminated buffer, cutting what does not fit.
class TLineBuilder {
 public:
  // With size zero nothing is ever written, because Put rejects every character.
  TLineBuilder(char* buffer, std::size_t size) : buffer(buffer), size(size) {
    if (size > 0) buffer[0] = '\0';
  }
  void Append(const char* text) {
    while (*text) Put(*text++);
  }
  void AppendHex(std::uintptr_t value) {
    // Digits are collected lowest first and then put in reverse: 0x1a0 is collected as 0, a, 1 and
    // printed as "1a0". Zero still gives the single digit "0".
    char digits[sizeof value * 2];
    int count = 0;
    do {
      digits[count++] = "0123456789abcdef"[value & 0xF];
      value >>= 4;
    } while (value != 0);
    while (count > 0) Put(digits[--count]);
  }
  std::size_t Length() const { return length; }

 private:
  void Put(char c) {
    // One byte is always kept for the terminator, so with size 8 at most 7 characters are written.
    if (length + 1 >= size) return;
    buffer[length++] = c;
    buffer[length] = '\0';
  }
  char* buffer;
  std::size_t size;
  std::size_t length = 0;
};

}  // namespace

std::size_t FormatFaultLine(const char* text, const void* address, char* buffer, std::size_t size) {
  TLineBuilder line(buffer, size);
  line.Append("FATAL ERROR: Exception [\"");
  line.Append(text);
  line.Append("\" Address: ");
  line.AppendHex(reinterpret_cast<std::uintptr_t>(address));
  line.Append("]");
  return line.Length();
}

std::size_t FormatFaultReport(const plat::FaultReport& report, char* buffer, std::size_t size) {
  return FormatFaultLine(HardwareExceptionText(report.code), report.address, buffer, size);
}
