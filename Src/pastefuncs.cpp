/*
 * Copies pixel rectangles between pictures and the device's two display buffers. Every blit runs
 * through Clip, which trims the source rect to both pictures and works out the byte pointers and
 * row pitches; a screen buffer is spaced by the display's measured pitch. The screen functions
 * lock the buffer through the current device, blit, then unlock, and a failed lock copies nothing.
 */
#include "Src/pastefuncs.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/renderdevice.h"
#include "engine/vector.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr std::uint32_t LockForWriting = 2;

TDebugger& Fatal(int line) {
  static TDebugger standIn(1, true);
  return (FatalLog ? *FatalLog : standIn).Begin("Src\\pastefuncs", line);
}

int PictureRowBytes(const TKitImage* picture) { return picture->Width() * picture->BytesPerPixel(); }

// The display's row pitch for a buffer locked as this image. The pitch
// measured when the mode opened is used as long as it lies within what the
// locked image holds, so a wrong measure can never move rows out of it.
int ScreenRowBytes(const TKitImage* screen) {
  const int rowBytes = PictureRowBytes(screen);
  const int measured = VideoSystem ? VideoSystem->GetScreenPitch() : 0;
  // Example: 320 pixels of 2 bytes give 640. With a locked pitch of 1024, a measure of 1024 is
  // used, while a measure of 512, too short for a row, falls back to 1024.
  if (measured >= rowBytes && measured <= std::max(screen->Pitch(), rowBytes)) return measured;
  return std::max(screen->Pitch(), rowBytes);
}

// In the software mode the back buffer is a plain picture, so only there is it spaced by its own
// width.
bool DestinationIsScreen(int mode) {
  return mode == kPitchToScreen || (mode == kPitchToBackBuffer && !SoftwareMode);
}
bool SourceIsScreen(int mode) {
  return mode == kPitchFromScreen || (mode == kPitchFromBackBuffer && !SoftwareMode);
}

// A copy after clipping: r in the destination, its source corner in s.
struct TClippedCopy {
  std::uint8_t* destination;
  const std::uint8_t* source;
  int destinationPitch;
  int sourcePitch;
  int width;
  int rows;
  int bytesPerPixel;
};

// Trims the copy so that it reads only inside the source and writes only inside the destination.
// It returns false, with copy untouched, when either picture or its pixels is missing, the pixel
// sizes differ, or nothing is left.
bool Clip(TKitImage* d, const TPoint& p, const TKitImage* sourcePicture, TRect s, int mode,
          TClippedCopy& copy) {
  if (!d || !sourcePicture || !d->Pixels() || !sourcePicture->Pixels()) return false;
  // Pictures of different pixel sizes cannot meet in one copy.
  if (d->BytesPerPixel() != sourcePicture->BytesPerPixel() || d->BytesPerPixel() == 0) return false;
  // r starts as the source rect's size at the origin; a negative source corner moves r's near edge
  // in by as much, then r moves to the point. Example: a 4x4 source placed at (-1, 3) in a 10x5
  // picture gives r (0, 3)-(3, 5), three pixels by two rows taken from source corner (1, 0).
  TRect r(0, 0, s.Width(), s.Height());
  if (s.left < 0) {
    r.left += -s.left;
    s.left = 0;
  }
  if (s.top < 0) {
    r.top += -s.top;
    s.top = 0;
  }
  r.left += p.x;
  r.right += p.x;
  r.top += p.y;
  r.bottom += p.y;
  if (r.left < 0) {
    s.left += -r.left;
    r.left = 0;
  }
  if (r.top < 0) {
    s.top += -r.top;
    r.top = 0;
  }
  r.right = std::min(r.right, d->Width());
  r.bottom = std::min(r.bottom, d->Height());
  if (s.right > sourcePicture->Width()) {
    r.right -= s.right - sourcePicture->Width();
    s.right = sourcePicture->Width();
  }
  if (s.bottom > sourcePicture->Height()) {
    r.bottom -= s.bottom - sourcePicture->Height();
    s.bottom = sourcePicture->Height();
  }
  if (!r.IsNotEmpty() || !s.IsNotEmpty()) return false;

  const int b = d->BytesPerPixel();
  copy.bytesPerPixel = b;
  copy.destinationPitch = DestinationIsScreen(mode) ? ScreenRowBytes(d) : PictureRowBytes(d);
  copy.sourcePitch = SourceIsScreen(mode) ? ScreenRowBytes(sourcePicture) : PictureRowBytes(sourcePicture);
  copy.destination = d->Pixels() + static_cast<std::ptrdiff_t>(r.top) * copy.destinationPitch + r.left * b;
  copy.source = sourcePicture->Pixels() + static_cast<std::ptrdiff_t>(s.top) * copy.sourcePitch + s.left * b;
  copy.width = r.Width();
  copy.rows = r.Height();
  return true;
}

TRect WholeOf(const TKitImage* picture) {
  return picture ? TRect(0, 0, picture->Width(), picture->Height()) : TRect();
}

TKitImage* LockScreen(std::uint32_t flags, int failureLine) {
  TRenderDevice* device = VideoSystem ? VideoSystem->GetDevice() : nullptr;
  TKitImage* screen = device ? device->Lock(flags) : nullptr;
  // A failed lock is reported as fatal, but the null is still returned, so callers skip both the
  // copy and the unlock.
  if (!screen) Fatal(failureLine).Append("Error pasting to screen.").End();
  return screen;
}

