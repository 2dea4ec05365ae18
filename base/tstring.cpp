#include "base/tstring.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <new>

// Block header; the characters follow it directly.
struct TStringData {
  int refCount;
  int length;
  int capacity;

  char* Text() { return reinterpret_cast<char*>(this + 1); }
};

namespace {

// The one block every empty string points at. Its count of 2 keeps it from
// ever looking unique, so any write first takes a private block; it is never
// counted, written or freed. Constant-initialised, so it is ready before any
// static TString is built.
struct EmptyBlock {
  TStringData head;
  char text[4];
};
EmptyBlock emptyBlock = {{2, 0, 1}, {0, 0, 0, 0}};

TStringData* Empty() { return &emptyBlock.head; }

int CapacityFor(int n) { return n | 15; }

TStringData* AllocateBlock(int capacity) {
  auto* block = static_cast<TStringData*>(std::malloc(sizeof(TStringData) + capacity));
  if (!block) throw std::bad_alloc();
  block->refCount = 1;
  block->length = 0;
  block->capacity = capacity;
  block->Text()[0] = '\0';
  return block;
}

TStringData* ReallocateBlock(TStringData* block, int capacity) {
  auto* grown = static_cast<TStringData*>(std::realloc(block, sizeof(TStringData) + capacity));
  if (!grown) throw std::bad_alloc();
  grown->capacity = capacity;
  return grown;
}

// Whether text points into the block, so that writing the block could move it.
bool Inside(TStringData* block, const char* text) {
  const auto begin = reinterpret_cast<std::uintptr_t>(block->Text());
  const auto at = reinterpret_cast<std::uintptr_t>(text);
  return at >= begin && at < begin + block->capacity;
}

bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Longest text Format keeps; longer results become "#ERROR#".
constexpr int FormatLimit = 204799;

}  // namespace

TString::TString() : data(Empty()) {}

TString::TString(const char* text) : data(Empty()) { *this = text; }

TString::TString(const TString& other) : data(other.data) {
  if (data != Empty()) ++data->refCount;
}

TString::~TString() { Release(); }

void TString::Release() {
  if (data != Empty() && --data->refCount <= 0) std::free(data);
  data = Empty();
}

void TString::Clear() { Release(); }

TString& TString::operator=(const TString& other) {
  if (data == other.data) return *this;
  Release();
  data = other.data;
  if (data != Empty()) ++data->refCount;
  return *this;
}

TString& TString::operator=(const char* text) {
  if (!text || !*text) {
    Clear();
    return *this;
  }
  // Text taken from this string's own block must outlive the reallocation.
  TString hold;
  if (Inside(data, text)) hold = *this;
  const int n = static_cast<int>(std::strlen(text));
  Reserve(n + 1);
  std::memmove(data->Text(), text, n + 1);
  data->length = n;
  return *this;
}

TString& TString::operator=(char c) {
  if (c == '\0') {
    Clear();
    return *this;
  }
  Reserve(2);
  data->Text()[0] = c;
  data->Text()[1] = '\0';
  data->length = 1;
  return *this;
}

int TString::GetLength() const { return data->length; }

const char* TString::GetText() const { return data->Text(); }

bool TString::IsEmpty() const { return data->Text()[0] == '\0'; }

char TString::operator[](int position) const { return data->Text()[position]; }

char* TString::GetBuffer(int n) {
  if (n != 0) Resize(n);
  MakeUnique();
  return data->Text();
}

void TString::UpdateLength() { data->length = static_cast<int>(std::strlen(data->Text())); }

bool TString::operator==(const TString& other) const {
  if (data == other.data) return true;
  if (data->length != other.data->length) return false;
  return strcasecmp(data->Text(), other.data->Text()) == 0;
}

bool TString::operator==(const char* text) const { return strcasecmp(data->Text(), text ? text : "") == 0; }

bool TString::operator==(char c) const {
  return data->length == 1 && std::tolower(static_cast<unsigned char>(data->Text()[0])) ==
                                  std::tolower(static_cast<unsigned char>(c));
}

bool TString::operator!=(const TString& other) const { return !(*this == other); }

bool TString::operator!=(const char* text) const { return !(*this == text); }

TString& TString::operator+=(const char* text) {
  if (!text || !*text) return *this;
  TString hold;
  if (Inside(data, text)) hold = *this;
  const int added = static_cast<int>(std::strlen(text));
  const int length = data->length;
  Resize(length + added + 1);
  std::memcpy(data->Text() + length, text, added + 1);
  data->length = length + added;
  return *this;
}

TString& TString::operator+=(const TString& other) {
  // Holding the other block keeps its text alive while ours is resized,
  // which also covers appending a string to itself.
  const TString hold(other);
  return *this += hold.GetText();
}

TString& TString::operator+=(char c) {
  const char text[2] = {c, '\0'};
  return *this += text;
}

TString TString::operator+(char c) const {
  TString result(*this);
  result += c;
  return result;
}

