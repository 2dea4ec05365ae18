#pragma once
// The log lines a test's code writes, kept in memory. A fatal line fails the
// test at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/debugger.h"

class TLogCapture {
 public:
  TLogCapture() {
    Lines().clear();
    CreateDebugger(Capture);
  }
  ~TLogCapture() {
    DestroyDebugger();
    DebugOutputCallback = DefaultDebugOutput;
  }
  TLogCapture(const TLogCapture&) = delete;
  TLogCapture& operator=(const TLogCapture&) = delete;

  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }

 private:
  static void Capture(int level, TDebugger* log) {
    if (level == 1) FAIL() << "fatal line: " << log->line;
    if (level == 0) Lines().push_back(log->line);
  }
};
