#pragma once
// Integer screen rectangle and point of the user interface. Both edges of a
// rectangle count as inside it.

#include "platform/kit/kitrect.h"

struct TPoint {
  int x = 0;
  int y = 0;

  TPoint() = default;
  TPoint(int px, int py) : x(px), y(py) {}

  bool operator==(const TPoint& other) const { return x == other.x && y == other.y; }
};

class TRect : public TKitRect {
 public:
  TRect() = default;
  TRect(int l, int t, int r, int b) : TKitRect(l, t, r, b) {}
  TRect(const TRect& other) = default;
  TRect& operator=(const TRect& other) = default;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }

  bool Contains(int x, int y) const { return left <= x && x <= right && top <= y && y <= bottom; }
  bool Contains(const TPoint& p) const { return Contains(p.x, p.y); }

  bool IsNotEmpty() const { return left < right && top < bottom; }

  // A negative d shrinks the rectangle.
  void Inflate(int d) {
    left -= d;
    top -= d;
    right += d;
    bottom += d;
  }

  // Keeps the overlap with other; without a positive overlap the rectangle
  // becomes all zeros and the answer is false.
  bool Intersect(const TRect& other) {
    if (other.left > left) left = other.left;
    if (other.top > top) top = other.top;
    if (other.right < right) right = other.right;
    if (other.bottom < bottom) bottom = other.bottom;
    if (Width() > 0 && Height() > 0) return true;
    Clear();
    return false;
  }

  TPoint TopLeft() const { return TPoint(left, top); }

  bool operator==(const TRect& other) const {
    return left == other.left && top == other.top && right == other.right &&
           bottom == other.bottom;
  }
};
