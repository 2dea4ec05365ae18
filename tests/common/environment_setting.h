#pragma once
// An environment variable set (or, with a null value, removed) while it
// lives, for the test and the programs it starts meanwhile.

#include <stdlib.h>

#include <optional>
#include <string>

class TEnvironmentSetting {
 public:
  TEnvironmentSetting(const char* name, const char* value) : name(name) {
    if (const char* old = getenv(name)) previous = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~TEnvironmentSetting() {
    if (previous)
      setenv(name, previous->c_str(), 1);
    else
      unsetenv(name);
  }
  TEnvironmentSetting(const TEnvironmentSetting&) = delete;
  TEnvironmentSetting& operator=(const TEnvironmentSetting&) = delete;

 private:
  const char* name;
  std::optional<std::string> previous;
};