TString TString::operator+(const char* text) const {
  TString result(*this);
  result += text;
  return result;
}

TString TString::operator+(const TString& other) const {
  TString result(*this);
  result += other;
  return result;
}

void TString::CopyTo(char* buffer, int size) const {
  if (size <= 0) return;
  if (IsEmpty()) {
    buffer[0] = '\0';
    return;
  }
  int n = data->length;
  if (n > size - 1) n = size - 1;
  std::memcpy(buffer, data->Text(), n);
  buffer[n] = '\0';
}

void TString::ReadLine(std::istream& in) {
  // A longer line leaves its remainder in the stream for the next call.
  char line[1024];
  int n = 0;
  int c;
  while (n < 1023 && (c = in.get()) != std::char_traits<char>::eof() && c != '\n') {
    line[n++] = static_cast<char>(c);
  }
  line[n] = '\0';
  *this = line;
}

void TString::MakeUnique() {
  if (data->refCount < 2) return;
  TStringData* old = data;
  TStringData* block = AllocateBlock(CapacityFor(old->length + 1));
  std::memcpy(block->Text(), old->Text(), old->length + 1);
  block->length = old->length;
  if (old != Empty()) --old->refCount;
  data = block;
}

void TString::Reserve(int n) {
  const int capacity = CapacityFor(n);
  if (data->refCount < 2) {
    if (capacity != data->capacity) data = ReallocateBlock(data, capacity);
    return;
  }
  TStringData* block = AllocateBlock(capacity);
  if (data != Empty()) --data->refCount;
  data = block;
}

void TString::Resize(int n) {
  if (n < 1) n = 1;
  const int capacity = CapacityFor(n);
  if (data->refCount < 2) {
    if (capacity != data->capacity) data = ReallocateBlock(data, capacity);
    data->Text()[n - 1] = '\0';
    UpdateLength();
    return;
  }
  TStringData* old = data;
  TStringData* block = AllocateBlock(capacity);
  int keep = old->length;
  if (keep > capacity - 1) keep = capacity - 1;
  std::memcpy(block->Text(), old->Text(), keep);
  block->Text()[keep] = '\0';
  if (old != Empty()) --old->refCount;
  data = block;
  UpdateLength();
}

TString TString::Left(int n) const {
  const int length = data->length;
  if (n == 0 || length == 0) return TString();
  // Counts are compared with -length rather than negated, so that the most
  // negative int is a count like any other.
  if (n >= length || n <= -length) return *this;
  TString result;
  const int count = n > 0 ? n : length + n;
  std::memcpy(result.GetBuffer(count + 1), data->Text(), count);
  result.data->Text()[count] = '\0';
  result.data->length = count;
  return result;
}

TString TString::Right(int n) const {
  const int length = data->length;
  if (n == 0 || length == 0) return TString();
  if (n >= length || n <= -length) return *this;
  const int count = n > 0 ? n : length + n;
  return TString(data->Text() + length - count);
}

void TString::Truncate(int n) {
  if (n <= 0) {
    Clear();
    return;
  }
  MakeUnique();
  if (n < data->length) {
    data->Text()[n] = '\0';
    data->length = n;
  }
}

void TString::DeleteLeft(int n) {
  const int length = data->length;
  if (n == 0 || length == 0) return;
  if (n >= length || n <= -length) {
    Clear();
    return;
  }
  const int removed = n > 0 ? n : length + n;
  MakeUnique();
  std::memmove(data->Text(), data->Text() + removed, length - removed + 1);
  data->length = length - removed;
}

void TString::DeleteRight(int n) {
  const int length = data->length;
  if (n == 0 || length == 0) return;
  if (n >= length || n <= -length) {
    Clear();
    return;
  }
  const int kept = n > 0 ? length - n : -n;
  Truncate(kept);
}

TString TString::TakeLeft(int n) {
  TString taken = Left(n);
  if (taken.data == data) {
    Clear();
  } else {
    DeleteLeft(taken.GetLength());
  }
  return taken;
}

TString TString::TakeRight(int n) {
  TString taken = Right(n);
  if (taken.data == data) {
    Clear();
  } else {
    DeleteRight(taken.GetLength());
  }
  return taken;
}

int TString::Find(const char* sought, int start) const {
  if (!sought || !*sought) return -1;
  const int length = data->length;
  const int soughtLength = static_cast<int>(std::strlen(sought));
  if (length == 0 || length < soughtLength || start < 0 || start >= length || start + soughtLength > length) {
    return -1;
  }
  // A mismatch restarts the match at the next character without comparing
  // the mismatching one against the first sought character again.
  const char* text = data->Text();
  int candidate = -1;
  int k = 0;
  for (int i = start; i < length; ++i) {
    if (text[i] == sought[k]) {
      if (k == 0) candidate = i;
      if (++k == soughtLength) return candidate;
    } else {
      k = 0;
      candidate = -1;
    }
  }
  return -1;
}

