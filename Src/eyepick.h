#pragma once
// The nearest mesh node each of several rays from one eye meets, found in
// one pass over the nodes a scene drew. Each ray's answer is exactly the one
// TPickResult::Pick gives for that ray alone with back faces kept: the same
// nodes and polygons are tested in the same order with the same arithmetic,
// except polygons whose every corner lies clear to one side of the ray and
// whose plane passes well away from the eye.
// What the pass shares is the node's frame, taken once for all rays, and
// the test of each corner against every ray, made once per corner instead
// of once per polygon that uses it.

#include <span>

#include "engine/vector.h"

class TMeshNode;
class TScene;

// nearest[i] := the node ray (eye, directions[i]) hits first, or null; the
// spans are of the same size.
void PickFromEye(const TScene& scene, const TVector3& eye, std::span<const TVector3> directions,
                 std::span<TMeshNode*> nearest);
