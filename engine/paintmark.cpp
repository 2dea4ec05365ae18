/*
 * Keeps one lasting material object as the mark for unpainted paintable polygons, identified by
 * its address. Classes materials as repaintable by fixed prefix and suffix tests on the first
 * texture's name.
 */
#include "engine/paintmark.h"

#include <cctype>
#include <cstring>

#include "engine/material.h"
#include "engine/texture.h"

namespace {

bool SameLetters(const char* a, const char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Made on the first call and returned by every later one, so an address comparison finds the mark.
TMaterial* NoMaterialMark() {
  static TMaterial mark;
  return &mark;
}

bool IsNoMaterialMark(const TMaterial* material) { return material == NoMaterialMark(); }

bool IsRepaintableMaterial(const TMaterial* material) {
  if (IsNoMaterialMark(material)) return true;
  if (!material || !material->texture) return false;
  const char* name = material->texture->name.GetText();
  const std::size_t length = std::strlen(name);
  static const char kPrefix[] = "PaintOn";
  static const char kSuffix[] = "tex.jpg";
  const std::size_t prefix = sizeof kPrefix - 1, suffix = sizeof kSuffix - 1;
  // Each test checks the length first, so SameLetters never reads past the end of the name.
  if (length >= prefix && SameLetters(name, kPrefix, prefix)) return true;
  return length >= suffix && SameLetters(name + length - suffix, kSuffix, suffix);
}
