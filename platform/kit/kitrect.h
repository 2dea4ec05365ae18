#pragma once
// The imaging kit's integer rectangle: the four edges and the plain
// operations on them. Interface code builds richer rectangles on top.

struct TKitRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  TKitRect() = default;
  TKitRect(int l, int t, int r, int b) : left(l), top(t), right(r), bottom(b) {}

  void Clear() { left = top = right = bottom = 0; }

  void Set(int l, int t, int r, int b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }

  void Copy(const TKitRect& other) { Set(other.left, other.top, other.right, other.bottom); }
};
