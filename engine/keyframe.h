#pragma once
// Keyframe tracks: positions, rotations and scalar values keyed at whole
// frames with tension, continuity, bias and ease, evaluated at any frame
// with Kochanek-Bartels splines (positions, scalars) and spherical
// quadrangle interpolation (rotations).
#include <cstdint>

#include "engine/quaternion.h"
#include "engine/vector.h"

class TKeyTrack;

class TKey {
 public:
  TKey() = default;
  TKey(const TKey&) = delete;
  TKey& operator=(const TKey&) = delete;
  virtual ~TKey() = default;

  // Called on a track's result key: it receives the value between start and
  // end at fraction t (0..1). previous precedes start; beforePrevious
  // precedes previous. All keys are of this key's own kind.
  virtual void Interpolate(TKey* beforePrevious, TKey* previous, TKey* start, TKey* end, float t) = 0;

  // Stores the spline parameter that bit 16 to 20 of a key mask stands for
  // (tension, continuity, bias, ease to, ease from); other bits carry
  // nothing the keys keep.
  void SetParameter(int bit, float value);

  TKeyTrack* track = nullptr;
  TKey* next = nullptr;
  TKey* previous = nullptr;
  int frame = 0;
  float tension = 0.0f;
  float continuity = 0.0f;
  float bias = 0.0f;
  float easeTo = 0.0f;
  float easeFrom = 0.0f;
};

// Key mask bits of the spline parameters: each set bit of a mask is
// followed by one float, in bit order.
enum : uint32_t {
  kKeyTension = 1u << 16,
  kKeyContinuity = 1u << 17,
  kKeyBias = 1u << 18,
  kKeyEaseTo = 1u << 19,
  kKeyEaseFrom = 1u << 20,
};

class TPositionKey : public TKey {
 public:
  void Interpolate(TKey* beforePrevious, TKey* previous, TKey* start, TKey* end, float t) override;

  TVector3 value{0.0f, 0.0f, 0.0f};
  TVector3 incoming{0.0f, 0.0f, 0.0f};
  TVector3 outgoing{0.0f, 0.0f, 0.0f};
};

class TRotationKey : public TKey {
 public:
  void Interpolate(TKey* beforePrevious, TKey* previous, TKey* start, TKey* end, float t) override;

  TQuaternion value;  // an absolute rotation
  TQuaternion controlA;
  TQuaternion controlB;
};

class TScalarKey : public TKey {
 public:
  void Interpolate(TKey* beforePrevious, TKey* previous, TKey* start, TKey* end, float t) override;

  float value = 0.0f;
  float incoming = 0.0f;
  float outgoing = 0.0f;
};

// The eased fraction between a key whose ease from is easeFrom and one whose
// ease to is easeTo.
float Ease(float t, float easeFrom, float easeTo);

// A track owns its keys and its result key.
class TKeyTrack {
 public:
  explicit TKeyTrack(TKey* resultKey);
  TKeyTrack(const TKeyTrack&) = delete;
  TKeyTrack& operator=(const TKeyTrack&) = delete;
  ~TKeyTrack();

  // 0 for a null key, a negative frame, a key already in a track or a key of
  // another kind than the result key. The key goes after every key of the
  // same or an earlier frame.
  int AddKey(TKey* key, int frame);
  // Takes the key out of the track; the caller owns it again. 0 when it is
  // not in this track.
  int RemoveKey(TKey* key);
  // Puts the value at frame f into the result key; 0 when there is nothing
  // to evaluate (no keys, no result key, a frame that is not a number).
  int Evaluate(float f);

  TKey* first = nullptr;
  TKey* last = nullptr;
  TKey* result = nullptr;
  int loop = 0;
};
