// Region 3 of the sample cars: wheels and tyres, the drive line, the
// exhaust, the fuel tank and the interior.
#include <algorithm>

#include "tools/sampledata/carkit.h"

namespace sampledata {
namespace {

void AddWheel(const CarKit& kit, int rimId, int tyreId, const char* rimName, const char* tyreName,
              const char* rimMesh, const char* tyreMesh, float side, float z, std::vector<int> rimAttach) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;
  // The centre sits one wheel radius above y 0, smaller y being higher, so the tread's lowest
  // point lies on y 0.
  const TVector3 centre(side * s.wheelX, -s.wheelRadius, z);
  const float h = s.tyreWidth / 2;
  const float rimRadius = s.wheelRadius * 0.64f;

  MeshBuilder rim;
  // Lathe profiles are (offset along the axis, radius) pairs about centre; this drum runs across x
  // from -h + 0.02 to h - 0.03.
  rim.Lathe(0, centre,
            {{-h + 0.02f, 0.0f}, {-h + 0.02f, rimRadius}, {h - 0.03f, rimRadius}, {h - 0.03f, 0.0f}}, 16,
            look.steel);
  // face is the rim's outboard side: with h = 0.1 it is x offset 0.09 on the right wheels and
  // -0.09 on the left.
  const float face = side * (h - 0.01f);
  // The disc's profile runs rim to hub on the right and hub to rim on the left, reversing with the
  // sign of face.
  if (side > 0) {
    rim.Lathe(0, centre, {{face, rimRadius}, {face, 0.0f}}, 16, look.hubCap);
  } else {
    rim.Lathe(0, centre, {{face, 0.0f}, {face, rimRadius}}, 16, look.hubCap);
  }
  // Five bolts on a circle of 0.45 rim radii on the outer face; the fifth field names the tyre and
  // the fourth comes from rimAttach.
  kit.Part({rimId, rimName, 3, rimAttach, {tyreId}, 0, false, false, 0, 25, 160}, rimMesh, rim,
           BoltCircle(0, centre + TVector3(face, 0, 0), rimRadius * 0.45f, 5));
  // A polished trim ring, shown on a perfect wheel.
  MeshBuilder ring;
  // The ring stands 0.006 outboard of the hub cap, from 0.02 inside the rim radius to 0.012
  // outside it.
  const float out = face + side * 0.006f;
  if (side > 0) {
    ring.Lathe(0, centre, {{out, rimRadius + 0.012f}, {out, rimRadius - 0.02f}}, 16, look.chrome);
  } else {
    ring.Lathe(0, centre, {{out, rimRadius - 0.02f}, {out, rimRadius + 0.012f}}, 16, look.chrome);
  }
  // It is added through AddSpecMesh under CarKit::MeshName for region 3 and the rim's mesh name,
  // with no part record or bolts.
  kit.model.AddSpecMesh(CarKit::MeshName(3, rimMesh).c_str(), ring);

  MeshBuilder tyre;
  const float r = s.wheelRadius;
  // Inner sidewall from the rim radius to r - 0.04, then the tread with 0.03 chamfers at both
  // edges, then the outer sidewall back to the rim.
  tyre.Lathe(0, centre, {{-h, rimRadius}, {-h, r - 0.04f}}, 20, look.sidewall);
  tyre.Lathe(0, centre, {{-h, r - 0.04f}, {-h + 0.03f, r}, {h - 0.03f, r}, {h, r - 0.04f}}, 20, look.tread);
  tyre.Lathe(0, centre, {{h, r - 0.04f}, {h, rimRadius}}, 20, look.sidewall);
  kit.Part({tyreId, tyreName, 3, {rimId}, {}, 0, false, false, 0, 15, 110}, tyreMesh, tyre, {});
}

// The cushion is a box from y -0.50 to -0.32; the back is a z-y profile extruded across x0 to x1,
// rising from the cushion to backHeight and leaning 0.14 rearward.
MeshBuilder Seat(const CarKit& kit, float x0, float x1, float z0, float z1, float backHeight) {
  MeshBuilder seat;
  seat.Box({x0, -0.50f, z0}, {x1, -0.32f, z1}, kit.look.seat);
  seat.Prism(0, {{z1 - 0.12f, -0.50f}, {z1, -0.50f}, {z1 + 0.14f, backHeight}, {z1 + 0.02f, backHeight}}, x0,
             x1, kit.look.seat, kit.look.seat);
  return seat;
}

// A seat's four bolts hold its frame to the rails: on the cushion at its
// front corners and just ahead of the back, where a view from above and to
// the side reaches all four past the other seats.
std::vector<TVector3> SeatBolts(float x0, float x1, float z0, float z1) {
  // The rear pair at z1 - 0.16 sits 0.04 ahead of the back's base at z1 - 0.12; all four sit
  // kBoltLift above the cushion top at -0.50.
  std::vector<TVector3> bolts;
  for (float z : {z0 + 0.05f, z1 - 0.16f})
    for (float x : {x0 + 0.05f, x1 - 0.05f}) bolts.emplace_back(x, -0.50f - kBoltLift, z);
  return bolts;
}

}  // namespace

