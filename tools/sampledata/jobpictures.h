#pragma once
// The phase pictures of the sample jobs: 75 x 75 panels in the game's
// steel-and-amber look, one scene per step of a customer's story.

#include <string>

#include "tools/sampledata/canvas.h"

namespace sampledata {

inline constexpr int kPhasePictureSide = 75;

enum class PhaseScene {
  Phone,      // the customer calls in
  Wrench,     // work in progress
  Clock,      // the customer is waiting
  Handshake,  // the car goes back, paid
};

// The scene drawn around a car in the job's paint colour; caption is a short
// word on the picture's foot ("" for none).
Canvas DrawPhasePicture(PhaseScene scene, Colour carColour, const std::string& fontFolder,
                        const std::string& caption);

}  // namespace sampledata
