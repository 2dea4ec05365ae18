#pragma once
// The software device's working vertex: a polygon corner on its way from
// clip space to the screen. Corners live in the vertex pool and are chained
// into polygons through their next links.
#include <cstdint>

// The longest corner list the drawing operations hand to the rasteriser;
// a polygon that still has more corners after clipping is not drawn.
inline constexpr int kMaxPolygonCorners = 128;

struct ScreenVertex {
  float X, Y;     // clip-space x, y; after projection, screen pixels
  float Z;        // not computed, not read
  float W;        // clip-space w; after projection 1/w
  float r, g, b;  // lit colour 0..255; the Gouraud fillers read r as the intensity
  float reserved;
  float u0, v0, u1, v1;  // texture coordinates; after projection x 255/w
  ScreenVertex* next;    // next corner of the same polygon, null after the last
  uint32_t outcode;      // clip outcode bits
  uint32_t poolIndex;    // position in the vertex pool
};

// Clip outcode bits. With the transform on they compare the clip-space X, Y
// against +-W and W against the near and far planes; with it off, the screen
// x, y against the viewport bounds.
enum : uint32_t {
  kOutXLow = 0x1,   // X < -W, or x < left
  kOutXHigh = 0x2,  // X > W, or x > right
  kOutYLow = 0x4,   // Y < -W, or y < top
  kOutYHigh = 0x8,  // Y > W, or y > bottom
  kOutNear = 0x10,  // W < near w
  kOutFar = 0x20,   // W > far w
  kOutAll = 0xFFFFFFFFu,
};
