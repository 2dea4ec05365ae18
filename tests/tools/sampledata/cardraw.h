#pragma once
// One frame of a sample car model's meshes as they are shown, drawn by the
// software device into its back buffer (gamedata_fixture.h reads it).

#include <cmath>

#include "Src/autodata.h"
#include "Src/shine.h"
#include "Src/videosys.h"
#include "engine/camera.h"
#include "engine/light.h"
#include "engine/meshnode.h"
#include "engine/renderdevice.h"
#include "engine/scene.h"

// Where an eye stands that looks at target from the distance, turned by yaw
// round the upright axis (0 looks from +z) and raised by pitch.
inline TVector3 OrbitEye(const TVector3& target, float yaw, float pitch, float distance) {
  return target +
         TVector3(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch)) *
             distance;
}

// Seen from eye towards target, the body shining as the workshop's car view
// makes it; focal is the camera's (1 / tan of half the field of view).
inline void DrawSampleModel(TAutoData& model, const TVector3& eye, const TVector3& target,
                            float focal = TCamera().focal) {
  TScene scene;
  TCamera camera;
  camera.SetFocal(focal);
  camera.position = eye;
  camera.Attach(&scene);
  TDirectionalLight sun;
  sun.position.Set(-300.0f, 600.0f, -400.0f);
  sun.Attach(&scene);
  // Aiming reads the world position, so the nodes are placed first.
  scene.Update();
  camera.LookAt(target);
  sun.LookAt(TVector3(0.0f, 0.0f, 0.0f));
  scene.Update();
  ApplyShineToDollarMeshes(model.mainMeshes, camera.worldMatrix);
  scene.ambient.Set(0.35f, 0.35f, 0.35f);
  model.mainNode->Attach(&scene);
  model.specNode->Attach(&scene);
  TRenderDevice* device = VideoSystem->GetDevice();
  const TVector3 sky(0.0f, 0.0f, 0.0f);
  device->Frame(0);
  device->SetViewport(0, 0, 640, 480);
  device->SetClearColour(&sky);
  device->ClearAll();
  scene.Update();
  scene.Cull(&camera);
  scene.Render(device, &camera);
  device->Frame(2);
  model.mainNode->Detach();
  model.specNode->Detach();
}
