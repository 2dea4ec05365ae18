#pragma once
// The software device's transform engine: world, view and projection
// matrices and the viewport; turns positions into clip-space corners with
// outcodes, clips polygons, lines and sprite rectangles, projects corners to
// screen pixels and decides which faces look away from the camera. Row
// vectors throughout: a point p transforms as p x M.
#include <cstdint>

#include "drivers/software/screenvertex.h"
#include "engine/matrix.h"
#include "engine/planeset.h"

class TScreenVertexPool;

// A sprite's screen rectangle: corner 0 and corner 1 with their depths.
struct TSpriteRect {
  float x0, y0, z0;
  float x1, y1, z1;
};

// Texture coordinates at the two corners of a sprite rectangle.
struct TTexRect {
  float u0, v0;
  float u1, v1;
};

class TClipTransform {
 public:
  static constexpr int kPlaneCount = 6;

  // Clipping takes its new corners from the pool.
  explicit TClipTransform(TScreenVertexPool* aPool);
  TClipTransform(const TClipTransform&) = delete;
  TClipTransform& operator=(const TClipTransform&) = delete;

  // {x, y, width, height}; also moves the screen planes. Always 1.
  int SetViewport(const int rect[4]);
  void SetWorldMatrix(const TMatrix4& m);
  // The camera's world matrix.
  void SetViewMatrix(const TMatrix4& m);
  // Uses the viewport size current at the time of the call.
  void SetPerspective(float focal, float aspect, float nearZ, float farZ);
  void SetOrthographic(float l, float t, float r, float b, float nearZ, float farZ);

  // (screen x, screen y, camera-space depth) of a point in the world
  // matrix's space, whatever the transform flag.
  void ProjectPoint(TVector3& out, const TVector3& in) const;
  // Clip-space X, Y, W and the outcode of a position (transform on); with
  // the transform off the position's x, y are taken as screen pixels and
  // W := z / focal.
  void TransformVertex(ScreenVertex& out, const TVector3& position) const;
  // Screen x, y (transform on) and W := 1/W.
  void ProjectVertex(ScreenVertex& v) const;
  // Texture coordinates x 255/w, after ProjectVertex.
  static void PremultiplyTexture(ScreenVertex& v);
  // Whether the camera lies in front of the face's plane (perspective), or
  // the normal points along +z (orthographic); both in object space.
  bool FacesCamera(const TVector3& normal, const TVector3& point) const;

  // Clips the polygon starting at head against the planes whose bits are in
  // outcodeOr; head then points at the new first corner. False when fewer
  // than three corners remain.
  bool ClipPolygon(ScreenVertex*& head, uint32_t outcodeOr);
  // Moves the outside end of the line onto each plane in outcodeOr (texture
  // coordinates are not interpolated). False when the line lies outside.
  bool ClipLine(ScreenVertex& a, ScreenVertex& b, uint32_t outcodeOr) const;
  // Clips a sprite rectangle and its texture rectangle to the viewport
  // bounds. False when nothing with an area is left.
  bool ClipRectangle(TSpriteRect& rect, TTexRect& tex) const;

  // A expressed in the space of B: 3x3 part B^-1 x A, row 3 (A's position
  // in B's space) (A row 3 - B row 3) x B^-1, column 3 (0, 0, 0, 1).
  static TMatrix4 RelativeMatrix(const TMatrix4& a, const TMatrix4& b);

  const TPlaneSet& ActivePlanes() const { return transform ? clipPlanes : screenPlanes; }
  // The camera's position in the current object's space.
  const TVector3& CameraPosition() const { return cameraInModel[3]; }

  TScreenVertexPool* pool;
  TPlaneSet clipPlanes{kPlaneCount};
  TPlaneSet screenPlanes{kPlaneCount};
  TMatrix4 world = IdentityMatrix();
  TMatrix4 view = IdentityMatrix();
  TMatrix4 eye = IdentityMatrix();
  TMatrix4 projection = IdentityMatrix();
  TMatrix4 combined = IdentityMatrix();
  TMatrix4 cameraInModel = IdentityMatrix();
  float centreX = 0.0f, centreY = 0.0f;
  float scaleX = 0.0f, scaleY = 0.0f;
  float left = 0.0f, top = 0.0f, right = 0.0f, bottom = 0.0f;
  float nearW = 0.0f, farW = 0.0f;
  float focal = 1.0f;
  float inverseFocal = 1.0f;
  int viewport[4] = {0, 0, 0, 0};
  bool perspective = false;
  // Render state 0x2: on, positions are transformed; off, x and y are
  // already screen pixels.
  bool transform = true;

 private:
  // eye, combined and camera in model after a world or view change.
  void Recompute();
  // Both plane sets from the current near and far w and viewport bounds.
  void BuildPlanes();
  // Clips against one plane; the number of corners left.
  int ClipAgainst(ScreenVertex*& head, const TPlane& plane);
  uint32_t Outcode(const ScreenVertex& v) const;
};
