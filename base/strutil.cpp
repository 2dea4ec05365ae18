/*
 * Small text helpers: splitting paths, stripping quotes, wording durations and joining lists on
 * TString, and copying or appending into fixed char buffers so that the result always ends in a
 * zero byte.
 */
#include <cstdio>
#include <cstring>

#include "base/tstring.h"

TString GetPathFileName(TString path) {
  const char* text = path.GetText();
  const char* name = text;
  // Keeps what follows the last '\' or '/', so "a\b/c.tga" gives "c.tga", and a path ending in a
  // separator gives the empty text.
  for (const char* c = text; *c; ++c) {
    if (*c == '\\' || *c == '/') name = c + 1;
  }
  return TString(name);
}

TString GetPathExtension(TString path) {
  const char* dot = std::strchr(path.GetText(), '.');
  if (!dot) return TString();
  TString extension(dot + 1);
  const int slash = extension.Find("/");
  if (slash >= 0) extension.Truncate(slash);
  return extension;
}

TString AddTrailingSlash(TString path) {
  const int length = path.GetLength();
  if (length == 0) return path;
  const char last = path[length - 1];
  if (last == '\\' || last == '/') return path;
  return path + "/";
}

void StripQuotes(TString& text) {
  const char* begin = text.GetText();
  const char* first = std::strchr(begin, '"');
  if (!first) return;
  const char* last = std::strrchr(begin, '"');
  // A lone quote clears the text; for x"ab"y only ab, the text between the first and last quote,
  // is kept.
  if (last == first) {
    text.Clear();
    return;
  }
  TString inner(first + 1);
  inner.Truncate(static_cast<int>(last - first - 1));
  text = inner;
}

// The '\0' test is needed because strchr finds the string's terminator when asked for a zero byte.
bool IsVowel(char c) { return c != '\0' && std::strchr("aeiou", c) != nullptr; }

TString FormatDuration(int seconds, bool clockForm) {
  const float s = static_cast<float>(seconds);
  // 3725 seconds give 1 hour, 2 minutes and 5 seconds left over: "1 hour and 2 minutes and 5
  // seconds", or "01:02:05" in clock form.
  const int hours = static_cast<int>(s / 60 / 60);
  const int minutes = static_cast<int>((s - hours * 3600) / 60);
  const int rest = static_cast<int>(s - hours * 3600 - minutes * 60);

  TString result;
  if (clockForm) {
    result.Format("%02i:%02i:%02i", hours, minutes, rest);
    return result;
  }
  TString number;
  if (hours != 0) {
    number.Format("%i", hours);
    result += number;
    result += hours > 1 ? " hours and " : " hour and ";
  }
  if (minutes != 0) {
    number.Format("%i", minutes);
    result += number;
    result += minutes > 1 ? " minutes and " : " minute and ";
  }
  number.Format("%i", rest);
  result += number;
  result += rest > 1 ? " seconds" : " second";
  return result;
}

void CopyBounded(char* destination, const char* source, int size) {
  if (size <= 0) return;
  const int n = static_cast<int>(strnlen(source, static_cast<std::size_t>(size - 1)));
  std::memcpy(destination, source, n);
  destination[n] = '\0';
}

void AppendBounded(char* buffer, const char* text, int size) {
  if (size <= 0) return;
  // With size 8 and "abc" already in the buffer, appending "defgh" copies four characters, giving
  // "abcdefg" and a zero.
  const int used = static_cast<int>(strnlen(buffer, static_cast<std::size_t>(size)));
  if (used >= size - 1) {
    buffer[size - 1] = '\0';
    return;
  }
  CopyBounded(buffer + used, text, size - used);
}

void AppendListed(TString& list, const TString& item) {
  if (item.IsEmpty()) return;
  if (!list.IsEmpty()) list += ", ";
  list += item;
}
