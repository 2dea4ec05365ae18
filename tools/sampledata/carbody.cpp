// The body panels of the sample cars: everything region 2 paints.
#include <algorithm>
#include <cmath>

#include "tools/sampledata/carkit.h"

namespace sampledata {
namespace {

// The half size of the rubber seals along a window's edges: the seal spans
// the gap between the glass and the pillar or deck beside it, so that no
// other window shows through there.
constexpr float kSealHalf = 0.02f;

// The window of a door: glass leaning in from the belt line to just under
// the roof, its frame along the top reaching into the roof and seals along
// its front and rear edges.
void DoorGlass(const CarKit& kit, MeshBuilder& mesh, float side, float zfBelt, float zfTop, float zrBelt,
               float zrTop) {
  const CarShape& s = kit.shape;
  const float xb = side * (s.halfWidth - 0.07f), xt = side * (s.halfWidth - 0.20f);
  const float yb = s.beltY, yt = s.roofY + 0.03f;
  const TVector3 a(xb, yb, zfBelt), b(xb, yb, zrBelt), c(xt, yt, zrTop), d(xt, yt, zfTop);
  if (side > 0)
    mesh.Quad(a, b, c, d, kit.look.glass);
  else
    mesh.Quad(a, d, c, b, kit.look.glass);
  // The seals run on past the glass's corners, into the door and the roof,
  // and the frame along the top into the C pillar.
  const auto along = [](const TVector3& from, const TVector3& to) {
    TVector3 way = to - from;
    way.Normalize();
    return way * kSealHalf;
  };
  mesh.Beam(d, c + along(d, c), 0.015f, 0.015f, kit.look.chrome);
  const auto seal = [&](const TVector3& foot, const TVector3& head) {
    mesh.Beam(foot - along(foot, head), head + along(foot, head), kSealHalf, kSealHalf, kit.look.trim);
  };
  seal(a, d);
  seal(b, c);
}

// The door's glass runs from zfBelt and zfTop at its front to zrBelt and
// zrTop at its rear, at the belt line and at the top.
struct GlassEdges {
  float zfBelt, zfTop, zrBelt, zrTop;
};

void AddDoor(const CarKit& kit, int id, const char* name, const char* meshName, float side, float z0,
             float z1, const GlassEdges& glass, bool mirror) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;
  MeshBuilder door;
  const float xo = side * s.halfWidth, xi = side * (s.halfWidth - 0.09f);
  // The glass comes first, so the door draws it before its frame, seals
  // and panel: where the glass runs on inside them, closer to their faces
  // than a step of the software device's depth buffer, they are drawn
  // over it.
  DoorGlass(kit, door, side, glass.zfBelt, glass.zfTop, glass.zrBelt, glass.zrTop);
  // The door's top is the window's seal.
  ArchedSlab(kit, door, xi, xo, z0, z1, s.sillY - 0.02f, s.beltY,
             {look.paint, look.trim, look.jamb, look.jamb, look.jamb});
  const float hx = side * (s.halfWidth + 0.012f);
  door.Box({std::min(hx, xo), -0.80f, z1 - 0.22f}, {std::max(hx, xo), -0.78f, z1 - 0.10f}, look.chrome);
  // Shut lines at both edges and a chrome strip along the belt, so the
  // panel reads as a door on the evenly painted body.
  const float sx = side * (s.halfWidth + 0.004f);
  for (float z : {z0, z1 - 0.012f})
    door.Box({std::min(sx, xo), s.beltY + 0.01f, z}, {std::max(sx, xo), s.sillY - 0.02f, z + 0.012f},
             look.trim);
  const float bx = side * (s.halfWidth + 0.01f);
  door.Box({std::min(bx, xo), s.beltY, z0}, {std::max(bx, xo), s.beltY + 0.018f, z1}, look.chrome);
  if (look.checker) {
    const float cx = side * (s.halfWidth + 0.004f);
    door.Box({std::min(cx, xo), -0.66f, z0 + 0.01f}, {std::max(cx, xo), -0.60f, z1 - 0.01f}, look.checker);
  }
  // Two hinge bolts at the front edge and the latch at the rear, on the
  // outer skin.
  const float boltX = side * (s.halfWidth + 0.004f + kBoltLift);
  std::vector<TVector3> bolts = {
      {boltX, -0.82f, z0 + 0.05f}, {boltX, -0.45f, z0 + 0.05f}, {boltX, -0.64f, z1 - 0.05f}};
  kit.Part({id,
            name,
            2,
            {},
            mirror ? std::vector<int>{kLeftMirror} : std::vector<int>{},
            0,
            false,
            false,
            0,
            70,
            420},
           meshName, door, bolts);
  if (mirror) {
    MeshBuilder m;
    const float mx = side * (s.halfWidth + 0.07f);
    m.Beam({side * s.halfWidth, s.beltY - 0.04f, z0 + 0.12f}, {mx, s.beltY - 0.06f, z0 + 0.12f}, 0.015f,
           0.015f, look.chrome);
    m.Box({std::min(mx, mx + side * 0.05f) - 0.02f, s.beltY - 0.14f, z0 + 0.09f},
          {std::max(mx, mx + side * 0.05f), s.beltY - 0.04f, z0 + 0.18f}, look.chrome);
    kit.Part({kLeftMirror, "Door mirror", 2, {id}, {}, 0, false, false, 0, 8, 45}, "mirror", m,
             {TVector3(side * s.halfWidth, s.beltY - 0.05f, z0 + 0.12f)});
  }
}

void AddFender(const CarKit& kit, int id, const char* name, const char* meshName, float side, int headlight) {
  const CarShape& s = kit.shape;
  MeshBuilder fender;
  const float xo = side * s.halfWidth, xi = side * (s.halfWidth - 0.18f);
  ArchedSlab(kit, fender, xi, xo, s.frontZ + 0.02f, s.cowlZ + 0.02f, s.sillY - 0.10f, s.beltY,
             {kit.look.paint, kit.look.paint, kit.look.jamb, kit.look.paint, kit.look.jamb});
  const float mx = side * (s.halfWidth + 0.006f);
  fender.Box({std::min(mx, xo), -0.66f, s.frontZ + 0.12f}, {std::max(mx, xo), -0.62f, s.frontZ + 0.24f},
             kit.look.amberLamp);
  const float cx = side * (s.halfWidth + 0.01f);
  fender.Box({std::min(cx, xo), s.beltY, s.frontZ + 0.30f},
             {std::max(cx, xo), s.beltY + 0.018f, s.cowlZ + 0.02f}, kit.look.chrome);
  const float bx = side * (s.halfWidth - 0.09f);
  kit.Part({id, name, 2, {}, {kFrontBumper, headlight}, 0, false, false, 0, 60, 380}, meshName, fender,
           {TVector3(bx, s.beltY, s.frontZ + 0.3f), TVector3(bx, s.beltY, s.cowlZ - 0.2f),
            TVector3(bx, s.beltY, (s.frontZ + s.cowlZ) / 2)});

  MeshBuilder lamp;
  const TVector3 centre(bx, -0.72f, s.frontZ);
  lamp.Lathe(2, centre, {{-0.03f, 0.0f}, {-0.03f, 0.075f}}, 16, kit.look.headlamp);
  lamp.Lathe(2, centre, {{-0.03f, 0.075f}, {-0.02f, 0.09f}, {0.03f, 0.09f}, {0.03f, 0.0f}}, 16,
             kit.look.chrome);
  kit.Part(
      {headlight, side < 0 ? "Left headlight" : "Right headlight", 2, {id}, {}, 0, false, false, 0, 10, 60},
      side < 0 ? "headlight_l" : "headlight_r", lamp, BoltCircle(2, centre, 0.082f, 3));
}

// A chrome bumper with wrap-around ends; dir is -1 at the front, 1 at the
// rear.
MeshBuilder Bumper(const CarKit& kit, float dir) {
  const CarShape& s = kit.shape;
  const float z = dir < 0 ? s.frontZ : s.rearZ;
  MeshBuilder b;
  const float w = s.halfWidth + 0.01f;
  b.Box({-w + 0.06f, -0.50f, std::min(z, z + dir * 0.10f)}, {w - 0.06f, -0.36f, std::max(z, z + dir * 0.10f)},
        kit.look.chrome);
  for (float side : {-1.0f, 1.0f}) {
    const TVector3 corner(side * (w - 0.06f), -0.43f, z + dir * 0.05f);
    b.Beam(corner, TVector3(side * w, -0.43f, z - dir * 0.22f), 0.03f, 0.07f, kit.look.chrome);
  }
  b.Box({-0.12f, -0.52f, std::min(z + dir * 0.10f, z + dir * 0.12f)},
        {0.12f, -0.34f, std::max(z + dir * 0.10f, z + dir * 0.12f)}, kit.look.trim);
  return b;
}

}  // namespace

