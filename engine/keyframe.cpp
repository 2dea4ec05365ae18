#include "engine/keyframe.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <typeinfo>

namespace {

// Hermite tangents of a key from its neighbours (Kochanek-Bartels); a key
// may be its own neighbour at the ends of a track.
struct TTangentFactors {
  float fa, fb, c;
};

TTangentFactors Factors(const TKey& key, int previousFrame, int nextFrame) {
  const float half = static_cast<float>(nextFrame - previousFrame) / 2.0f;
  const float h = std::fabs(key.continuity);
  TTangentFactors f{1.0f, 1.0f, (1.0f - key.tension) / 2.0f};
  // Three keys on one frame (only a looping track can get there) have no
  // spacing to adjust the tangents by.
  if (half != 0.0f) {
    f.fa = h + (static_cast<float>(key.frame - previousFrame) / half) * (1.0f - h);
    f.fb = h + (static_cast<float>(nextFrame - key.frame) / half) * (1.0f - h);
  }
  return f;
}

template <typename V>
void Tangents(const TKey& key, const V& value, const TKey& previous, const V& previousValue, const TKey& next,
              const V& nextValue, V& incoming, V& outgoing) {
  const TTangentFactors f = Factors(key, previous.frame, next.frame);
  const float b = key.bias, c = key.continuity;
  const V deltaA = value - previousValue;
  const V deltaB = nextValue - value;
  incoming = (deltaB * ((1.0f - b) * (1.0f + c)) + deltaA * ((1.0f - c) * (1.0f + b))) * (f.fa * f.c);
  outgoing = (deltaB * ((1.0f - b) * (1.0f - c)) + deltaA * ((1.0f + c) * (1.0f + b))) * (f.fb * f.c);
}

template <typename K>
void InterpolateSpline(K& result, TKey* previousKey, TKey* startKey, TKey* endKey, float t) {
  K& r = *static_cast<K*>(startKey);
  if (previousKey == startKey && startKey == endKey) {
    result.value = r.value;
    return;
  }
  K& p = *static_cast<K*>(previousKey);
  K& q = *static_cast<K*>(endKey);
  K& after = q.next ? *static_cast<K*>(q.next) : q;
  Tangents(r, r.value, p, p.value, q, q.value, r.incoming, r.outgoing);
  Tangents(q, q.value, r, r.value, after, after.value, q.incoming, q.outgoing);
  const float s = Ease(t, r.easeFrom, q.easeTo);
  const float s2 = s * s, s3 = s2 * s;
  const float h1 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h2 = 3.0f * s2 - 2.0f * s3;
  const float h3 = s3 - 2.0f * s2 + s;
  const float h4 = s3 - s2;
  result.value = r.value * h1 + q.value * h2 + r.outgoing * h3 + q.incoming * h4;
}

// Whole frames are kept well inside the int range whatever float comes in.
constexpr double kFrameLimit = 1.0e9;

}  // namespace

void TKey::SetParameter(int bit, float value) {
  switch (bit) {
    case 16:
      tension = value;
      break;
    case 17:
      continuity = value;
      break;
    case 18:
      bias = value;
      break;
    case 19:
      easeTo = value;
      break;
    case 20:
      easeFrom = value;
      break;
    default:
      break;
  }
}

float Ease(float t, float easeFrom, float easeTo) {
  // Ease values outside 0..1 (or not numbers) would divide by zero or leave
  // the curve; they count as the nearest bound.
  float a = easeFrom > 0.0f ? std::min(easeFrom, 1.0f) : 0.0f;
  float b = easeTo > 0.0f ? std::min(easeTo, 1.0f) : 0.0f;
  const float sum = a + b;
  if (sum == 0.0f) return t;
  if (sum > 1.0f) a /= sum, b /= sum;
  const float k = 1.0f / (2.0f - a - b);
  if (t < a) return k / a * t * t;
  if (t < 1.0f - b) return k * (2.0f * t - a);
  if (b == 0.0f) return 1.0f;
  return 1.0f - (k / b) * (1.0f - t) * (1.0f - t);
}

void TPositionKey::Interpolate(TKey*, TKey* previous, TKey* start, TKey* end, float t) {
  InterpolateSpline(*this, previous, start, end, t);
}

void TScalarKey::Interpolate(TKey*, TKey* previous, TKey* start, TKey* end, float t) {
  InterpolateSpline(*this, previous, start, end, t);
}