void UnlockScreen() { VideoSystem->GetDevice()->Unlock(); }

int PasteMode(int buffer) { return buffer == kFrontBuffer ? kPitchToScreen : kPitchToBackBuffer; }
int GrabMode(int buffer) { return buffer == kFrontBuffer ? kPitchFromScreen : kPitchFromBackBuffer; }

}  // namespace

void BlitBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, const TRect& sourceRect,
                int mode) {
  TClippedCopy copy{};
  if (!Clip(destination, point, source, sourceRect, mode, copy)) return;
  // Rows are copied one at a time because the two pitches may differ; memmove keeps a row correct
  // even if its source and destination bytes overlap.
  const std::size_t rowBytes = static_cast<std::size_t>(copy.width) * copy.bytesPerPixel;
  for (int y = 0; y < copy.rows; ++y)
    std::memmove(copy.destination + static_cast<std::ptrdiff_t>(y) * copy.destinationPitch,
                 copy.source + static_cast<std::ptrdiff_t>(y) * copy.sourcePitch, rowBytes);
}

void BlitBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, int mode) {
  BlitBitmap(destination, point, source, WholeOf(source), mode);
}

void BlitKeyedBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source,
                     const TRect& sourceRect, int mode) {
  TClippedCopy copy{};
  if (!Clip(destination, point, source, sourceRect, mode, copy)) return;
  // Colour 0 is tested only for one- or two-byte pixels; any other pixel size copies nothing.
  if (copy.bytesPerPixel != 1 && copy.bytesPerPixel != 2) return;
  for (int y = 0; y < copy.rows; ++y) {
    std::uint8_t* to = copy.destination + static_cast<std::ptrdiff_t>(y) * copy.destinationPitch;
    const std::uint8_t* from = copy.source + static_cast<std::ptrdiff_t>(y) * copy.sourcePitch;
    if (copy.bytesPerPixel == 1) {
      for (int x = 0; x < copy.width; ++x)
        if (from[x] != 0) to[x] = from[x];
    } else {
      for (int x = 0; x < copy.width; ++x)
        if (from[x * 2] != 0 || from[x * 2 + 1] != 0) {
          to[x * 2] = from[x * 2];
          to[x * 2 + 1] = from[x * 2 + 1];
        }
    }
  }
}

void BlitKeyedBitmap(TKitImage* destination, const TPoint& point, const TKitImage* source, int mode) {
  BlitKeyedBitmap(destination, point, source, WholeOf(source), mode);
}

void PasteToScreen(int buffer, const TPoint& point, const TKitImage* picture, const TRect& sourceRect) {
  TKitImage* screen = LockScreen(static_cast<std::uint32_t>(buffer) | LockForWriting, 276);
  if (!screen) return;
  BlitBitmap(screen, point, picture, sourceRect, PasteMode(buffer));
  UnlockScreen();
}

void PasteBitmapToScreen(int buffer, const TPoint& point, const TKitImage* picture) {
  PasteToScreen(buffer, point, picture, WholeOf(picture));
}

void PasteKeyedToScreen(int buffer, const TPoint& point, const TKitImage* picture, const TRect& sourceRect) {
  TKitImage* screen = LockScreen(static_cast<std::uint32_t>(buffer) | LockForWriting, 262);
  if (!screen) return;
  BlitKeyedBitmap(screen, point, picture, sourceRect, PasteMode(buffer));
  UnlockScreen();
}

void PasteKeyedBitmapToScreen(int buffer, const TPoint& point, const TKitImage* picture) {
  PasteKeyedToScreen(buffer, point, picture, WholeOf(picture));
}

void GrabFromScreen(TKitImage* picture, const TPoint& point, int buffer, const TRect& screenRect) {
  // Locked with the buffer flag alone, without LockForWriting, as the buffer is only read.
  TKitImage* screen = LockScreen(static_cast<std::uint32_t>(buffer), 247);
  if (!screen) return;
  BlitBitmap(picture, point, screen, screenRect, GrabMode(buffer));
  UnlockScreen();
}

void FillScreenRect(int buffer, const TRect& rect, const TVector3& colour) {
  if (!rect.IsNotEmpty() || !VideoSystem) return;
  TKitImage fill(rect.Width(), rect.Height(), plat::kPixelRgb565);
  if (!fill.IsOk()) return;
  // The 5-6-5 value the texture painter writes for a colour below 1.0.
  const unsigned value = (static_cast<unsigned>(static_cast<int>(colour.x * 32)) << 11) |
                         ((static_cast<unsigned>(static_cast<int>(colour.y * 64)) << 5) & 0x07E0) |
                         (static_cast<unsigned>(static_cast<int>(colour.z * 32)) & 0x1F);
  std::uint8_t* pixels = fill.Pixels();
  // Writes the value low byte first into each two-byte pixel, so 0x8410 is stored as 0x10 then
  // 0x84.
  for (std::size_t i = 0, n = fill.PixelBytes(); i < n; i += 2) {
    pixels[i] = static_cast<std::uint8_t>(value);
    pixels[i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  // The fill is converted to the display's format before pasting, since the blits refuse pictures
  // of different pixel sizes.
  if (!fill.Convert(VideoSystem->GetPixelFormat())) return;
  PasteBitmapToScreen(buffer, rect.TopLeft(), &fill);
}
