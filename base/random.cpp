/*
 * Turns one platform draw into a float between 0 and x.
 */
#include "base/random.h"

#include "platform/random.h"

float RandomFloat(float x) {
  float r = static_cast<float>(plat::NextRandom());
  return r / 32767.0f * x;
}
