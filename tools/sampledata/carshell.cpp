// The fixed pieces of the sample cars, which no mechanic takes off: the
// painted shell ("$0"), the engine bay ("#0"), the floor ("^0"), and the
// single whole-car mesh "model".
#include <algorithm>
#include <cmath>

#include "tools/sampledata/carkit.h"

namespace sampledata {
namespace {

// How far the C pillars' rear faces stand out from the rear window.
constexpr float kPillarProud = 0.06f;

// The roof, pillars, rear quarters, tail and nose panels.
void BuildBodyShell(const CarKit& kit, MeshBuilder& mesh, TMaterial* paint, TMaterial* jamb,
                    bool withGlassFrames) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;
  const float inner = s.halfWidth - 0.18f;
  for (float side : {-1.0f, 1.0f}) {
    const float xo = side * s.halfWidth, xi = side * (s.halfWidth - 0.18f);
    ArchedSlab(kit, mesh, xi, xo, s.quarterZ + 0.01f, s.rearZ, s.sillY - 0.10f, s.beltY,
               {paint, paint, jamb, jamb, paint});
    if (withGlassFrames) {
      // Belt chrome, a red marker by the tail, and the coupe's side scoop.
      const float cx = side * (s.halfWidth + 0.01f), mx = side * (s.halfWidth + 0.006f);
      mesh.Box({std::min(cx, xo), s.beltY, s.quarterZ + 0.01f},
               {std::max(cx, xo), s.beltY + 0.018f, s.rearZ - 0.02f}, look.chrome);
      mesh.Box({std::min(mx, xo), -0.66f, s.rearZ - 0.26f}, {std::max(mx, xo), -0.62f, s.rearZ - 0.14f},
               look.tailLamp);
      if (!s.fourDoors)
        mesh.Prism(0, {{s.quarterZ + 0.10f, -0.62f}, {s.wheelZ - 0.45f, -0.50f}, {s.wheelZ - 0.45f, -0.74f}},
                   xo, side * (s.halfWidth + 0.02f), look.trim, look.trim);
    }
    // The C pillar, from the belt line up to the roof. The rear window's
    // sides run inside it, so its rear face stands kPillarProud out from
    // the glass all the way down: where both cover a pixel the pillar is
    // nearer by more than a step of the software device's depth buffer, and
    // no glass shows on it.
    const float xa = side * (s.halfWidth - 0.07f), xb = side * (s.halfWidth - 0.17f);
    const float top = CPillarTopFront(s);
    const TVector2 head = RearGlassHead(s), foot = RearGlassFoot(s);
    const float length = std::hypot(foot.x - head.x, foot.y - head.y);
    const TVector2 down((foot.x - head.x) / length, (foot.y - head.y) / length);
    const TVector2 out(down.y * kPillarProud, -down.x * kPillarProud);
    // The rear face's line at a height.
    const auto rearAt = [&](float y) { return head.x + out.x + (y - head.y - out.y) * down.x / down.y; };
    mesh.Prism(0,
               {{s.quarterZ, s.beltY},
                {rearAt(s.beltY), s.beltY},
                {rearAt(s.roofY + 0.01f), s.roofY + 0.01f},
                {top, s.roofY + 0.01f}},
               xa, xb, paint, paint);
    // Under the roof the pillar reaches in to the roof's edge, past the
    // seal at the rear of the door glass, which leans in there, as far back
    // as the rear window's head: no view runs between the roof, the seal
    // and the pillar into the cabin.
    const float lipY = s.roofY + 0.12f, lipDepth = head.x - top;
    const auto frontAt = [&](float y) {
      return s.quarterZ + (y - s.beltY) * (top - s.quarterZ) / (s.roofY + 0.01f - s.beltY);
    };
    mesh.Prism(0,
               {{frontAt(lipY), lipY},
                {frontAt(lipY) + lipDepth, lipY},
                {top + lipDepth, s.roofY + 0.01f},
                {top, s.roofY + 0.01f}},
               xb, side * (s.halfWidth - 0.19f), paint, paint);
    if (withGlassFrames) {
      mesh.Beam({xa, s.beltY - 0.02f, s.cowlZ + 0.02f},
                {side * (s.halfWidth - 0.20f), s.roofY + 0.01f, s.roofFrontZ}, 0.03f, 0.02f, paint);
      if (s.fourDoors) {
        mesh.Beam({xa, s.beltY, s.doorSplitZ}, {side * (s.halfWidth - 0.19f), s.roofY + 0.01f, s.doorSplitZ},
                  0.03f, 0.025f, paint);
        // The post between the doors fills the gap between their ends
        // below the belt line, so that no view runs through it into the
        // cabin.
        const float p0 = side * (s.halfWidth - 0.09f), p1 = side * (s.halfWidth - 0.01f);
        mesh.Box({std::min(p0, p1), s.beltY, s.doorSplitZ},
                 {std::max(p0, p1), s.sillY - 0.02f, s.doorSplitZ + 0.02f}, jamb);
      }
      // The rocker below the doors.
      mesh.Box({std::min(xo, xi + side * 0.1f), s.sillY - 0.02f, s.cowlZ},
               {std::max(xo, xi + side * 0.1f), s.sillY + 0.06f, s.quarterZ}, look.trim);
    }
  }
  if (withGlassFrames) {
    // A wall inboard of each wheel closes its well: through an arch the
    // view meets it, not the inside of the body.
    const float x0 = s.wheelX - s.tyreWidth / 2 - 0.06f, x1 = x0 + 0.04f;
    const float reach = s.wheelRadius + 0.07f + 0.15f;
    for (float side : {-1.0f, 1.0f})
      for (float z : {-s.wheelZ, s.wheelZ})
        mesh.Box({std::min(side * x0, side * x1), s.beltY, z - reach},
                 {std::max(side * x0, side * x1), -0.04f, z + reach}, jamb);
  }
  // The roof's sides lie over the door glass's frames and the pillars'
  // inner edges, so that no crack opens between them.
  const float rw = s.halfWidth - 0.185f;
  mesh.Prism(2,
             {{-rw, s.roofY + 0.02f},
              {-rw + 0.06f, s.roofY - 0.02f},
              {rw - 0.06f, s.roofY - 0.02f},
              {rw, s.roofY + 0.02f}},
             s.roofFrontZ - 0.02f, s.roofRearZ + 0.02f, paint, paint);
  // Of the cowl only the top shows, of the tail and the nose panels only
  // their ends; their other faces are jambs hidden in the body. The tail
  // panel fills the space between the rear quarters' ends and no more: two
  // paint faces in one plane would show whichever the device drew last.
  mesh.Box({-inner, s.beltY - 0.01f, s.cowlZ - 0.02f}, {inner, s.beltY + 0.03f, s.cowlZ + 0.04f},
           {jamb, jamb, jamb, paint, jamb, jamb});
  mesh.Box({-inner, s.beltY + 0.01f, s.rearZ - 0.03f}, {inner, -0.34f, s.rearZ},
           {jamb, jamb, jamb, jamb, paint, jamb});
  mesh.Box({-inner, s.beltY + 0.06f, s.frontZ}, {inner, -0.82f, s.frontZ + 0.05f},
           {jamb, jamb, jamb, jamb, jamb, paint});
  mesh.Box({-inner, -0.50f, s.frontZ}, {inner, -0.34f, s.frontZ + 0.05f},
           {jamb, jamb, jamb, jamb, jamb, paint});
}

// Where the view from below ran between the floor and the body's panels
// into the cabin or the trunk, and on to a window seen from inside, the
// floor pan closes it: toe boards beside the bay ahead of the doors, sills
// from the floor up to the rear quarters' lower edges, the tunnel's rear
// end and the trunk's floor with a valance under the tail panel. Each fills
// empty space only and meets the panels without lying behind their faces,
// where the software device's coarse depth steps would show it through
// them.
void CloseUnderbody(const CarKit& kit, MeshBuilder& floor, float tunnelEnd) {
  const CarShape& s = kit.shape;
  TMaterial* jamb = kit.look.jamb;
  const float inner = s.halfWidth - 0.18f, arch = s.wheelRadius + 0.07f;
  const float panelFoot = s.sillY - 0.10f, floorTop = -0.30f;
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * inner, x1 = side * (s.halfWidth - 0.02f);
    const auto sill = [&](float z0, float z1) {
      if (z1 > z0) floor.Box({std::min(x0, x1), panelFoot, z0}, {std::max(x0, x1), floorTop, z1}, jamb);
    };
    sill(s.cowlZ - 0.03f, s.cowlZ + 0.03f);
    sill(s.quarterZ, s.wheelZ - arch);
    sill(s.wheelZ + arch, s.rearZ - 0.03f);
  }
  floor.Box({-0.13f, -0.45f, tunnelEnd - 0.03f}, {0.13f, floorTop, tunnelEnd}, jamb);
  floor.Box({-s.halfWidth + 0.05f, floorTop, s.deckZ + 0.3f}, {s.halfWidth - 0.05f, -0.26f, s.rearZ - 0.03f},
            kit.look.carpet);
  floor.Box({-inner, -0.34f, s.rearZ - 0.06f}, {inner, floorTop, s.rearZ - 0.03f}, jamb);
}