namespace {

// The outgoing (a) and incoming (b) squad controls of a rotation key between
// its neighbours.
void RotationControls(const TRotationKey& key, const TRotationKey& previous, const TRotationKey& next,
                      TQuaternion& a, TQuaternion& b) {
  TQuaternion before = previous.value;
  if (NormDot(before, key.value) < 0.0f) before = Conjugate(before);
  const TQuaternion qm = LnDif(before, key.value);
  TQuaternion after = next.value;
  if (NormDot(after, key.value) < 0.0f) after = Conjugate(after);
  // The step towards the next key is taken from this key to it, the way the
  // step from the previous key is taken, so that the controls of evenly
  // turning keys lie on the turn itself and the turn keeps an even speed.
  const TQuaternion qn = LnDif(key.value, after);

  const TTangentFactors f = Factors(key, previous.frame, next.frame);
  const float bias = key.bias, c = key.continuity;
  const float kdp = f.fb * (1.0f - bias) * (1.0f - c) * f.c - 1.0f;
  const float kdm = f.fb * (1.0f + bias) * (1.0f + c) * f.c;
  const float ksp = -f.fa * (1.0f - bias) * (1.0f + c) * f.c;
  const float ksm = 1.0f - f.fa * (1.0f + bias) * (1.0f - c) * f.c;
  a = Product(key.value, Exp((qn * kdp + qm * kdm) * 0.5f));
  b = Product(key.value, Exp((qn * ksp + qm * ksm) * 0.5f));
}

}  // namespace

void TRotationKey::Interpolate(TKey*, TKey* previousKey, TKey* startKey, TKey* endKey, float t) {
  const TRotationKey& r = *static_cast<TRotationKey*>(startKey);
  if (previousKey == startKey && startKey == endKey) {
    value = r.value;
    return;
  }
  const TRotationKey& p = *static_cast<TRotationKey*>(previousKey);
  const TRotationKey& q = *static_cast<TRotationKey*>(endKey);
  const TRotationKey& after = q.next ? *static_cast<TRotationKey*>(q.next) : q;
  const float s = Ease(t, r.easeFrom, q.easeTo);
  // The curve leaves the start key along its outgoing control and reaches
  // the end key along the end key's incoming one; taking both controls from
  // the start key would hold the turn back (a quarter turn between two keys
  // would be only an eighth done half way).
  TQuaternion unused;
  RotationControls(r, p, q, controlA, unused);
  RotationControls(q, r, after, unused, controlB);
  value = Squad(r.value, controlA, controlB, q.value, s);
}

TKeyTrack::TKeyTrack(TKey* resultKey) : result(resultKey) {}

TKeyTrack::~TKeyTrack() {
  for (TKey* key = first; key;) {
    TKey* next = key->next;
    delete key;
    key = next;
  }
  delete result;
}

int TKeyTrack::AddKey(TKey* key, int frame) {
  if (!key || frame < 0 || key->track || key == result) return 0;
  // Evaluation hands the track's keys to the result key as its own kind.
  if (result && typeid(*key) != typeid(*result)) return 0;
  key->frame = frame;
  key->track = this;
  // Searched from the back: keys mostly arrive in frame order.
  TKey* before = last;
  while (before && before->frame > frame) before = before->previous;
  key->previous = before;
  key->next = before ? before->next : first;
  if (before) {
    before->next = key;
  } else {
    first = key;
  }
  if (key->next) {
    key->next->previous = key;
  } else {
    last = key;
  }
  return 1;
}

int TKeyTrack::RemoveKey(TKey* key) {
  if (!key || key->track != this || !first) return 0;
  bool found = false;
  for (TKey* k = first; k && !found; k = k->next) found = k == key;
  if (!found) return 0;
  if (key->previous) {
    key->previous->next = key->next;
  } else {
    first = key->next;
  }
  if (key->next) {
    key->next->previous = key->previous;
  } else {
    last = key->previous;
  }
  key->next = key->previous = nullptr;
  key->track = nullptr;
  return 1;
}

int TKeyTrack::Evaluate(float f) {
  if (!result || !first || std::isnan(f)) return 0;
  double frame = std::clamp(static_cast<double>(f), -kFrameLimit, kFrameLimit);
  // Rounded to the nearest whole frame, ties to even.
  auto n = static_cast<int64_t>(std::nearbyint(frame));
  const int lastFrame = last->frame;
  if (loop && lastFrame > 0 && (n >= lastFrame || n < 0)) {
    // A looping track repeats with period lastFrame (frame lastFrame is
    // frame 0 again); the fraction is taken from the wrapped frame as well.
    const int64_t wrapped = ((n % lastFrame) + lastFrame) % lastFrame;
    frame -= static_cast<double>(n - wrapped);
    n = wrapped;
  } else if (n >= lastFrame) {
    result->Interpolate(last, last, last, last, 0.0f);
    return 1;
  }
  if (first == last) {
    result->Interpolate(first, first, first, first, 0.0f);
    return 1;
  }
  TKey* s = first;
  while (s->frame <= n) s = s->next;  // n < lastFrame, so the last key stops it
  const auto before = [this](TKey* key) { return key->previous ? key->previous : (loop ? last : first); };
  TKey* r = s->previous ? s->previous : (loop ? last : s);
  TKey* q = s;
  TKey* p = before(r);
  TKey* pp = before(p);
  float span = static_cast<float>(q->frame - r->frame);
  if (span < 0.0f) span += static_cast<float>(lastFrame);
  double from = static_cast<double>(r->frame);
  if (loop && !s->previous) from -= lastFrame;  // the segment that wraps round
  float t = span != 0.0f ? static_cast<float>((frame - from) / span) : 0.0f;
  // Before the first key (or rounding up onto a key) the fraction leaves
  // 0..1; the segment's ends hold there.
  t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
  result->Interpolate(pp, p, r, q, t);
  return 1;
}