bool TString::ReplaceAll(TString from, TString to, int maxLength) {
  // Occurrences are found in the text as it was, by Find's own rules, each
  // search starting where the last occurrence ended; so inserted text is
  // never searched again. One pass counts them, a second builds the result.
  const TString source = *this;
  const char* sought = from.GetText();
  const int fromLength = from.GetLength();
  const int toLength = to.GetLength();
  std::int64_t length = source.GetLength();
  int found = 0;
  for (int p = 0; (p = source.Find(sought, p)) >= 0; p += fromLength) {
    length += toLength - fromLength;
    ++found;
  }
  if (found == 0) return true;
  if (length > maxLength) return false;

  TString result;
  char* out = result.GetBuffer(static_cast<int>(length) + 1);
  const char* in = source.GetText();
  int copied = 0;
  for (int p = 0; (p = source.Find(sought, p)) >= 0; p += fromLength) {
    std::memcpy(out, in + copied, p - copied);
    out += p - copied;
    std::memcpy(out, to.GetText(), toLength);
    out += toLength;
    copied = p + fromLength;
  }
  std::memcpy(out, in + copied, source.GetLength() - copied + 1);
  result.data->length = static_cast<int>(length);
  *this = result;
  return true;
}

void TString::Trim() {
  const char* text = data->Text();
  int first = 0;
  while (text[first] && IsSpace(text[first])) ++first;
  int end = data->length;
  while (end > first && IsSpace(text[end - 1])) --end;
  if (first == 0 && end == data->length) return;
  if (first == end) {
    Clear();
    return;
  }
  MakeUnique();
  std::memmove(data->Text(), data->Text() + first, end - first);
  data->Text()[end - first] = '\0';
  data->length = end - first;
}

bool TString::ToInt(int& out) const {
  TString trimmed(*this);
  trimmed.Trim();
  const char first = trimmed[0];
  if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-') return false;
  // A number out of the int range gives the nearest end of it, as a 32-bit
  // atoi does; long is wider here and would otherwise be cut to its low bits.
  const long value = std::strtol(trimmed.GetText(), nullptr, 10);
  out = static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
  return true;
}

bool TString::ToFloat(float& out) const {
  TString trimmed(*this);
  trimmed.Trim();
  const char first = trimmed[0];
  if (!std::isdigit(static_cast<unsigned char>(first)) && first != '-' && first != '.') {
    return false;
  }
  out = static_cast<float>(std::atof(trimmed.GetText()));
  return true;
}

void TString::Format(const char* format, ...) {
  // The text is measured first and then printed straight into a block of
  // its own size, instead of into a 200 KB scratch buffer on the stack;
  // the outcome is the same: up to 204799 characters stay whole, and a
  // longer, empty or failed result gives "#ERROR#". The block is not this
  // string's, so arguments taken from this string stay valid.
  va_list args;
  va_start(args, format);
  va_list again;
  va_copy(again, args);
  char small[512];
  const int n = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (n <= 0 || n > FormatLimit) {
    va_end(again);
    *this = "#ERROR#";
    return;
  }
  if (n < static_cast<int>(sizeof small)) {
    va_end(again);
    *this = small;
    return;
  }
  TString result;
  std::vsnprintf(result.GetBuffer(n + 1), n + 1, format, again);
  va_end(again);
  result.UpdateLength();
  *this = result.IsEmpty() ? TString() : result;
}

TString TString::Tokenize(int flags, const char* const* delimiters) {
  if (IsEmpty()) return TString();
  const char* text = data->Text();
  int start = 0;
  while (text[start] && IsSpace(text[start])) ++start;
  if (!text[start]) {
    Clear();
    return TString();
  }
  int end = start;
  for (;;) {
    if (!text[end]) break;
    if ((flags & TokenizeQuotes) && text[end] == '"') {
      ++end;
      while (text[end] && text[end] != '"') ++end;
      if (text[end]) ++end;
      break;
    }
    int delimiterLength = 0;
    for (const char* const* d = delimiters; d && *d && **d; ++d) {
      const int len = static_cast<int>(std::strlen(*d));
      if (std::strncmp(text + end, *d, len) == 0) {
        delimiterLength = len;
        break;
      }
    }
    if (delimiterLength > 0) {
      if (end == start) end += delimiterLength;
      break;
    }
    if (IsSpace(text[end])) break;
    ++end;
  }
  TString token;
  const int count = end - start;
  std::memcpy(token.GetBuffer(count + 1), text + start, count);
  token.data->Text()[count] = '\0';
  token.data->length = count;
  DeleteLeft(end);
  return token;
}

TString TString::Tokenize(int flags, const char* delimiterChars) {
  constexpr int MaxDelimiters = 49;
  char singles[MaxDelimiters][2];
  const char* list[MaxDelimiters + 1];
  int count = 0;
  for (const char* c = delimiterChars; c && *c && count < MaxDelimiters; ++c, ++count) {
    singles[count][0] = *c;
    singles[count][1] = '\0';
    list[count] = singles[count];
  }
  list[count] = nullptr;
  return Tokenize(flags, list);
}
