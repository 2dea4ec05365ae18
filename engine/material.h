#pragma once
// The surface description every polygon and sprite points to.
#include <cstdint>

#include "engine/enginestring.h"
#include "engine/vector.h"

class TTexture;

// Material flag bits.
enum : uint32_t {
  kMaterialNeedsBlending = 0x1,
  kMaterialTwoSided = 0x2,
  kMaterialSecondTexture = 0x10,
};

// Blend factor pairs (source, destination) the engine uses.
enum : int {
  kBlendOne = 1,
  kBlendSrcAlpha = 4,
  kBlendInvSrcAlpha = 5,
};

struct TMaterial {
  int shadeColor = 2;  // 0 unlit, 1 flat, 2 Gouraud
  int shadeAlpha = 0;
  int blendSrc = 1;
  int blendDst = 0;
  TEngineString name;
  TTexture* texture = nullptr;  // not owned
  TTexture* texture2 = nullptr;  // not owned
  int reserved = 1;
  TVector3 color{0.5f, 0.5f, 0.6f};
  float alpha = 1.0f;
  TVector3 color2{0.0f, 0.0f, 0.0f};
  uint32_t flags = 0;

  TMaterial() { UpdateBlending(); }
  TMaterial(const char* aName, const TVector3& aColor);
  TMaterial(const char* aName, const TVector3& aColor, uint32_t aFlags);

  void SetShadeColor(int mode) { shadeColor = mode; }
  void SetShadeAlpha(int mode);
  void SetBlendSrc(int n);
  void SetBlendDst(int n);
  void SetBlend(int src, int dst);
  bool NeedsBlending() const { return (flags & kMaterialNeedsBlending) != 0; }

 private:
  // Recomputes the needs-blending flag from shade alpha and the blend pair.
  void UpdateBlending();
};
