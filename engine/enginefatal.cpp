#include "engine/enginefatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "platform/fatalmessage.h"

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
  std::exit(1);
}
