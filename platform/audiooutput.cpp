/*
 * Picks the process's sound output: a virtual one once tests switch it on, otherwise the one SDL
 * opens.
 */
#include "platform/audiooutput.h"

#include <atomic>

#include "platform/sdlaudio.h"
#include "platform/virtualaudio.h"

namespace plat {

namespace {

// Read at each open, so a switch affects only outputs opened after it.
std::atomic<bool> virtualOutput{false};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudioOutput(std::string* why) {
  if (virtualOutput) return std::make_unique<VirtualAudioOutput>();
  return sdl::OpenAudio(why);
}

void UseVirtualAudioOutput(bool on) { virtualOutput = on; }

bool IsAudioOutputVirtual() { return virtualOutput; }

}  // namespace plat
