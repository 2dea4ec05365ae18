#include "platform/sdlaudio.h"

#include <SDL.h>

#include <cstdint>

#include "platform/alsaquiet.h"

namespace plat::sdl {

namespace {

constexpr int CallbackFrames = 1024;

class SdlAudioOutput : public AudioOutput {
 public:
  SdlAudioOutput() : AudioOutput(OutputRate) {}
  ~SdlAudioOutput() override {
    // Closing waits for a running callback, so the mixer is left alone after.
    if (device != 0) SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(std::string* why) {
    SDL_AudioSpec want{};
    want.freq = OutputRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = CallbackFrames;
    want.callback = Fill;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Nothing may change: SDL converts to the card's format behind the scenes.
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
      if (why) *why = SDL_GetError();
      return false;
    }
    SDL_PauseAudioDevice(device, 0);
    return true;
  }

 private:
  static void Fill(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlAudioOutput*>(user);
    self->mixer->Mix(reinterpret_cast<std::int16_t*>(stream),
                     std::size_t(length) / (2 * sizeof(std::int16_t)));
  }

  SDL_AudioDeviceID device = 0;
};

}  // namespace

std::unique_ptr<AudioOutput> OpenAudio(std::string* why) {
  QuietAlsaErrors();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (why) *why = SDL_GetError();
    return nullptr;
  }
  // From here the output's destructor quits the subsystem again.
  auto output = std::make_unique<SdlAudioOutput>();
  if (!output->Open(why)) return nullptr;
  return output;
}

}  // namespace plat::sdl
