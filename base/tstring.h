#pragma once
// The game's text type: one pointer to a reference-counted block whose
// characters are shared between copies until one of them is written.
// All empty strings share one static block, so they allocate nothing.
//
// Strings are used from the game's single thread only; the reference count
// takes no lock.

#include <climits>
#include <iosfwd>

struct TStringData;

class TString {
 public:
  // Flag bit of Tokenize: a double-quoted run (quotes included) is one token.
  static constexpr int TokenizeQuotes = 1;

  TString();
  TString(const char* text);
  TString(const TString& other);
  ~TString();

  TString& operator=(const TString& other);
  TString& operator=(const char* text);
  TString& operator=(char c);

  // Drops this string's hold on its block and points at the shared empty one.
  void Release();
  void Clear();

  int GetLength() const;
  const char* GetText() const;
  bool IsEmpty() const;
  // No range check, as callers index within the length they just read.
  char operator[](int position) const;

  // A writable pointer to at least n characters (n = 0 keeps the room);
  // call UpdateLength after writing through it.
  char* GetBuffer(int n = 0);
  void UpdateLength();

  // Comparisons ignore case.
  bool operator==(const TString& other) const;
  bool operator==(const char* text) const;
  bool operator==(char c) const;
  bool operator!=(const TString& other) const;
  bool operator!=(const char* text) const;

  TString& operator+=(const char* text);
  TString& operator+=(const TString& other);
  TString& operator+=(char c);
  TString operator+(char c) const;
  TString operator+(const char* text) const;
  TString operator+(const TString& other) const;

  // Copies at most size - 1 characters and a terminator; size <= 0 copies nothing.
  void CopyTo(char* buffer, int size) const;
  // Reads one line (up to 1023 characters) and assigns it.
  void ReadLine(std::istream& in);

  // Storage management behind the writing operations.
  void MakeUnique();
  void Reserve(int n);
  void Resize(int n);

  // Counts: n > 0 that many characters; n < 0 all but -n of them, counted
  // from the other end.
  TString Left(int n) const;
  TString Right(int n) const;
  void Truncate(int n);
  void DeleteLeft(int n);
  void DeleteRight(int n);
  TString TakeLeft(int n);
  TString TakeRight(int n);

  int Find(const char* sought, int start = 0) const;
  // Replaces every occurrence in one pass; inserted text is never searched
  // again. When the result would be longer than maxLength characters the
  // string stays as it is and the answer is false.
  bool ReplaceAll(TString from, TString to, int maxLength = INT_MAX - 1);
  void Trim();
  bool ToInt(int& out) const;
  bool ToFloat(float& out) const;
  // Assigns the printf-formatted text; "#ERROR#" when it is empty, longer
  // than 204799 characters, or cannot be formatted.
  void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

  // Takes the next token off the front. `delimiters` ends at a null pointer
  // or an empty string; the second form makes one delimiter of each of the
  // first 49 characters.
  TString Tokenize(int flags, const char* const* delimiters);
  TString Tokenize(int flags, const char* delimiterChars);

 private:
  TStringData* data;
};

// Free text helpers (strutil.cpp).

// The characters after the last '\' or '/'.
TString GetPathFileName(TString path);
// The text after the first '.', cut before the first '/' that follows it.
TString GetPathExtension(TString path);
// A copy ending with a separator ("/" is added unless it is empty or ends with one).
TString AddTrailingSlash(TString path);
// Keeps the text strictly between the first and the last double quote.
void StripQuotes(TString& text);
// True for the lower-case letters a, e, i, o and u only.
bool IsVowel(char c);
// "1 hour and 1 minute and 1 second", or "01:01:01" in clock form.
TString FormatDuration(int seconds, bool clockForm);
// Copies at most size - 1 characters and a terminator; size <= 0 copies nothing.
void CopyBounded(char* destination, const char* source, int size);
// Appends behind the buffer's text, keeping the whole within size - 1 characters.
void AppendBounded(char* buffer, const char* text, int size);
// Adds an item to a list written "a, b, c"; an empty item adds nothing.
void AppendListed(TString& list, const TString& item);
