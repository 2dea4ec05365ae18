/*
 * Keeps one heap copy of a text per string. Every constructor and assignment goes through Set,
 * which copies the new text before freeing the old one, so a string can take its own text or null.
 */
#include "engine/enginestring.h"

#include <cstring>

TEngineString& TEngineString::operator=(const TEngineString& other) {
  if (this != &other) Set(other.text_);
  return *this;
}

TEngineString& TEngineString::operator=(const char* text) {
  Set(text);
  return *this;
}

TEngineString::~TEngineString() { delete[] text_; }

void TEngineString::Set(const char* text) {
  // Copy before freeing: the text may be our own.
  char* copy = nullptr;
  if (text) {
    const size_t size = std::strlen(text) + 1;
    copy = new char[size];
    std::memcpy(copy, text, size);
  }
  delete[] text_;
  text_ = copy;
}
