#include "drivers/software/defaultmaterial.h"

TMaterial* SoftDefaultMaterial() {
  // Built on first use, so that it exists before the library's device is
  // constructed whatever the order of the library's static objects.
  static TMaterial material;
  return &material;
}