void ArchedSlab(const CarKit& kit, MeshBuilder& mesh, float x0, float x1, float z0, float z1, float yBottom,
                float yTop, const SlabLook& look) {
  const CarShape& s = kit.shape;
  const float radius = s.wheelRadius + 0.07f, cy = -s.wheelRadius;
  const float arches[2] = {-s.wheelZ, s.wheelZ};
  const auto bottomAt = [&](float z) {
    float y = yBottom;
    for (float az : arches) {
      const float dz = z - az;
      if (std::fabs(dz) < radius) y = std::min(y, cy - std::sqrt(radius * radius - dz * dz));
    }
    return y;
  };
  std::vector<float> cuts = {z0, z1};
  for (float az : arches) {
    for (int k = 0; k <= 10; ++k) cuts.push_back(az - radius + 2 * radius * k / 10.0f);
  }
  std::sort(cuts.begin(), cuts.end());
  struct Segment {
    float za, zb, ba, bb;
  };
  std::vector<Segment> segments;
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const float za = std::max(cuts[i], z0), zb = std::min(cuts[i + 1], z1);
    if (zb - za < 1e-4f) continue;
    const float ba = bottomAt(za), bb = bottomAt(zb);
    if (ba <= yTop + 0.01f && bb <= yTop + 0.01f) continue;
    segments.push_back({za, zb, std::max(ba, yTop + 0.01f), std::max(bb, yTop + 0.01f)});
  }
  // One solid: where two segments meet, neither has an end face.
  const auto joined = [](const Segment& a, const Segment& b) { return std::fabs(b.za - a.zb) < 1e-3f; };
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const Segment& g = segments[i];
    const bool before = i > 0 && joined(segments[i - 1], g);
    const bool after = i + 1 < segments.size() && joined(g, segments[i + 1]);
    // Outline edges: the bottom or arch, the rear end, the top, the front
    // end.
    const bool outerHigh = std::fabs(x1) > std::fabs(x0) ? x1 > x0 : x0 > x1;
    mesh.Prism(0, {{g.za, g.ba}, {g.zb, g.bb}, {g.zb, yTop}, {g.za, yTop}}, x0, x1,
               MeshBuilder::PrismFaces{{look.jamb, i + 1 == segments.size() ? look.rear : look.jamb, look.top,
                                        i == 0 ? look.front : look.jamb},
                                       outerHigh ? look.jamb : look.skin,
                                       outerHigh ? look.skin : look.jamb},
               {false, after, false, before});
  }
}

