// Writes the demonstration scene as a ".3ds" file:
//   max3ds <output.3ds> [texture-map-name]
// The scene is a textured box with a dummy child, a camera aimed at its
// target, an omni and a spot light and fog; scenes of the game's own are
// built with the writer library itself.
#include <cstdio>

#include "tools/max3ds/writer3ds.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: max3ds <output.3ds> [texture-map-name]\n");
    return 2;
  }
  if (!max3ds::Save3ds(max3ds::DemoScene(argc == 3 ? argv[2] : ""), argv[1])) {
    std::fprintf(stderr, "max3ds: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
