#pragma once
// The spray can: paints the car's paint texture under the pointer in the
// chosen colour through the chosen brush, or a whole part with the "Part"
// brush, and stamps a carried decal with one click.

#include "Src/WorkShop/paintgrid.h"
#include "Src/WorkShop/tool.h"
#include "engine/vector.h"

class TDecalImage;
class TKitImage;
struct TMesh;
class TMeshNode;
class TPolygon;
class TScreenProjector;
class TVSound;

class TSprayCan : public TTool {
 public:
  TSprayCan();
  ~TSprayCan() override;

  // The pointer picture, the sounds, then current tool.
  void Load();

  void OnFrame(TPoint point) override;
  // Stamps a carried decal.
  void OnLeftDown(TPoint point) override;
  void OnLeftUp(TPoint point) override;
  // Sprays.
  void OnLeftHeld(TPoint point) override;

  // Both drop a carried decal first. The brush picture is 24-bit and stays
  // its owner's.
  void SetBrush(TKitImage* picture, int size, bool part);
  void SetColour(const TVector3& colour);
  // Carries the decal's drag picture with the pointer until it is stamped
  // for the last time or dropped. Not owned.
  void TakeDecal(TDecalImage* decal);
  void DropDecal();

  // Rebuilds the paint grid when the car view's camera has moved since the
  // last build.
  void UpdatePaintGrid();
  // The next spray or stamp builds the grid again: the shown meshes have
  // changed while another tool was in hand.
  void InvalidatePaintGrid() { gridBuilt = false; }
  void BuildPaintGrid();
  // Paints the texel the view shows at the screen pixel, and the texels up
  // to size around it; nothing where the nearest surface there is not the
  // car's paint.
  void PaintAt(float x, float y, int size, const TVector3& colour);
  // The part brush on a part: every texel its paint can show takes the
  // spray colour.
  void PaintMesh(const TMesh& mesh);
  // The current car's paint texture goes to the device again and the car
  // view is drawn.
  void UploadPaint();

  // Where the bead lies: down after a shake down, up after one up. One bead
  // for every can.
  static bool beadDown;

  TPaintGrid grid;
  TVector3 colour{0.0f, 0.0f, 0.0f};
  TKitImage* brush = nullptr;
  int brushSize = 0;
  bool partBrush = false;
  bool gridBuilt = false;
  TVector3 gridAngles{0.0f, 0.0f, 0.0f};
  float gridDistance = 0.0f;
  TVector3 gridLookAt{0.0f, 0.0f, 0.0f};
  bool heldAfterDecal = false;
  TDecalImage* currentDecal = nullptr;

 private:
  void PaintPart(TPoint point);
  // The corners' points where the device draws them, and their distances
  // from the camera along its view.
  void ProjectCorners(TScreenProjector& projector, const TPolygon& polygon, const TMeshNode& node,
                      TVector2 (&points)[3], float (&distances)[3]) const;

  // Where the pointer was when the can last looked for a shake, and in which
  // frame: the workshop may show it the pointer again after the frame's
  // events (as it leaves the car view), and a movement shakes it once.
  TPoint shakeFrom;
  unsigned shakeFrame = 0;
  bool shakeTracked = false;

  // Private.
  TVSound* spraySound = nullptr;
  TVSound* beadDownSound = nullptr;
  TVSound* beadUpSound = nullptr;
};
