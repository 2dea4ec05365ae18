#pragma once
// The engine's value types for points, directions and texture coordinates.
// Single-precision throughout; no virtual tables, so arrays of them can be
// handed to a render device as they are.

struct TMatrix4;

struct TVector3 {
  float x, y, z;

  TVector3() = default;
  TVector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}

  void Set(float ax, float ay, float az) { x = ax, y = ay, z = az; }
  void Zero() { x = y = z = 0.0f; }
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  TVector3 operator+(const TVector3& v) const { return {x + v.x, y + v.y, z + v.z}; }
  TVector3 operator-(const TVector3& v) const { return {x - v.x, y - v.y, z - v.z}; }
  TVector3 operator-() const { return {-x, -y, -z}; }
  TVector3 operator*(float f) const { return {x * f, y * f, z * f}; }
  TVector3 operator/(float f) const { return *this * (1.0f / f); }
  TVector3& operator+=(const TVector3& v) { return *this = *this + v; }
  TVector3& operator-=(const TVector3& v) { return *this = *this - v; }
  TVector3& operator*=(float f) { return *this = *this * f; }
  TVector3& operator/=(float f) { return *this = *this / f; }

  float LengthSquared() const { return x * x + y * y + z * z; }
  float Length() const;
  float DistanceTo(const TVector3& v) const { return (*this - v).Length(); }
  float Dot(const TVector3& v) const { return x * v.x + y * v.y + z * v.z; }
  // Unit length, or (0, 0, 0) when the direction is unusable: zero, not a
  // number, or so large that the scaled result is off.
  void Normalize();

  void Transform(const TMatrix4& m);
  TVector3 operator*(const TMatrix4& m) const;
};

inline TVector3 operator*(float f, const TVector3& v) { return v * f; }
inline float LengthSquared(const TVector3& v) { return v.LengthSquared(); }

inline TVector3 Cross(const TVector3& a, const TVector3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Face normal of a triangle, not normalised.
inline TVector3 TriangleNormal(const TVector3& a, const TVector3& b, const TVector3& c) {
  return Cross(b - a, c - a);
}

struct TVector2 {
  float x, y;

  TVector2() = default;
  TVector2(float ax, float ay) : x(ax), y(ay) {}

  void Set(float ax, float ay) { x = ax, y = ay; }
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }
  TVector2 operator+(const TVector2& v) const { return {x + v.x, y + v.y}; }
  TVector2 operator-(const TVector2& v) const { return {x - v.x, y - v.y}; }
  TVector2 operator*(float f) const { return {x * f, y * f}; }
};

struct TVector4 {
  float x, y, z, w;
};
