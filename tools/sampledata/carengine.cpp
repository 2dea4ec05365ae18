// The engine bay of the sample cars: a V8 for the coupe, an inline six for
// the cab, with everything a mechanic takes off to reach the block.
#include <utility>
#include <vector>

#include "tools/sampledata/carkit.h"

namespace sampledata {
namespace {

// The block spans y from kDeck to kBlockBottom; heads and covers above it take smaller y values
// and the oil pan below takes larger ones, so smaller y is higher on the car.
constexpr float kBlockBottom = -0.34f;
// Shared by the block's top face, the bottom of every head and the base of the V8 intake, so
// changing it moves them together.
constexpr float kDeck = -0.56f;

// Lengthwise z span of the engine, front being the smaller z: the pump, fan and alternator sit at
// bay.front minus an offset, ahead of the block.
struct Bay {
  float front;  // the engine's front face
  float rear;
  float mid() const { return (front + rear) / 2; }
};

// The cylinder heads, valve covers and exhaust manifolds of one bank; side
// is -1 (left) or 1 (right), or 0 for the single bank of an inline engine.
void AddBank(const CarKit& kit, const Bay& bay, int side, int head, int cover, int manifold,
             const char* headName, const char* coverName, const char* manifoldName, const char* meshSuffix) {
  const CarLook& look = kit.look;
  // s is 1 for an inline engine, leaving x unchanged; for a V bank it mirrors the right-bank
  // profile onto the left, e.g. at(0.22, -0.55) gives (-0.22, -0.55) when side is -1.
  const float s = side == 0 ? 1.0f : static_cast<float>(side);
  const std::string suffix(meshSuffix);
  const auto at = [&](float x, float y) { return TVector2(side == 0 ? x : s * x, y); };
  const float z0 = bay.front + 0.03f, z1 = bay.rear - 0.03f;

  MeshBuilder headMesh;
  if (side == 0) {
    headMesh.Box({-0.15f, -0.68f, z0}, {0.15f, kDeck, z1}, look.enginePaint);
  } else {
    // The V head is a four-sided x-y profile extruded along z from z0 to z1; its inner lower
    // corner sits on kDeck at x ±0.10, where the V8 intake's base also meets it.
    headMesh.Prism(2, {at(0.10f, kDeck), at(0.22f, -0.55f), at(0.33f, -0.68f), at(0.20f, -0.72f)}, z0, z1,
                   look.enginePaint, look.enginePaint);
  }
  // A V bank's head bolts run along both sloping faces of its top, off the
  // surface along its normal.
  std::vector<TVector3> headBolts = TopBolts(headMesh, 6);
  if (side != 0) {
    headBolts.clear();
    // These are the midpoints of the head profile's edges (0.20, -0.72) to (0.33, -0.68) and
    // (0.20, -0.72) to (0.10, kDeck), each with a unit normal pointing away from the head.
    const TVector2 outerMid(0.265f, -0.70f), outerNormal(0.294f, -0.956f);
    const TVector2 innerMid(0.15f, -0.64f), innerNormal(-0.848f, -0.530f);
    for (int k = 0; k < 3; ++k) {
      // Stations run from z0 + 0.08 to z1 - 0.08: z0 = 0.23 and z1 = 1.37 give 0.31, 0.80 and
      // 1.29, each taking an outer then an inner bolt.
      const float z = z0 + 0.08f + k * (z1 - z0 - 0.16f) / 2;
      for (const auto& [mid, normal] : {std::pair{outerMid, outerNormal}, std::pair{innerMid, innerNormal}})
        headBolts.emplace_back(s * (mid.x + normal.x * kBoltLift), mid.y + normal.y * kBoltLift, z);
    }
  }
  // The head record names the block in its fourth field and the cover, manifold and intake in its
  // fifth; the mesh becomes "head_l", "head_r" or "head".
  kit.Part({head, headName, 1, {kEngineBlock}, {cover, manifold, kIntake}, 0, false, false, 0, 60, 420},
           ("head" + suffix).c_str(), headMesh, headBolts);

  MeshBuilder coverMesh;
  // Lettering corners sit 0.005 outside the cover's top: y -0.745 over the inline box top at
  // -0.74, and for a V bank just beyond the profile edge (0.23, -0.77) to (0.36, -0.73).
  TVector3 a, b, c, d;
  if (side == 0) {
    coverMesh.Box({-0.13f, -0.74f, z0 + 0.02f}, {0.13f, -0.68f, z1 - 0.02f}, look.chrome);
    a = {-0.11f, -0.745f, z0 + 0.05f}, b = {-0.11f, -0.745f, z1 - 0.05f};
    c = {0.11f, -0.745f, z1 - 0.05f}, d = {0.11f, -0.745f, z0 + 0.05f};
  } else {
    coverMesh.Prism(2, {at(0.20f, -0.72f), at(0.33f, -0.68f), at(0.36f, -0.73f), at(0.23f, -0.77f)},
                    z0 + 0.02f, z1 - 0.02f, look.chrome, look.chrome);
    const float xi = s * 0.235f, xo = s * 0.355f;
    a = {xo, -0.735f, z0 + 0.05f}, b = {xo, -0.735f, z1 - 0.05f};
    c = {xi, -0.775f, z1 - 0.05f}, d = {xi, -0.775f, z0 + 0.05f};
  }
  // The lettering reads from the side of the car its bank is on: its top
  // edge inboard, its lines running along the car.
  if (side > 0)
    coverMesh.Quad(c, d, a, b, look.castLetters);
  else
    coverMesh.Quad(d, c, b, a, look.castLetters);
  // A V bank's cover is held along its outer flange.
  std::vector<TVector3> coverBolts = TopBolts(coverMesh, 4);
  if (side != 0) {
    coverBolts.clear();
    // flange is the midpoint of the cover edge (0.33, -0.68) to (0.36, -0.73) and normal its
    // outward unit perpendicular; four bolts span z0 + 0.08 to z1 - 0.08 in three steps.
    const TVector2 flange(0.345f, -0.705f), normal(0.857f, 0.514f);
    for (int k = 0; k < 4; ++k)
      coverBolts.emplace_back(s * (flange.x + normal.x * kBoltLift), flange.y + normal.y * kBoltLift,
                              z0 + 0.08f + k * (z1 - z0 - 0.16f) / 3);
  }
  kit.Part({cover, coverName, 1, {head}, {}, 0, false, false, 0, 15, 90}, ("valvecover" + suffix).c_str(),
           coverMesh, coverBolts);

  MeshBuilder manifoldMesh;
  // The inline manifold sits at x -0.2, opposite the six's intake at x 0.15 to 0.30; a V bank's
  // sits at ±0.37, outboard of its cover.
  const float mx = side == 0 ? -0.2f : s * 0.37f;
  manifoldMesh.Box({mx - 0.03f, -0.62f, z0 + 0.04f}, {mx + 0.03f, -0.52f, z1 - 0.04f}, look.rust);
  for (int k = 0; k < 4; ++k) {
    // Runners go from z0 + 0.1 to z1 - 0.1, each from 0.85 of mx out to mx, so on either side they
    // reach inward toward the head.
    const float z = z0 + 0.1f + k * (z1 - z0 - 0.2f) / 3;
    manifoldMesh.Beam({mx * 0.85f, -0.60f, z}, {mx, -0.57f, z}, 0.025f, 0.025f, look.rust);
  }
  manifoldMesh.Beam({mx, -0.52f, z1 - 0.08f}, {mx * 1.05f, -0.30f, z1 + 0.05f}, 0.035f, 0.035f, look.rust);
  kit.Part({manifold, manifoldName, 1, {head}, {}, 0, false, false, 0, 25, 160},
           ("manifold" + suffix).c_str(), manifoldMesh, TopBolts(manifoldMesh, 4));
}

}  // namespace

void AddEngineBay(const CarKit& kit, bool v8) {
  const CarLook& look = kit.look;
  const CarShape& shape = kit.shape;
  const Bay bay{shape.frontZ + 0.55f, shape.cowlZ - 0.40f};

  MeshBuilder block;
  block.Box({-0.22f, kDeck, bay.front}, {0.22f, kBlockBottom, bay.rear}, look.enginePaint);
  // A rear flange 0.04 wider each side than the block, ending at bay.rear + 0.06, which is cowlZ -
  // 0.34, where the gearbox in cargear.cpp begins.
  block.Box({-0.26f, -0.52f, bay.rear - 0.02f}, {0.26f, -0.30f, bay.rear + 0.06f}, look.enginePaint);
  block.Cylinder(2, {0, -0.40f, bay.front - 0.03f}, 0.07f, 0.06f, 12, look.steel, look.steel);
  // kLeftHead is listed for both engines since the inline bank reuses the left-bank ids;
  // kRightHead joins only for the V8.
  std::vector<int> blockRemoves = {kLeftHead, kOilPan, kStarter, kAlternator, kWaterPump, kDistributor};
  if (v8) blockRemoves.push_back(kRightHead);
  kit.Part({kEngineBlock,
            v8 ? "V8 engine block" : "Six-cylinder engine block",
            1,
            {},
            blockRemoves,
            0,
            false,
            false,
            0,
            400,
            2400},
           "engine", block, TopBolts(block, 8));

  if (v8) {
    AddBank(kit, bay, -1, kLeftHead, kLeftValveCover, kLeftExhaustManifold, "Left cylinder head",
            "Left valve cover", "Left exhaust manifold", "_l");
    AddBank(kit, bay, 1, kRightHead, kRightValveCover, kRightExhaustManifold, "Right cylinder head",
            "Right valve cover", "Right exhaust manifold", "_r");
  } else {
    AddBank(kit, bay, 0, kLeftHead, kLeftValveCover, kLeftExhaustManifold, "Cylinder head", "Valve cover",
            "Exhaust manifold", "");
  }

  MeshBuilder pan;
  pan.Box({-0.18f, kBlockBottom, bay.front + 0.05f}, {0.18f, -0.23f, bay.rear - 0.12f}, look.darkSteel);
  // The pan's bolts run along its sides just under the block, seen from
  // below the car.
  std::vector<TVector3> panBolts;
  // Two rows of four at x ±(0.18 + kBoltLift); for a bay of 0.55 to 1.40 the z step is 0.19, from
  // 0.65 to 1.22.
  for (float side : {-1.0f, 1.0f})
    for (int k = 0; k < 4; ++k)
      panBolts.emplace_back(side * (0.18f + kBoltLift), kBlockBottom + 0.025f,
                            bay.front + 0.10f + k * (bay.rear - bay.front - 0.28f) / 3);
  kit.Part({kOilPan, "Oil pan", 1, {kEngineBlock}, {}, 0, false, false, 0, 20, 110}, "oilpan", pan, panBolts);

  MeshBuilder starter;
  starter.Cylinder(2, {0.27f, -0.38f, bay.rear - 0.16f}, 0.06f, 0.22f, 12, look.darkSteel, look.steel);
  starter.Cylinder(2, {0.27f, -0.47f, bay.rear - 0.18f}, 0.03f, 0.12f, 8, look.steel, look.steel);
  kit.Part({kStarter, "Starter motor", 1, {kEngineBlock}, {}, 0, false, false, kPartSpecialStarter, 30, 180},
           "starter", starter,
           // Along its side, far enough apart that their rings stay apart
           // in the engine view, which does not zoom in on a part.
           {TVector3(0.33f + kBoltLift, -0.38f, bay.rear - 0.11f),
            TVector3(0.33f + kBoltLift, -0.38f, bay.rear - 0.25f)});

  MeshBuilder alternator;
  // Ahead of the head, its two bolts on its top.
  const TVector3 altCentre(-0.25f, -0.62f, bay.front - 0.04f);
  alternator.Cylinder(2, altCentre, 0.08f, 0.14f, 14, look.steel, look.darkSteel);
  // Pulley 0.09 ahead of the centre; the belt's altPulley repeats this offset, so the two must
  // change together.
  alternator.Cylinder(2, altCentre + TVector3(0, 0, -0.09f), 0.04f, 0.03f, 10, look.darkSteel,
                      look.darkSteel);
  // The bolts' -0.08 y offset equals the body radius, with kBoltLift more; the fifth field names
  // the fan belt.
  kit.Part({kAlternator, "Alternator", 1, {kEngineBlock}, {kFanBelt}, 0, false, false, 0, 35, 210},
           "alternator", alternator,
           {altCentre + TVector3(0, -0.08f - kBoltLift, -0.04f),
            altCentre + TVector3(0, -0.08f - kBoltLift, 0.04f)});

  MeshBuilder pump;
  const TVector3 pumpCentre(0, -0.50f, bay.front - 0.05f);
  pump.Cylinder(2, pumpCentre, 0.08f, 0.10f, 14, look.enginePaint, look.enginePaint);
  pump.Cylinder(2, pumpCentre + TVector3(0, 0, -0.07f), 0.06f, 0.03f, 12, look.steel, look.steel);
  // Four bolts on a 0.07 circle about z, 0.04 behind the centre; the fifth field names both the
  // fan and the belt.
  kit.Part({kWaterPump, "Water pump", 1, {kEngineBlock}, {kFan, kFanBelt}, 0, false, false, 0, 25, 140},
           "waterpump", pump, BoltCircle(2, pumpCentre + TVector3(0, 0, 0.04f), 0.07f, 4));

  MeshBuilder fan;
  const TVector3 fanCentre(0, -0.50f, bay.front - 0.14f);
  fan.Cylinder(2, fanCentre, 0.05f, 0.04f, 12, look.darkSteel, look.darkSteel);
  for (int k = 0; k < 4; ++k) {
    // k gives the blade directions +x, -x, +y and -y in turn, four blades at right angles, each
    // reaching from 0.04 to 0.21 out from the hub.
    const float dx = k == 0 ? 1.0f : k == 1 ? -1.0f : 0.0f, dy = k == 2 ? 1.0f : k == 3 ? -1.0f : 0.0f;
    fan.Beam(fanCentre + TVector3(dx, dy, 0) * 0.04f, fanCentre + TVector3(dx, dy, 0) * 0.21f, 0.045f, 0.008f,
             look.darkSteel);
  }
  kit.Part({kFan, "Cooling fan", 1, {kWaterPump}, {}, 0, false, false, kPartSpecialSpinner, 10, 70}, "fan",
           fan, BoltCircle(2, fanCentre + TVector3(0, 0, -0.02f), 0.025f, 4));

  MeshBuilder belt;
  const TVector3 crank(0, -0.40f, bay.front - 0.09f);
  const TVector3 pumpPulley = pumpCentre + TVector3(0, 0, -0.07f);
  const TVector3 altPulley = altCentre + TVector3(0, 0, -0.09f);
  // Three segments close the loop crank, pump pulley, alternator pulley, crank; pumpPulley and
  // altPulley copy the offsets used for the pulleys above.
  belt.Beam(crank, pumpPulley + TVector3(0, 0, 0.0f), 0.012f, 0.004f, look.belt);
  belt.Beam(pumpPulley, altPulley, 0.012f, 0.004f, look.belt);
  belt.Beam(altPulley, crank, 0.012f, 0.004f, look.belt);
  kit.Part({kFanBelt, "Fan belt", 1, {kAlternator, kWaterPump}, {}, 0, false, false, 0, 4, 25}, "fanbelt",
           belt, {});

  const float intakeBottom = v8 ? kDeck : -0.60f;
  MeshBuilder intake;
  if (v8) {
    // A trapezoid in the V: x ±0.10 at kDeck, the heads' inner corners, widening to ±0.14 at
    // -0.70.
    intake.Prism(2, {{-0.10f, kDeck}, {0.10f, kDeck}, {0.14f, -0.70f}, {-0.14f, -0.70f}}, bay.front + 0.06f,
                 bay.rear - 0.06f, look.enginePaint, look.enginePaint);
  } else {
    intake.Box({0.15f, -0.66f, bay.front + 0.08f}, {0.22f, intakeBottom + 0.02f, bay.rear - 0.08f},
               look.steel);
    intake.Box({0.15f, -0.70f, bay.mid() - 0.12f}, {0.30f, -0.62f, bay.mid() + 0.12f}, look.steel);
  }
  // The fourth field lists both heads on a V8 and the single head on the six; the fifth names both
  // carburettor kinds.
  kit.Part({kIntake,
            "Intake manifold",
            1,
            v8 ? std::vector<int>{kLeftHead, kRightHead} : std::vector<int>{kLeftHead},
            {kCarburettor, kFourBarrel},
            0,
            false,
            false,
            0,
            40,
            260},
           "intake", intake, TopBolts(intake, 6));

  // carbX is 0 over the V8 intake and 0.23 over the six's plenum, whose x range 0.15 to 0.30
  // centres at 0.225.
  const float carbX = v8 ? 0.0f : 0.23f;
  const float carbZ = bay.mid() - 0.04f;
  MeshBuilder carb;
  carb.Box({carbX - 0.07f, -0.78f, carbZ - 0.07f}, {carbX + 0.07f, -0.70f, carbZ + 0.07f}, look.steel);
  carb.Cylinder(2, {carbX + 0.08f, -0.74f, carbZ}, 0.015f, 0.06f, 8, look.chrome, look.chrome);
  kit.Part({kCarburettor, "Carburettor", 1, {kIntake}, {kAirFilter}, 1, false, false, 0, 30, 190}, "carb",
           carb, TopBolts(carb, 4));

  MeshBuilder fourBarrel;
  fourBarrel.Box({carbX - 0.10f, -0.80f, carbZ - 0.09f}, {carbX + 0.10f, -0.70f, carbZ + 0.09f}, look.chrome);
  for (int k = 0; k < 4; ++k) {
    const float ox = (k % 2 ? 0.05f : -0.05f), oz = (k / 2 ? 0.05f : -0.05f);
    fourBarrel.Cylinder(1, {carbX + ox, -0.805f, carbZ + oz}, 0.03f, 0.01f, 10, look.trim, look.trim);
  }
  kit.Part({kFourBarrel, "Four-barrel carburettor", 1, {kIntake}, {kAirFilter}, 1, true, false, 0, 90, 650},
           "fourbarrel", fourBarrel, TopBolts(fourBarrel, 4));

  MeshBuilder filter;
  // The centre's y is 0, so the profile's first values are absolute y: the filter spans -0.87 to
  // -0.79, just above the plain carburettor's top at -0.78.
  filter.Lathe(
      1, {carbX, 0, carbZ},
      {{-0.87f, 0.0f}, {-0.87f, 0.17f}, {-0.86f, 0.19f}, {-0.80f, 0.19f}, {-0.79f, 0.17f}, {-0.79f, 0.0f}},
      16, look.enginePaint);
  filter.Cylinder(1, {carbX, -0.875f, carbZ}, 0.02f, 0.02f, 8, look.chrome, look.chrome);
  kit.Part({kAirFilter, "Air filter", 1, {kCarburettor}, {}, 0, false, true, 0, 8, 45}, "airfilter", filter,
           TopBolts(filter, 1));

  MeshBuilder distributor;
  // On the block's rear face: central between a V8's heads, and at x -0.18 on the six, the side
  // away from its intake.
  const TVector3 distCentre(v8 ? 0.0f : -0.18f, -0.72f, bay.rear + 0.01f);
  distributor.Cylinder(1, distCentre, 0.035f, 0.12f, 10, look.steel, look.steel);
  distributor.Lathe(1, distCentre,
                    {{-0.10f, 0.0f}, {-0.10f, 0.04f}, {-0.06f, 0.06f}, {-0.04f, 0.06f}, {-0.04f, 0.0f}}, 12,
                    look.trim);
  kit.Part({kDistributor, "Distributor", 1, {kEngineBlock}, {}, 0, false, false, 0, 20, 120}, "distributor",
           distributor, {distCentre + TVector3(0.05f, 0.05f, 0)});

  MeshBuilder radiator;
  // rz puts the radiator ahead of the fan at frontZ + 0.41 (bay.front - 0.14); its fifth field
  // names the fan.
  const float rz = shape.frontZ + 0.16f;
  radiator.Box({-0.52f, -0.82f, rz - 0.03f}, {0.52f, -0.36f, rz + 0.03f}, look.radiator);
  radiator.Box({-0.54f, -0.86f, rz - 0.04f}, {0.54f, -0.82f, rz + 0.04f}, look.darkSteel);
  radiator.Cylinder(1, {0.3f, -0.88f, rz}, 0.03f, 0.04f, 10, look.steel, look.steel);
  kit.Part({kRadiator, "Radiator", 1, {}, {kFan}, 0, false, false, 0, 45, 280}, "radiator", radiator,
           TopBolts(radiator, 2));

  // Both batteries centre on bz at the car's right; the heavy one is 0.02 larger each way in x and
  // z, adds a two-beam handle up to -0.86, and alone sets its seventh field true.
  const float bz = shape.frontZ + 0.42f;
  MeshBuilder battery;
  battery.Box({0.32f, -0.76f, bz - 0.10f}, {0.54f, -0.55f, bz + 0.10f}, look.battery);
  battery.Cylinder(1, {0.36f, -0.775f, bz - 0.06f}, 0.015f, 0.03f, 8, look.darkSteel, look.darkSteel);
  battery.Cylinder(1, {0.36f, -0.775f, bz + 0.06f}, 0.015f, 0.03f, 8, look.darkSteel, look.darkSteel);
  kit.Part({kBattery, "Battery", 1, {}, {}, 2, false, false, 0, 20, 95}, "battery", battery,
           TopBolts(battery, 2));

  MeshBuilder heavy;
  heavy.Box({0.30f, -0.80f, bz - 0.12f}, {0.56f, -0.55f, bz + 0.12f}, look.battery);
  heavy.Beam({0.43f, -0.80f, bz - 0.08f}, {0.43f, -0.86f, bz}, 0.01f, 0.01f, look.chrome);
  heavy.Beam({0.43f, -0.86f, bz}, {0.43f, -0.80f, bz + 0.08f}, 0.01f, 0.01f, look.chrome);
  kit.Part({kHeavyBattery, "Heavy-duty battery", 1, {}, {}, 2, true, false, 0, 45, 210}, "hdbattery", heavy,
           TopBolts(heavy, 2));
}

}  // namespace sampledata
