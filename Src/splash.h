#pragma once
// The full-screen pictures shown while the game loads, each for a number of
// seconds with an optional sound, which the player may skip with a key or a
// mouse button.

#include "base/ptrarray.h"

class TKitImage;
class TVSound;

class TSplashItem {
 public:
  // The shared picture of the name in the graphics folder, skippable, no
  // sound.
  TSplashItem(const char* pictureName, float aSeconds);
  TSplashItem(const TSplashItem&) = delete;
  TSplashItem& operator=(const TSplashItem&) = delete;

  TKitImage* picture;
  float seconds;
  TVSound* sound = nullptr;
  bool skippable = true;
};

class TSplash {
 public:
  TSplash();
  TSplash(const TSplash&) = delete;
  TSplash& operator=(const TSplash&) = delete;
  // Gives every picture and sound back, deletes the items and lets go of the
  // keyboard.
  ~TSplash();

  void AddItem(TSplashItem* item);
  // "Splash\Loading1.tga" for 0 seconds, with "misc\gamego.wav".
  void AddDefaultItem();
  // Takes the keyboard (any key sets the skip flag) and shows item 0.
  void Show();
  // Pastes the picture into the front buffer and plays the sound.
  void ShowItem(TSplashItem* item);
  // Handles the waiting messages, then waits out item 0 and shows and waits
  // out every further item. Returns at once when the program is asked to
  // quit.
  void Run();

  bool skip = false;
  int startTime = 0;
  TPtrArray<TSplashItem> items;

 private:
  static void OnKey(void* context, int scanCode, int character);
  // False when the quit request was met.
  bool WaitFor(const TSplashItem* item);
  bool keyboardTaken = false;
};

// The splash of the start-up; null once it is deleted.
extern TSplash* Splash;
