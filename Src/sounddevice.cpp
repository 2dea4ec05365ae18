/*
 * Opens and closes the audio output; attempted records that an open was tried.
 */
#include "Src/sounddevice.h"

#include <string>

TSoundDevice SoundDevice;

bool TSoundDevice::Create() {
  attempted = true;
  std::string why;
  output = plat::OpenAudioOutput(&why);
  return output != nullptr;
}

void TSoundDevice::Release() {
  output.reset();
  attempted = false;
}
