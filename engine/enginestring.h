#pragma once
// The engine's own name string: one owned heap copy of a text, or none.

class TEngineString {
 public:
  TEngineString() = default;
  explicit TEngineString(const char* text) { Set(text); }
  TEngineString(const TEngineString& other) { Set(other.text_); }
  TEngineString& operator=(const TEngineString& other);
  TEngineString& operator=(const char* text);
  ~TEngineString();

  // "NULL" for a string that never got a text, so that log lines and
  // look-ups always have something to show.
  const char* GetText() const { return text_ ? text_ : "NULL"; }
  bool HasText() const { return text_ != nullptr; }

 private:
  void Set(const char* text);

  char* text_ = nullptr;
};