void AddRunningGear(const CarKit& kit) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;

  // Front wheels at -wheelZ, rear at +wheelZ; only the rear rims name kRearAxle, matching the
  // axle's fifth field.
  AddWheel(kit, kFrontLeftWheel, kFrontLeftTyre, "Front left wheel", "Front left tyre", "wheel_fl", "tyre_fl",
           -1, -s.wheelZ, {});
  AddWheel(kit, kFrontRightWheel, kFrontRightTyre, "Front right wheel", "Front right tyre", "wheel_fr",
           "tyre_fr", 1, -s.wheelZ, {});
  AddWheel(kit, kRearLeftWheel, kRearLeftTyre, "Rear left wheel", "Rear left tyre", "wheel_rl", "tyre_rl", -1,
           s.wheelZ, {kRearAxle});
  AddWheel(kit, kRearRightWheel, kRearRightTyre, "Rear right wheel", "Rear right tyre", "wheel_rr", "tyre_rr",
           1, s.wheelZ, {kRearAxle});

  // boxFront equals the block's rear flange face, bay.rear + 0.06 = cowlZ - 0.34 in carengine.cpp,
  // so the bell housing starts where the engine ends.
  const float boxFront = s.cowlZ - 0.34f, boxRear = s.cowlZ + 0.45f;
  MeshBuilder gearbox;
  gearbox.Prism(2, {{-0.18f, -0.30f}, {0.18f, -0.30f}, {0.20f, -0.52f}, {-0.20f, -0.52f}}, boxFront,
                boxFront + 0.18f, look.steel, look.steel);
  gearbox.Box({-0.11f, -0.46f, boxFront + 0.18f}, {0.11f, -0.28f, boxRear}, look.steel);
  // The bell housing's bolts ring its face towards the engine.
  std::vector<TVector3> bellBolts;
  for (float x : {-0.15f, 0.0f, 0.15f})
    for (float y : {-0.34f, -0.48f}) bellBolts.emplace_back(x, y, boxFront - kBoltLift);
  kit.Part({kGearbox, "Gearbox", 3, {}, {kDriveshaft, kGearLever}, 0, false, false, 0, 150, 900}, "gearbox",
           gearbox, bellBolts);

  MeshBuilder axle;
  // diff sits midway between the rear wheels, at their centre height and z.
  const TVector3 diff(0, -s.wheelRadius, s.wheelZ);
  axle.Cylinder(0, diff, 0.04f, 2 * (s.wheelX - 0.12f), 10, look.darkSteel, look.darkSteel);
  axle.Lathe(2, diff, {{-0.14f, 0.0f}, {-0.12f, 0.06f}, {-0.04f, 0.13f}, {0.06f, 0.13f}, {0.12f, 0.0f}}, 14,
             look.darkSteel);
  kit.Part({kRearAxle,
            "Rear axle",
            3,
            {},
            {kRearLeftWheel, kRearRightWheel, kDriveshaft},
            0,
            false,
            false,
            0,
            120,
            700},
           "rearaxle", axle, {diff + TVector3(-0.5f, 0, 0), diff + TVector3(0.5f, 0, 0)});

  MeshBuilder shaft;
  // The shaft ends at wheelZ - 0.14, where the diff housing's profile starts at axial offset
  // -0.14.
  shaft.Beam({0, -0.35f, boxRear}, {0, -0.35f, s.wheelZ - 0.14f}, 0.035f, 0.035f, look.steel);
  // Bolts on the shaft's underside, y -0.35 plus its 0.035 radius, pushed kBoltLift further down,
  // 0.08 and 0.10 inside its ends.
  kit.Part({kDriveshaft, "Driveshaft", 3, {kGearbox, kRearAxle}, {}, 0, false, false, 0, 30, 200},
           "driveshaft", shaft,
           {TVector3(0, -0.315f + kBoltLift, boxRear + 0.08f),
            TVector3(0, -0.315f + kBoltLift, s.wheelZ - 0.24f)});

  MeshBuilder pipe;
  const float px = 0.30f;
  pipe.Beam({px, -0.32f, s.frontZ + 1.0f}, {px, -0.20f, s.cowlZ + 0.4f}, 0.03f, 0.03f, look.rust);
  pipe.Beam({px, -0.20f, s.cowlZ + 0.4f}, {px, -0.20f, s.wheelZ - 0.85f}, 0.03f, 0.03f, look.rust);
  kit.Part({kExhaustPipe, "Exhaust pipe", 3, {}, {kMuffler}, 0, false, false, 0, 20, 130}, "exhaust", pipe,
           {TVector3(px, -0.32f, s.frontZ + 1.0f), TVector3(px, -0.20f, s.cowlZ + 0.4f)});

  MeshBuilder muffler;
  const float mz0 = s.wheelZ - 0.85f, mz1 = s.wheelZ - 0.35f;
  // The centre's z is 0, so the profile's first values are absolute z from mz0, where the pipe
  // ends, to mz1, swelling to radius 0.09 over 0.05 tapers.
  muffler.Lathe(
      2, {px, -0.20f, 0},
      {{mz0, 0.0f}, {mz0, 0.03f}, {mz0 + 0.05f, 0.09f}, {mz1 - 0.05f, 0.09f}, {mz1, 0.03f}, {mz1, 0.0f}}, 12,
      look.rust);
  muffler.Beam({px, -0.20f, mz1}, {px + 0.1f, -0.22f, s.rearZ + 0.05f}, 0.025f, 0.025f, look.chrome);
  kit.Part({kMuffler, "Muffler", 3, {kExhaustPipe}, {}, 0, false, false, 0, 25, 160}, "muffler", muffler,
           {TVector3(px, -0.20f, mz0), TVector3(px, -0.20f, mz1)});

  MeshBuilder tank;
  // Behind the axle, from wheelZ + 0.28 to rearZ - 0.30, with its filler neck on the left.
  tank.Box({-0.50f, -0.42f, s.wheelZ + 0.28f}, {0.50f, -0.22f, s.rearZ - 0.30f}, look.darkSteel);
  tank.Cylinder(1, {-0.40f, -0.45f, s.wheelZ + 0.35f}, 0.03f, 0.06f, 8, look.steel, look.steel);
  kit.Part({kFuelTank, "Fuel tank", 3, {}, {}, 0, false, false, 0, 40, 220}, "fueltank", tank,
           TopBolts(tank, 4));

  const float seatFront = s.cowlZ + 0.62f;
  // Front seats are 0.45 deep from cowlZ + 0.62, the driver's on the left and the passenger's its
  // mirror; only seats pass the trailing true.
  MeshBuilder driver = Seat(kit, -0.62f, -0.16f, seatFront, seatFront + 0.45f, -1.02f);
  kit.Part({kDriverSeat, "Driver's seat", 3, {}, {}, 0, false, false, 0, 40, 250}, "seat_l", driver,
           SeatBolts(-0.62f, -0.16f, seatFront, seatFront + 0.45f), true);
  MeshBuilder passenger = Seat(kit, 0.16f, 0.62f, seatFront, seatFront + 0.45f, -1.02f);
  kit.Part({kPassengerSeat, "Passenger seat", 3, {}, {}, 0, false, false, 0, 40, 250}, "seat_r", passenger,
           SeatBolts(0.16f, 0.62f, seatFront, seatFront + 0.45f), true);
  // Four doors put the bench 0.30 behind doorSplitZ, two doors 0.33 behind the front seats' backs;
  // the back is capped at deckZ - 0.25, e.g. front 2.0 and deckZ 2.5 give 2.25, not 2.45.
  const float benchFront = s.fourDoors ? s.doorSplitZ + 0.30f : seatFront + 0.78f;
  const float benchBack = std::min(benchFront + 0.45f, s.deckZ - 0.25f);
  // Between the rear wheels.
  MeshBuilder bench = Seat(kit, -0.60f, 0.60f, benchFront, benchBack, s.fourDoors ? -1.05f : -0.92f);
  kit.Part({kRearSeat, "Rear seat", 3, {}, {}, 0, false, false, 0, 40, 260}, "seat_rear", bench,
           SeatBolts(-0.60f, 0.60f, benchFront, benchBack), true);

  const float inner = s.halfWidth - 0.10f;
  MeshBuilder dash;
  dash.Box({-inner, -0.95f, s.cowlZ + 0.02f}, {inner, -0.72f, s.cowlZ + 0.26f}, look.dash);
  // Gauge face 0.002 behind the dash's rear face, on the driver's side from x -0.58 to -0.18.
  dash.Quad({-0.58f, -0.91f, s.cowlZ + 0.262f}, {-0.18f, -0.91f, s.cowlZ + 0.262f},
            {-0.18f, -0.76f, s.cowlZ + 0.262f}, {-0.58f, -0.76f, s.cowlZ + 0.262f}, look.gauges);
  const bool meter = look.taxiSign != nullptr;
  // meter is true when the look has a taxi sign; the fifth field then names the taxi meter,
  // otherwise the sport wheel, and only that one of the two is built below.
  std::vector<int> dashRemoves = {kSteeringWheel, meter ? kTaxiMeter : kSportSteeringWheel};
  kit.Part({kDashboard, "Dashboard", 3, {}, dashRemoves, 0, false, false, 0, 60, 380}, "dashboard", dash,
           TopBolts(dash, 4));

  const TVector3 hub(-0.38f, -0.86f, s.cowlZ + 0.48f);
  MeshBuilder wheel;
  // The profile closes on itself, a rim of radius 0.155 to 0.185 and 0.03 thick about z; the last
  // beam is the column running into the dash.
  wheel.Lathe(2, hub,
              {{-0.015f, 0.155f}, {-0.015f, 0.185f}, {0.015f, 0.185f}, {0.015f, 0.155f}, {-0.015f, 0.155f}},
              20, look.trim);
  wheel.Cylinder(2, hub, 0.04f, 0.05f, 10, look.trim, look.chrome);
  wheel.Beam(hub + TVector3(-0.03f, 0, 0), hub + TVector3(-0.16f, 0.03f, 0), 0.02f, 0.008f, look.trim);
  wheel.Beam(hub + TVector3(0.03f, 0, 0), hub + TVector3(0.16f, 0.03f, 0), 0.02f, 0.008f, look.trim);
  wheel.Beam(hub, TVector3(hub.x, -0.82f, s.cowlZ + 0.22f), 0.025f, 0.025f, look.trim);
  kit.Part({kSteeringWheel, "Steering wheel", 3, {kDashboard}, {}, 4, false, false, 0, 20, 120}, "steering",
           wheel, {hub});

  if (!meter) {
    MeshBuilder sport;
    sport.Lathe(2, hub, {{-0.02f, 0.13f}, {-0.02f, 0.16f}, {0.02f, 0.16f}, {0.02f, 0.13f}, {-0.02f, 0.13f}},
                20, look.seat);
    sport.Cylinder(2, hub, 0.035f, 0.05f, 10, look.chrome, look.trim);
    // Spokes along -x, +x and +y, which points down here; the sport rim is smaller, radius 0.13 to
    // 0.16.
    for (int k = 0; k < 3; ++k) {
      const TVector3 d = k == 0 ? TVector3(-1, 0, 0) : k == 1 ? TVector3(1, 0, 0) : TVector3(0, 1, 0);
      sport.Beam(hub + d * 0.03f, hub + d * 0.135f, 0.015f, 0.006f, look.chrome);
    }
    sport.Beam(hub, TVector3(hub.x, -0.82f, s.cowlZ + 0.22f), 0.025f, 0.025f, look.trim);
    kit.Part({kSportSteeringWheel, "Sport steering wheel", 3, {kDashboard}, {}, 4, true, false, 0, 60, 340},
             "sportsteering", sport, {hub});
  }

  MeshBuilder lever;
  const TVector3 knob(0, -0.66f, s.cowlZ + 0.60f);
  lever.Beam({0, -0.44f, s.cowlZ + 0.66f}, knob, 0.012f, 0.012f, look.chrome);
  lever.Lathe(1, knob, {{-0.03f, 0.0f}, {-0.025f, 0.025f}, {0.0f, 0.032f}, {0.025f, 0.025f}, {0.03f, 0.0f}},
              10, look.trim);
  lever.Box({-0.08f, -0.46f, s.cowlZ + 0.58f}, {0.08f, -0.42f, s.cowlZ + 0.74f}, look.trim);
  kit.Part({kGearLever, "Gear lever", 3, {kGearbox}, {}, 0, false, false, 0, 8, 60}, "gearlever", lever,
           TopBolts(lever, 4));

  if (meter) {
    MeshBuilder m;
    // The meter sits on the dash top at y -0.95, right of centre, its amber face 0.002 behind its
    // rear face.
    m.Box({0.08f, -1.04f, s.cowlZ + 0.12f}, {0.30f, -0.95f, s.cowlZ + 0.24f}, look.trim);
    m.Quad({0.10f, -1.03f, s.cowlZ + 0.242f}, {0.28f, -1.03f, s.cowlZ + 0.242f},
           {0.28f, -0.97f, s.cowlZ + 0.242f}, {0.10f, -0.97f, s.cowlZ + 0.242f}, look.amberLamp);
    kit.Part({kTaxiMeter, "Taxi meter", 3, {kDashboard}, {}, 0, false, false, 0, 30, 190}, "taximeter", m,
             TopBolts(m, 2));
  }
}

}  // namespace sampledata
