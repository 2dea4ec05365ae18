#pragma once
// Where the software device puts a projected point and which texel it reads
// there. The driver draws by these numbers and the spray can follows them to
// paint the texel each pixel shows, so both take them from here.

// Texture coordinates reach the rasterizer multiplied by this. The rasterizer
// reads a side of 2^k texels from 16.16 values shifted right by 24 - k, so a
// coordinate of 1 lands on texel side x 255/256.
inline constexpr float kDeviceCoordinateScale = 255.0f;

// The rasterizer sets a projected point (X, Y) up at (X + kDeviceSetupX,
// Y + kDeviceSetupY) and evaluates texture coordinates and shade of the
// pixel (x, y) at the set-up point (x, y): on the screen, a pixel left of the
// pixel's centre on the centre's row. With its rounding of edges and rows, it
// draws the pixels whose centres lie in the polygon.
inline constexpr float kDeviceSetupX = 0.5f;
inline constexpr float kDeviceSetupY = -0.5f;
inline constexpr float kPixelCentre = 0.5f;

// The screen point where the rasterizer evaluates a pixel's column or row.
constexpr float DeviceReadX(float pixelX) { return pixelX - kDeviceSetupX; }
constexpr float DeviceReadY(float pixelY) { return pixelY - kDeviceSetupY; }

// Depth alone is tested at the pixel's centre. A face seen nearly edge-on
// changes depth by many steps a pixel, so read a pixel away from where the
// pixel lies, its depth could put a face behind the surface in front of it.
constexpr float DeviceDepthX(float pixelX) { return pixelX + kPixelCentre; }

// A face drawn from behind is taken this many steps of the depth buffer
// farther than it is. On a closed body it lies behind the surface in front,
// but where the two meet, or lie closer together than a step, it would show
// as often as not: the inside of a panel seen through its own skin.
inline constexpr int kDeviceBackFaceDepthSteps = 1;

// The rasterizer divides by w only at the start of a span and after every run
// of this many pixels, and steps the texture coordinates linearly in between.
inline constexpr int kDeviceRunLength = 16;

// The rasterizer reads the first pixel of a span that begins left of the
// polygon's edge this many pixels inside the edge (or at the span's end,
// if nearer), never from beyond it: a face seen nearly edge-on spans many
// texels a pixel, and an edge often lies on a texel's border.
inline constexpr float kDeviceEdgeInset = 1.0f / 16.0f;

// The viewport's projection spreads the viewport's width and height less this
// many pixels.
inline constexpr float kDeviceViewportInset = 0.5f;

// The texels that texture coordinates from 0 to 1 span on a side of the given
// length.
constexpr double ShownSpan(int side) { return side * static_cast<double>(kDeviceCoordinateScale) / 256.0; }