// Rubber strips fill the slits between each door's ends and the fender
// ahead of it or the rear quarter behind it, from the sill to the belt
// line, so that no view runs through them into the cabin.
void SealDoorEnds(const CarKit& kit, MeshBuilder& body) {
  const CarShape& s = kit.shape;
  const float inner = s.halfWidth - 0.18f;
  for (float side : {-1.0f, 1.0f}) {
    const float x0 = side * inner, x1 = side * (s.halfWidth - 0.005f);
    for (const float z : {s.cowlZ + 0.02f, s.quarterZ})
      body.Box({std::min(x0, x1), s.beltY, z}, {std::max(x0, x1), s.sillY - 0.02f, z + 0.01f}, kit.look.trim);
  }
}

}  // namespace

void AddShell(const CarKit& kit) {
  const CarShape& s = kit.shape;
  const CarLook& look = kit.look;
  const float inner = s.halfWidth - 0.18f;

  MeshBuilder body;
  BuildBodyShell(kit, body, look.paint, look.jamb, true);
  // The number plate, reading from behind the car.
  body.Quad({-0.2f, -0.60f, s.rearZ + 0.003f}, {0.2f, -0.60f, s.rearZ + 0.003f},
            {0.2f, -0.50f, s.rearZ + 0.003f}, {-0.2f, -0.50f, s.rearZ + 0.003f}, look.plate);
  SealDoorEnds(kit, body);
  kit.model.AddMesh("$0body", body);

  MeshBuilder bay;
  for (float side : {-1.0f, 1.0f}) {
    // The inner fender aprons: low rails, so that the engine bay lies open
    // to the side view the workshop opens region 1 with.
    const float x0 = side * (inner - 0.03f), x1 = side * inner;
    bay.Box({std::min(x0, x1), -0.34f, s.frontZ + 0.25f}, {std::max(x0, x1), -0.30f, s.cowlZ}, look.paint);
    const float r0 = side * 0.40f, r1 = side * 0.50f;
    bay.Box({std::min(r0, r1), -0.30f, s.frontZ + 0.08f}, {std::max(r0, r1), -0.20f, s.cowlZ + 0.3f},
            look.darkSteel);
    const float m0 = side * 0.22f, m1 = side * 0.42f;
    bay.Box({std::min(m0, m1), -0.44f, (s.frontZ + s.cowlZ) / 2 - 0.05f},
            {std::max(m0, m1), -0.34f, (s.frontZ + s.cowlZ) / 2 + 0.05f}, look.darkSteel);
    const float u0 = side * (inner - 0.06f), u1 = side * inner;
    bay.Box({std::min(u0, u1), -0.86f, s.frontZ + 0.10f}, {std::max(u0, u1), -0.30f, s.frontZ + 0.22f},
            look.darkSteel);
  }
  bay.Box({-inner, s.beltY, s.cowlZ - 0.03f}, {inner, -0.30f, s.cowlZ}, look.paint);
  bay.Box({-inner, -0.36f, s.frontZ + 0.10f}, {inner, -0.30f, s.frontZ + 0.22f}, look.darkSteel);
  bay.Box({0.29f, -0.55f, s.frontZ + 0.29f}, {0.57f, -0.52f, s.frontZ + 0.55f}, look.darkSteel);
  kit.model.AddMesh("#0bay", bay);

  MeshBuilder floor;
  // The floor either side of the tunnel, and the tunnel itself as a channel
  // open from below, so that the driveshaft is reached from under the car.
  const float tunnelEnd = s.wheelZ - 0.14f;
  floor.Box({-s.halfWidth + 0.05f, -0.30f, s.cowlZ}, {-0.16f, -0.26f, s.deckZ + 0.3f}, look.carpet);
  floor.Box({0.16f, -0.30f, s.cowlZ}, {s.halfWidth - 0.05f, -0.26f, s.deckZ + 0.3f}, look.carpet);
  floor.Box({-0.16f, -0.30f, tunnelEnd}, {0.16f, -0.26f, s.deckZ + 0.3f}, look.carpet);
  for (float side : {-1.0f, 1.0f}) {
    const float w0 = side * 0.16f, w1 = side * 0.13f;
    floor.Box({std::min(w0, w1), -0.48f, s.cowlZ}, {std::max(w0, w1), -0.26f, tunnelEnd}, look.carpet);
  }
  floor.Box({-0.16f, -0.48f, s.cowlZ}, {0.16f, -0.45f, tunnelEnd}, look.carpet);
  for (float side : {-1.0f, 1.0f}) {
    const float r0 = side * 0.40f, r1 = side * 0.50f;
    floor.Box({std::min(r0, r1), -0.26f, s.cowlZ}, {std::max(r0, r1), -0.18f, s.rearZ - 0.1f},
              look.darkSteel);
  }
  CloseUnderbody(kit, floor, tunnelEnd);
  kit.model.AddMesh("^0floor", floor);

  // One mesh of the whole car, in colours of its own.
  MeshBuilder whole;
  BuildBodyShell(kit, whole, look.modelBody, look.modelBody, false);
  for (float side : {-1.0f, 1.0f}) {
    const float xo = side * s.halfWidth, xi = side * (s.halfWidth - 0.18f);
    ArchedSlab(kit, whole, xi, xo, s.frontZ, s.quarterZ, s.sillY, s.beltY,
               {look.modelBody, look.modelBody, look.modelBody, look.modelBody, look.modelBody});
    whole.Cylinder(0, {side * s.wheelX, -s.wheelRadius, -s.wheelZ}, s.wheelRadius, s.tyreWidth, 12,
                   look.tread, look.sidewall);
    whole.Cylinder(0, {side * s.wheelX, -s.wheelRadius, s.wheelZ}, s.wheelRadius, s.tyreWidth, 12, look.tread,
                   look.sidewall);
  }
  whole.Box({-inner, s.beltY - 0.01f, s.frontZ}, {inner, s.beltY + 0.05f, s.cowlZ}, look.modelBody);
  whole.Box({-inner, s.beltY - 0.01f, s.deckZ}, {inner, s.beltY + 0.05f, s.rearZ}, look.modelBody);
  whole.Prism(0, {{s.cowlZ, s.beltY}, {s.roofFrontZ, s.roofY}, {s.roofRearZ, s.roofY}, {s.deckZ, s.beltY}},
              -inner + 0.02f, inner - 0.02f, look.glass, look.glass);
  kit.model.AddMesh("model", whole);
}

}  // namespace sampledata
