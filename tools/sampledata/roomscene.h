#pragma once
// The car lot's room, "Data\Scenes\CarLot.3ds": an outdoor lot of worn
// asphalt with twelve painted bays "car_01" to "car_12" in a row, a board
// fence with the lot's sign behind it, grass and a line of trees beyond; the
// floor "Floor", the walk line's ends "play_01" and "play_02" along the
// front of the row, the point the walking camera looks at "CamFocus", a
// camera with its target, and a lamp. Every node has a position track.

#include <string>

#include "tools/max3ds/writer3ds.h"

namespace sampledata {

inline constexpr int kParkingPlaces = 12;

// The scene as the engine's reader will hold it: y up from the floor at 0,
// in centimetres as the cars and the walking camera count.
max3ds::TSceneDesc RoomScene();

bool MakeRoomScene(const std::string& dataFolder);

}  // namespace sampledata
