#pragma once
// The walking camera: the player walks through a room scene at eye height,
// sliding back and forth along the straight walk line between the room's
// markers "play_01" and "play_02", with a gentle head bob and a footstep at
// each step, always looking at the marker "CamFocus". It takes over a scene
// read from a ".3ds" file, lights it with one light of its own and draws it
// on the current device. Its owner (a screen pane) calls the per-frame and
// drawing operations and sets the view whose dirty flag it raises.

#include "engine/vector.h"

class T3dsScene;
class TCamera;
class TDirectionalLight;
class TScene;
class TUIElement;
class TVSound;

// Head-bob state shared by every walking camera.
struct THeadBob {
  float phase = 0.0f;  // radians
  float previousOffset = 0.0f;
  float previousCameraHeight = 0.0f;
};
extern THeadBob HeadBob;

class TWalkAbout {
 public:
  TWalkAbout() = default;
  TWalkAbout(const TWalkAbout&) = delete;
  TWalkAbout& operator=(const TWalkAbout&) = delete;
  // Deletes the scene it took over, every node under the root with it.
  ~TWalkAbout();

  // Takes over the loaded scene: its first camera, its floor and the walk
  // line; its lights are deleted and one light of its own is added. A scene
  // without "Floor", "CamFocus", "play_01", "play_02" or a camera is fatal.
  // The loader stays with the caller, who must neither delete its contents
  // nor look anything up in it afterwards: the markers and lights it lists
  // are deleted.
  void Setup(T3dsScene* loaded);
  // The footstep: the shared "misc\footstep1.wav" of the sound folder.
  void LoadSounds();

  // Walks one frame's step along the walk line in the sense of direction;
  // nothing without a view.
  void Move(const TVector3& direction);
  // Once per frame, after the frame's moves: head bob, footsteps, camera
  // height; nothing without a view.
  void UpdateHeadBob();
  // Draws the scene through the camera on the video system's device.
  void Render();
  // The arrow keys walk; other scan codes do nothing.
  void HandleKey(int scanCode);

  TScene* scene = nullptr;
  TCamera* camera = nullptr;
  TDirectionalLight* light = nullptr;
  bool fullUpdate = false;
  float eyeHeight = 100.0f;
  float bobAmplitude = 8.0f;
  bool walking = false;
  TUIElement* view = nullptr;
  TVector3 floorPosition{0.0f, 0.0f, 0.0f};
  TVector3 walkEnd1{0.0f, 0.0f, 0.0f};
  TVector3 walkEnd2{0.0f, 0.0f, 0.0f};
  // Shared; null is silent.
  TVSound* footstep = nullptr;
};
