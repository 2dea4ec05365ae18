/*
 * Formats the fatal message into a 256-byte buffer, which cuts longer text. It writes and flushes
 * the message to the log, shows it, and ends the process.
 */
#include "engine/enginefatal.h"

#include <cstdarg>
#include <cstdio>
#include <iostream>

#include "platform/fatalmessage.h"
#include "platform/processend.h"

// Standard error until the game replaces it.
std::ostream* EngineLogStream = &std::cerr;

void EngineFatal(const char* format, ...) {
  char message[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(message, sizeof message, format, args);
  va_end(args);
  *EngineLogStream << message << '\n';
  EngineLogStream->flush();
  plat::ShowFatalMessage(message);
  plat::EndProcessNow(1);
}
