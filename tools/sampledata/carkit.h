#pragma once
// What the two sample cars share: their proportions, the materials they are
// drawn with, the part-type numbers the jobs name, and the builders of
// their engine bay, body and running gear.

#include <string>
#include <vector>

#include "tools/sampledata/carmesh.h"
#include "tools/sampledata/carmodel.h"

namespace sampledata {

// Part-type ids; both models number alike, each has the ones it needs.
enum CarPartId : int {
  kEngineBlock = 1,
  kLeftHead,
  kRightHead,
  kOilPan,
  kStarter,
  kAlternator,
  kWaterPump,
  kIntake,
  kFan,
  kLeftValveCover,
  kRightValveCover,
  kFanBelt,
  kCarburettor,
  kFourBarrel,
  kAirFilter,
  kRadiator,
  kBattery,
  kHeavyBattery,
  kLeftExhaustManifold,
  kRightExhaustManifold,
  kDistributor,

  kHood = 30,
  kHoodScoop,
  kTrunkLid,
  kSpoiler,
  kLeftFrontDoor,
  kRightFrontDoor,
  kLeftRearDoor,
  kRightRearDoor,
  kFrontBumper,
  kLeftFender,
  kRightFender,
  kRearBumper,
  kLeftHeadlight,
  kRightHeadlight,
  kGrille,
  kWindshield,
  kRearWindow,
  kTailLights,
  kTaxiSign,
  kLeftMirror,

  kFrontLeftWheel = 60,
  kFrontRightWheel,
  kRearLeftWheel,
  kRearRightWheel,
  kFrontLeftTyre,
  kFrontRightTyre,
  kRearLeftTyre,
  kRearRightTyre,
  kGearbox = 70,
  kRearAxle,
  kDriveshaft,
  kExhaustPipe,
  kMuffler,
  kFuelTank,
  kDriverSeat,
  kPassengerSeat,
  kRearSeat,
  kSteeringWheel,
  kDashboard,
  kGearLever,
  kTaxiMeter,
  kSportSteeringWheel,
};

// The proportions of a car, in metres, front at -z.
struct CarShape {
  float frontZ = -2.30f;
  float rearZ = 2.30f;
  float halfWidth = 0.90f;
  float sillY = -0.28f;
  float beltY = -0.93f;
  float roofY = -1.30f;
  float wheelZ = 1.35f;  // either axle's distance from the middle
  float wheelX = 0.76f;
  float wheelRadius = 0.34f;
  float tyreWidth = 0.24f;
  float cowlZ = -0.60f;       // the windshield's foot
  float roofFrontZ = -0.05f;  // the windshield's head
  float roofRearZ = 0.75f;    // where the rear glass begins
  float deckZ = 1.75f;        // the rear glass's foot, the trunk lid's front
  bool fourDoors = false;
  float doorSplitZ = 0.60f;  // front doors end here (rear doors run on to the quarter)
  float quarterZ = 0.55f;    // the rear quarter panel begins here
};

// The materials of one car model.
struct CarLook {
  TMaterial* paint = nullptr;  // the paint mark: these faces take the car's paint
  TMaterial* chrome = nullptr;
  TMaterial* trim = nullptr;  // black plastic and rubber seals
  // The unpainted dark of door jambs, wheel wells and the panels' insides.
  TMaterial* jamb = nullptr;
  TMaterial* glass = nullptr;
  TMaterial* steel = nullptr;  // bare and cast metal
  TMaterial* darkSteel = nullptr;
  TMaterial* enginePaint = nullptr;
  TMaterial* castLetters = nullptr;
  TMaterial* rust = nullptr;  // exhaust
  TMaterial* tread = nullptr;
  TMaterial* sidewall = nullptr;
  TMaterial* hubCap = nullptr;
  TMaterial* headlamp = nullptr;
  TMaterial* tailLamp = nullptr;
  TMaterial* grille = nullptr;
  TMaterial* plate = nullptr;
  TMaterial* seat = nullptr;
  TMaterial* carpet = nullptr;
  TMaterial* dash = nullptr;
  TMaterial* gauges = nullptr;
  TMaterial* radiator = nullptr;
  TMaterial* battery = nullptr;
  TMaterial* belt = nullptr;
  TMaterial* checker = nullptr;  // the cab's band; null on other cars
  TMaterial* taxiSign = nullptr;
  TMaterial* amberLamp = nullptr;
  TMaterial* modelBody = nullptr;  // the whole-car mesh's own body colour
};

// The rear window's slope in the (z, y) plane: its head under the roof's
// rear edge, its foot on the rear deck before the trunk lid.
inline TVector2 RearGlassHead(const CarShape& s) { return {s.roofRearZ, s.roofY + 0.01f}; }
inline TVector2 RearGlassFoot(const CarShape& s) { return {s.deckZ, s.beltY - 0.03f}; }

// Where the C pillar's front face meets the roof: at the rear quarter's
// front, or, where the rear window's head lies ahead of that, a little ahead
// of the head, so that the seal at the rear of the door glass keeps clear
// of the rear window.
inline float CPillarTopFront(const CarShape& s) {
  return s.roofRearZ < s.quarterZ ? s.roofRearZ - 0.03f : s.quarterZ;
}

struct CarKit {
  CarModel& model;
  CarShape shape;
  CarLook look;

  // The mesh of a part type is named after its region, as the game's
  // software mode expects of body panels: "#" engine bay, "$" body, "^"
  // underside and interior, then the part's own name.
  static std::string MeshName(int region, const char* name);
  // Adds the part drawn by the mesh under MeshName; pivot is the centre of
  // its box. Unless the bolts are placed proud of the part already, a bolt
  // given inside the box is moved out through the face a mechanic reaches
  // it by.
  void Part(const PartRules& rules, const char* meshName, const MeshBuilder& mesh,
            const std::vector<TVector3>& bolts, bool placed = false) const;
};

// How far a bolt's centre stands off the face it holds: the ratchet draws
// each bolt as a cube 2 cm on a side, which must stand proud of the part to
// be seen and picked.
inline constexpr float kBoltLift = 0.012f;

// n bolts on the face of the mesh's box that looks towards -y (up), set in
// from its corners and lifted off it; n of 1 puts one in the middle.
std::vector<TVector3> TopBolts(const MeshBuilder& mesh, int n);
// n bolts on a circle about an axis.
std::vector<TVector3> BoltCircle(int axis, const TVector3& centre, float radius, int n);

void AddEngineBay(const CarKit& kit, bool v8);
void AddBody(const CarKit& kit);
void AddRunningGear(const CarKit& kit);
// The fixed pieces and the whole-car "model" mesh.
void AddShell(const CarKit& kit);
// The faces of a body panel: the outer skin and the top are seen from
// outside; the inner face, the ends at the seams and the wheel arches are
// its jambs and wheel wells. Paint is seen only from outside, never from
// behind through a seam or an arch.
struct SlabLook {
  TMaterial* skin;
  TMaterial* top;
  TMaterial* jamb;
  // The ends: a jamb at a seam, skin where the panel ends the car.
  TMaterial* front;
  TMaterial* rear;
};
// A slab of body skin between two x planes, from yBottom up to yTop, with
// the wheel arches of both axles cut out of it; the skin is the face
// farther from the car's middle.
void ArchedSlab(const CarKit& kit, MeshBuilder& mesh, float x0, float x1, float z0, float z1, float yBottom,
                float yTop, const SlabLook& look);

}  // namespace sampledata
