/*
 * Pull makes a zero-filled buffer of two samples per frame and has the mixer fill it.
 */
#include "platform/virtualaudio.h"

namespace plat {

std::vector<std::int16_t> VirtualAudioOutput::Pull(std::size_t frames) {
  std::vector<std::int16_t> samples(frames * 2);
  mixer->Mix(samples.data(), frames);
  return samples;
}

}  // namespace plat
