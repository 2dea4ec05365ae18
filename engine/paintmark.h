#pragma once
// The mark that paintable polygons carry in their material slot while no
// car's paint material is on them, and the test for repaintable materials.
//
// Files store the mark as the material index 666. In memory it is one real
// default material object, never a made-up address: whatever ends up drawing
// with it gets a plain material instead of a fault. Code that collects or
// changes materials skips it (IsNoMaterialMark).

struct TMaterial;

// The material index that stands for the mark in the tagged files.
inline constexpr int kNoMaterialIndex = 666;

TMaterial* NoMaterialMark();
bool IsNoMaterialMark(const TMaterial* material);

// True for the mark, and for a material whose first texture's name begins
// with "PaintOn" or ends with "tex.jpg" (letter case ignored); false for a
// null material and one without a first texture.
bool IsRepaintableMaterial(const TMaterial* material);
