#pragma once
// Where the logical screen sits inside a window of any size: scaled by the
// same factor in both directions, centred, with black bars on two sides.

namespace plat {

struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of the logical screen's aspect that fits the output,
// centred in it. Empty when either size is not positive.
ScreenRect LetterboxRect(int outputWidth, int outputHeight, int logicalWidth, int logicalHeight);

// The logical pixel under an output point, held inside the logical screen.
void OutputToLogical(const ScreenRect& box, int logicalWidth, int logicalHeight, int outX, int outY,
                     int& logicalX, int& logicalY);

// The first output point of a logical pixel, so that OutputToLogical gives the
// pixel back whenever the picture is at least as large as the logical screen.
void LogicalToOutput(const ScreenRect& box, int logicalWidth, int logicalHeight, int logicalX, int logicalY,
                     int& outX, int& outY);

// The largest whole factor (at least 1) by which the logical screen fits the
// given area.
int WholeScaleToFit(int areaWidth, int areaHeight, int logicalWidth, int logicalHeight);

}  // namespace plat
