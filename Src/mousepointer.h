#pragma once
// The pointer the game draws itself into the front buffer: a glove, a tool
// picture, or a picture the player carries. It follows the platform's pointer
// at most every 17 ms, stays inside the screen and keeps the screen under it.

#include <cstdint>

#include "base/rect.h"

class TKitImage;

class TMousePointer {
 public:
  static constexpr int kSize = 32;
  static constexpr int kMaxX = 640 - 16;
  static constexpr int kMaxY = 480 - 16;
  static constexpr std::uint32_t kUpdateIntervalMs = 17;

  // Creates the palette helper window (which takes the input focus) and puts
  // the pointer at (600, 200).
  TMousePointer();
  ~TMousePointer();
  TMousePointer(const TMousePointer&) = delete;
  TMousePointer& operator=(const TMousePointer&) = delete;

  // The two save-under pictures and the shared glove picture; needs the video
  // mode (pictures are in the display pixel format).
  void LoadImages();
  // Follows the platform pointer and pumps the waiting messages, at most
  // every 17 ms; with redraw set, redraws the pointer when it moved or when
  // the picture it should show is not the one on screen.
  void Update(bool redraw);
  // Starts a frame's mouse events: the previous position becomes where the
  // last frame's were due, and this frame's are due at the position now.
  // However often the pointer follows the cursor in between, and wherever in
  // a frame it does, each movement counts in one frame's events.
  void StartFrameEvents();
  // Frames whose mouse events were due, so that whoever takes a movement
  // outside the events can tell which frame it belongs to.
  unsigned EventFrames() const { return eventFrames; }
  void Hide();
  void Show();
  void RestoreBackground(int buffer, TPoint at);
  void SaveBackground(int buffer);
  void Draw(int buffer);
  // Back to the glove.
  void ResetCursor();
  // The tool's picture, taken for this frame (the car view does, while it
  // has the pointer).
  void TakeForTool();
  // Draws the pointer again where it stands when the picture it should show
  // is not the one on screen; nothing while it is hidden.
  void ShowPictureChange();
  // What Draw puts on screen now: the carried picture, the tool's or the
  // glove.
  const TKitImage* Picture() const;
  void CarryImage(TKitImage* picture);
  void DropImage();

  // Reads the platform's buttons for this frame; once a frame. A press or
  // release moves the pointer where it was made, whatever the 17 ms.
  void ReadButtons();
  // The button mask (bit 0 left, bit 1 right) this frame read.
  int Buttons() const { return buttons; }
  // Whether the button went down or up in this frame; for its mouse events.
  bool Pressed(int button) const { return (buttons & button) && !(previousButtons & button); }
  bool Released(int button) const { return !(buttons & button) && (previousButtons & button); }

  TKitImage* glove = nullptr;
  TKitImage* tool = nullptr;
  TKitImage* saveUnder = nullptr;
  TKitImage* carriedSaveUnder = nullptr;
  TPoint carryOffset;
  bool toolMode = false;
  // Whether something took the tool's picture in this frame's events.
  bool toolTaken = false;
  bool restoreCarried = false;
  bool carrying = false;
  TKitImage* carried = nullptr;
  TPoint position;
  // Where the pointer stood when the last frame's mouse events were due.
  TPoint previousPosition;
  int previousButtons = 0;
  int buttons = 0;
  bool hidden = false;

 private:
  // Position := (x, y) held inside the screen (the system cursor with it);
  // with redraw set, the pointer is drawn there when it moved or its
  // picture changed.
  void MoveTo(int x, int y, bool redraw);

  // Nothing is restored before the first save: the save-under is blank.
  bool backgroundSaved = false;
  // The picture last drawn, so that a change of tool mode or tool shows at
  // once and not only when the pointer next moves.
  const TKitImage* drawnPicture = nullptr;
  std::uint32_t lastUpdate = 0;
  bool updatedOnce = false;
  // Where this frame's mouse events were due, or the last frame's.
  TPoint eventPosition;
  unsigned eventFrames = 0;
};

// The only area where a carried picture is drawn (the car view).
inline const TRect CarryArea(5, 85, 385, 342);
