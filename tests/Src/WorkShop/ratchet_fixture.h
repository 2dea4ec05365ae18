#pragma once
// The workshop with the test Mustang, worked with the air ratchet: finding
// the screen points where the pointer meets a part or a bolt, and the bolts
// of a part type moved where the camera sees them.

#include <gtest/gtest.h>

#include <vector>

#include "Src/Job/job.h"
#include "Src/WorkShop/viewselect.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/meshutil.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/meshnode.h"
#include "platform/kit/kitimage.h"

class RatchetTest : public WorkShopTest {
 protected:
  // The solid meshes' faces are turned: picking needs their normals anew.
  // They stand apart on a grid, so that each can be pointed at.
  void SetUp() override {
    WorkShopTest::SetUp();
    int j = 0;
    for (TMeshNode* node : model->mainMeshes) {
      if (!node || !node->mesh) continue;
      node->mesh->ComputeNormals();
      node->position.Set(7.0f * float(j % 4) - 10.5f, 0.0f, 7.0f * float(j / 4) - 7.0f);
      ++j;
    }
  }

  TAirRatchet& Ratchet() { return WorkShop->airRatchet; }
  TCarView& View() { return WorkShop->carView; }

  // Signed in with the full car, its parts worn (the exhaust is always
  // perfect), in the workshop, in the region, the camera at rest.
  TAuto* EnterRegion(int region, TJob* job = nullptr) {
    TAuto* car = SignInWithCar();
    for (TPart* part : car->parts)
      if (part && part->partData->special != kPartSpecialAlwaysPerfect) part->condition = kConditionWorn;
    CurrentMechanic->currentJob = job;
    WorkShop->SetActive();
    SelectView(region, true);
    SettleCamera();
    return car;
  }

  // The part type's bolts become the given positions in its mesh's space.
  static void SetBolts(TPart* part, std::initializer_list<TVector3> bolts) {
    TPtrArray<TVector3>& list = part->partData->bolts;
    list.Clear();
    for (const TVector3& bolt : bolts) list.Add(new TVector3(bolt));
  }

  // A point of the car view where the pointer finds the part on the last
  // drawn frame; (-1, -1) when there is none.
  TPoint PointOnPart(TPart* part) {
    TAuto* car = CurrentMechanic->currentCar;
    for (int y = 90; y < 340; y += 3)
      for (int x = 8; x < 383; x += 3)
        if (PartUnderCursor(Ratchet().area, &View().scene, View().camera, TPoint(x, y), car->parts) == part)
          return TPoint(x, y);
    return TPoint(-1, -1);
  }

  // A point where the ratchet reaches bolt cube i; (-1, -1) when none.
  TPoint PointOnBolt(int i) {
    TMeshNode* cube = Ratchet().boltCubes[unsigned(i)];
    for (int y = 90; y < 340; y += 2)
      for (int x = 8; x < 383; x += 2)
        if (Ratchet().PickBolt(TPoint(x, y)) == cube) return TPoint(x, y);
    return TPoint(-1, -1);
  }

  // A point of the car view that meets no part and no bolt.
  TPoint EmptyPoint() {
    TAuto* car = CurrentMechanic->currentCar;
    for (int y = 90; y < 340; y += 5)
      for (int x = 8; x < 383; x += 5)
        if (!PartUnderCursor(Ratchet().area, &View().scene, View().camera, TPoint(x, y), car->parts) &&
            !Ratchet().PickBolt(TPoint(x, y)))
          return TPoint(x, y);
    return TPoint(-1, -1);
  }

  void MoveTo(TPoint p) {
    plat::ScriptMouseMove(Next(), p.x, p.y);
    Frame();
  }
  void Press() {
    plat::ScriptButtonDown(Next(), plat::MouseLeft);
    Frame();
  }
  void Release() {
    plat::ScriptButtonUp(Next(), plat::MouseLeft);
    Frame();
  }
  void ClickAt(TPoint p) {
    MoveTo(p);
    Press();
    Release();
  }

  // Every polygon of the part's mesh in the highlight look of its condition.
  static bool Highlighted(const TPart* part) {
    const TMaterial* look = &GetConditionMaterial(part->condition)->highlightMaterial;
    const TMesh& mesh = *part->meshNode->mesh;
    for (int p = 0; p < mesh.polygonCount; ++p)
      if (mesh.polygons[p].material != look) return false;
    return mesh.polygonCount > 0;
  }

  // The whole front buffer, row by row.
  std::vector<int> Screen() const {
    std::vector<int> pixels;
    TKitImage* image = device->Lock(kFrontBuffer);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) pixels.push_back(image->Row(y)[x]);
    device->Unlock();
    return pixels;
  }

  static bool InBin(const TPart* part) { return CurrentMechanic->currentPartsBank->IsInBin(part); }
  static bool OnCar(const TPart* part) {
    return FindPartInList(CurrentMechanic->currentCar->parts, part) >= 0;
  }
  bool CubeIs(int i, const TVector3& colour) {
    const TMaterial* material = Ratchet().boltCubes[unsigned(i)]->mesh->polygons[0].material;
    return material->color.DistanceTo(colour) < 0.001f;
  }

  const TVector3 kWhite{1.0f, 1.0f, 1.0f};
  const TVector3 kBlack{0.0f, 0.0f, 0.0f};
  const TVector3 kOrange{1.0f, 0.75f, 0.0f};
};
