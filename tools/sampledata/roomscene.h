#pragma once
// The car lot's room, "Data\Scenes\CarLot.3ds": a walled yard with a
// concrete floor "Floor", the walk line's ends "play_01" and "play_02", the
// point the walking camera looks at "CamFocus", a camera, a lamp, and the
// parking places "car_01" to "car_06" along the back wall.

#include <string>

#include "tools/max3ds/writer3ds.h"

namespace sampledata {

inline constexpr int kParkingPlaces = 6;

// The scene as the engine's reader will hold it: y up from the floor at 0.
max3ds::TSceneDesc RoomScene();

bool MakeRoomScene(const std::string& dataFolder);

}  // namespace sampledata
