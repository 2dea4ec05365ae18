/*
 * Fits the logical screen into the output by cross-multiplying the two aspect ratios, then maps
 * points both ways in 64-bit integers. ToLogical floors and clamps, so even a point in the bars
 * gives a valid logical pixel. ToOutput rounds up to the first output pixel that maps back to the
 * same logical one.
 */
#include "platform/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

// Floor division that also rounds negative quotients down.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  std::int64_t q = a / b;
  // Division truncates toward zero, so -7/2 gives -3, which this step turns into -4 for points
  // left of or above the box.
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

int ToLogical(int out, int origin, int size, int logicalSize) {
  if (size <= 0 || logicalSize <= 0) return 0;
  std::int64_t v = FloorDiv(static_cast<std::int64_t>(out - origin) * logicalSize, size);
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, logicalSize - 1));
}

int ToOutput(int logical, int origin, int size, int logicalSize) {
  if (logicalSize <= 0) return origin;
  logical = std::clamp(logical, 0, logicalSize - 1);
  // ceil(logical * size / logicalSize): the first output pixel inside it.
  return origin +
         static_cast<int>((static_cast<std::int64_t>(logical) * size + logicalSize - 1) / logicalSize);
}

}  // namespace

ScreenRect LetterboxRect(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) return {};
  ScreenRect r;
  std::int64_t byWidth = static_cast<std::int64_t>(outputWidth) * logicalHeight;
  std::int64_t byHeight = static_cast<std::int64_t>(outputHeight) * logicalWidth;
  // When byWidth is not larger, the width binds. For a 320x200 screen on 1920x1080, byWidth is
  // 384000 and byHeight is 345600, so the height binds: the box is 1728x1080 at x 96.
  if (byWidth <= byHeight) {
    r.width = outputWidth;
    r.height = static_cast<int>(byWidth / logicalWidth);
  } else {
    r.height = outputHeight;
    r.width = static_cast<int>(byHeight / logicalHeight);
  }
  r.x = (outputWidth - r.width) / 2;
  r.y = (outputHeight - r.height) / 2;
  return r;
}

void OutputToLogical(const ScreenRect& box, int logicalWidth, int logicalHeight, int outX, int outY,
                     int& logicalX, int& logicalY) {
  logicalX = ToLogical(outX, box.x, box.width, logicalWidth);
  logicalY = ToLogical(outY, box.y, box.height, logicalHeight);
}

void LogicalToOutput(const ScreenRect& box, int logicalWidth, int logicalHeight, int logicalX, int logicalY,
                     int& outX, int& outY) {
  outX = ToOutput(logicalX, box.x, box.width, logicalWidth);
  outY = ToOutput(logicalY, box.y, box.height, logicalHeight);
}

int WholeScaleToFit(int areaWidth, int areaHeight, int logicalWidth, int logicalHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0) return 1;
  return std::max(1, std::min(areaWidth / logicalWidth, areaHeight / logicalHeight));
}

}  // namespace plat
