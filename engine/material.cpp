/*
 * Builds materials and keeps the needs-blending flag in step with shade alpha and the blend pair.
 * Each setter that changes them, and the three-argument constructor, calls UpdateBlending
 * afterwards.
 */
#include "engine/material.h"

TMaterial::TMaterial(const char* aName, const TVector3& aColor) : TMaterial() {
  name = aName;
  color = aColor;
}

TMaterial::TMaterial(const char* aName, const TVector3& aColor, uint32_t aFlags) : TMaterial(aName, aColor) {
  // Any blending bit passed in aFlags is overwritten by the recomputed one.
  flags = aFlags;
  UpdateBlending();
}

void TMaterial::SetShadeAlpha(int mode) {
  shadeAlpha = mode;
  UpdateBlending();
}

void TMaterial::SetBlendSrc(int n) {
  blendSrc = n;
  UpdateBlending();
}

void TMaterial::SetBlendDst(int n) {
  blendDst = n;
  UpdateBlending();
}

void TMaterial::SetBlend(int src, int dst) {
  blendSrc = src;
  blendDst = dst;
  UpdateBlending();
}

void TMaterial::UpdateBlending() {
  // The default pair (1, 0) without shade alpha does not blend.
  bool blends = shadeAlpha > 0 || blendSrc != 1 || blendDst != 0;
  // Pairs whose destination term vanishes write the source as it is.
  if (blendDst == 0 && (blendSrc == 4 || blendSrc == 5)) blends = false;
  if ((blendDst == 2 || blendDst == 6) && (blendSrc == 3 || blendSrc == 7)) blends = false;
  flags = blends ? (flags | kMaterialNeedsBlending) : (flags & ~kMaterialNeedsBlending);
}
