#pragma once
// The driver's default material: what SetMaterial(null) selects. One object
// of the library, built with the material defaults.

#include "engine/material.h"

TMaterial* SoftDefaultMaterial();