void AddBody(const CarKit& kit) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;
  const float inner = s.halfWidth - 0.18f;
  const float hoodFront = s.beltY + 0.06f;

  MeshBuilder hood;
  hood.Prism(0,
             {{s.frontZ + 0.02f, hoodFront + 0.03f},
              {s.frontZ + 0.02f, hoodFront},
              {s.cowlZ, s.beltY - 0.02f},
              {s.cowlZ, s.beltY + 0.01f}},
             -inner, inner, look.paint, look.paint);
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * inner, x1 = side * (inner - 0.012f);
    hood.Prism(0,
               {{s.frontZ + 0.02f, hoodFront - 0.004f},
                {s.cowlZ, s.beltY - 0.024f},
                {s.cowlZ, s.beltY - 0.02f},
                {s.frontZ + 0.02f, hoodFront}},
               x0, x1, look.trim, look.trim);
  }
  const bool scoop = look.checker == nullptr;
  kit.Part({kHood,
            "Hood",
            2,
            {},
            scoop ? std::vector<int>{kHoodScoop} : std::vector<int>{},
            0,
            false,
            false,
            0,
            80,
            450},
           "hood", hood, TopBolts(hood, 4));
  if (scoop) {
    MeshBuilder m;
    const auto hoodTop = [&](float z) {
      const float t = (z - s.frontZ) / (s.cowlZ - s.frontZ);
      return hoodFront + t * (s.beltY - 0.02f - hoodFront) - 0.002f;
    };
    const float za = s.frontZ + 0.55f, zb = s.cowlZ - 0.35f;
    m.Prism(0, {{za, hoodTop(za)}, {zb, hoodTop(zb) - 0.09f}, {zb, hoodTop(zb)}}, -0.2f, 0.2f, look.paint,
            look.paint);
    m.Quad({0.16f, hoodTop(zb) - 0.015f, zb + 0.001f}, {-0.16f, hoodTop(zb) - 0.015f, zb + 0.001f},
           {-0.16f, hoodTop(zb) - 0.075f, zb + 0.001f}, {0.16f, hoodTop(zb) - 0.075f, zb + 0.001f},
           look.trim);
    kit.Part({kHoodScoop, "Hood scoop", 2, {kHood}, {}, 0, true, false, 0, 40, 240}, "hoodscoop", m,
             TopBolts(m, 2));
  }

  MeshBuilder trunk;
  trunk.Prism(0,
              {{s.deckZ + 0.02f, s.beltY - 0.02f},
               {s.deckZ + 0.02f, s.beltY + 0.01f},
               {s.rearZ - 0.02f, s.beltY + 0.04f},
               {s.rearZ - 0.02f, s.beltY + 0.01f}},
              -inner, inner, look.paint, look.paint);
  kit.Part({kTrunkLid,
            "Trunk lid",
            2,
            {},
            scoop ? std::vector<int>{kSpoiler} : std::vector<int>{},
            0,
            false,
            false,
            0,
            60,
            320},
           "trunklid", trunk, TopBolts(trunk, 2));
  if (scoop) {
    MeshBuilder wing;
    const float z = s.rearZ - 0.14f;
    wing.Prism(0, {{z - 0.10f, s.beltY - 0.14f}, {z + 0.10f, s.beltY - 0.17f}, {z + 0.10f, s.beltY - 0.15f}},
               -inner, inner, look.paint, look.paint);
    for (float x : {-inner + 0.1f, inner - 0.1f})
      wing.Box({x - 0.02f, s.beltY - 0.15f, z - 0.03f}, {x + 0.02f, s.beltY + 0.02f, z + 0.03f}, look.trim);
    kit.Part({kSpoiler, "Rear spoiler", 2, {kTrunkLid}, {}, 0, true, false, 0, 50, 300}, "spoiler", wing,
             {TVector3(-inner + 0.1f, s.beltY, z), TVector3(inner - 0.1f, s.beltY, z)});
  }

  // Each window's seals meet the pillars beside it: the A pillar in front,
  // the centre pillar between the cab's doors, the C pillar's front face
  // at the rear quarter.
  const float frontDoorEnd = s.fourDoors ? s.doorSplitZ : s.quarterZ;
  const float quarterTop = CPillarTopFront(s);
  const float z0 = s.cowlZ + 0.03f;
  const GlassEdges frontGlass =
      s.fourDoors
          ? GlassEdges{z0 + 0.03f, s.roofFrontZ + 0.03f, s.doorSplitZ - 0.03f, s.doorSplitZ - 0.03f}
          : GlassEdges{z0 + 0.03f, s.roofFrontZ + 0.03f, s.quarterZ - kSealHalf, quarterTop - kSealHalf};
  AddDoor(kit, kLeftFrontDoor, s.fourDoors ? "Left front door" : "Left door", "door_l", -1, z0, frontDoorEnd,
          frontGlass, true);
  AddDoor(kit, kRightFrontDoor, s.fourDoors ? "Right front door" : "Right door", "door_r", 1, z0,
          frontDoorEnd, frontGlass, false);
  if (s.fourDoors) {
    const GlassEdges rearGlass{s.doorSplitZ + 0.03f, s.doorSplitZ + 0.03f, s.quarterZ - kSealHalf,
                               quarterTop - kSealHalf};
    AddDoor(kit, kLeftRearDoor, "Left rear door", "door_rl", -1, s.doorSplitZ + 0.02f, s.quarterZ, rearGlass,
            false);
    AddDoor(kit, kRightRearDoor, "Right rear door", "door_rr", 1, s.doorSplitZ + 0.02f, s.quarterZ, rearGlass,
            false);
  }

  AddFender(kit, kLeftFender, "Left front fender", "fender_l", -1, kLeftHeadlight);
  AddFender(kit, kRightFender, "Right front fender", "fender_r", 1, kRightHeadlight);

  // The bumpers' polished top edge, shown on perfect bumpers.
  const auto bumperShine = [&](const char* meshName, float z, float dir) {
    MeshBuilder shine;
    const float w = s.halfWidth - 0.06f;
    shine.Box({-w, -0.505f, std::min(z, z + dir * 0.105f)}, {w, -0.495f, std::max(z, z + dir * 0.105f)},
              look.chrome);
    kit.model.AddSpecMesh(CarKit::MeshName(2, meshName).c_str(), shine);
  };
  MeshBuilder front = Bumper(kit, -1);
  kit.Part({kFrontBumper, "Front bumper", 2, {kLeftFender, kRightFender}, {}, 0, false, false, 0, 40, 260},
           "bumper_f", front, {TVector3(-0.5f, -0.43f, s.frontZ), TVector3(0.5f, -0.43f, s.frontZ)});
  bumperShine("bumper_f", s.frontZ, -1);
  MeshBuilder rear = Bumper(kit, 1);
  kit.Part({kRearBumper, "Rear bumper", 2, {}, {}, 0, false, false, 0, 40, 260}, "bumper_r", rear,
           {TVector3(-0.5f, -0.43f, s.rearZ), TVector3(0.5f, -0.43f, s.rearZ)});
  bumperShine("bumper_r", s.rearZ, 1);

  MeshBuilder grille;
  grille.Box({-inner, -0.82f, s.frontZ - 0.01f}, {inner, -0.50f, s.frontZ + 0.03f}, look.grille);
  kit.Part({kGrille, "Grille", 2, {}, {}, 0, false, false, 0, 20, 150}, "grille", grille,
           {TVector3(-inner + 0.05f, -0.80f, s.frontZ), TVector3(inner - 0.05f, -0.80f, s.frontZ)});

  MeshBuilder windshield;
  const float wb = s.halfWidth - 0.07f, wt = s.halfWidth - 0.20f;
  windshield.Quad({-wb, s.beltY - 0.02f, s.cowlZ + 0.02f}, {wb, s.beltY - 0.02f, s.cowlZ + 0.02f},
                  {wt, s.roofY + 0.01f, s.roofFrontZ}, {-wt, s.roofY + 0.01f, s.roofFrontZ}, look.glass);
  // The seal along the foot closes the gap down to the cowl.
  windshield.Beam({-wb, s.beltY - 0.02f, s.cowlZ + 0.02f}, {wb, s.beltY - 0.02f, s.cowlZ + 0.02f}, kSealHalf,
                  kSealHalf, look.trim);
  kit.Part({kWindshield, "Windshield", 2, {}, {}, 0, false, false, 0, 50, 300}, "windshield", windshield, {});

  MeshBuilder rearWindow;
  const TVector2 head = RearGlassHead(s), foot = RearGlassFoot(s);
  rearWindow.Quad({wt, head.y, head.x}, {-wt, head.y, head.x}, {-wb + 0.06f, foot.y, foot.x},
                  {wb - 0.06f, foot.y, foot.x}, look.glass);
  // The seal along the foot closes the gap down to the trunk lid, those
  // along the sides the gap to the C pillars under the roof.
  rearWindow.Beam({-wb + 0.06f, foot.y, foot.x}, {wb - 0.06f, foot.y, foot.x}, kSealHalf, kSealHalf,
                  look.trim);
  for (float side : {-1.0f, 1.0f})
    rearWindow.Beam({side * wt, head.y, head.x}, {side * (wb - 0.06f), foot.y, foot.x}, kSealHalf, kSealHalf,
                    look.trim);
  kit.Part({kRearWindow, "Rear window", 2, {}, {}, 0, false, false, 0, 40, 220}, "rearwindow", rearWindow,
           {});

  MeshBuilder tail;
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * (s.halfWidth - 0.06f), x1 = side * (s.halfWidth - 0.40f);
    tail.Box({std::min(x0, x1), -0.84f, s.rearZ - 0.01f}, {std::max(x0, x1), -0.70f, s.rearZ + 0.02f},
             look.tailLamp);
  }
  kit.Part({kTailLights, "Tail lights", 2, {}, {}, 0, false, false, 0, 15, 90}, "taillights", tail,
           TopBolts(tail, 4));

  if (look.taxiSign) {
    MeshBuilder sign;
    const float z = (s.roofFrontZ + s.roofRearZ) / 2;
    sign.Prism(2,
               {{-0.28f, s.roofY - 0.03f},
                {0.28f, s.roofY - 0.03f},
                {0.24f, s.roofY - 0.20f},
                {-0.24f, s.roofY - 0.20f}},
               z - 0.07f, z + 0.07f, look.amberLamp, look.taxiSign);
    sign.Box({-0.30f, s.roofY - 0.035f, z - 0.09f}, {0.30f, s.roofY - 0.005f, z + 0.09f}, look.trim);
    kit.Part({kTaxiSign, "Taxi sign", 2, {}, {}, 0, false, false, 0, 25, 140}, "taxisign", sign,
             {TVector3(-0.25f, s.roofY - 0.01f, z), TVector3(0.25f, s.roofY - 0.01f, z)});
  }
}

}  // namespace sampledata
