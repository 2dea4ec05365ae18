#include "tools/sampledata/toolart.h"

#include "tools/sampledata/canvas.h"
#include "tools/sampledata/palette.h"
#include "tools/sampledata/tgawriter.h"

namespace sampledata {
namespace {

Colour Grey(int k) { return ToColour(GamePalette()[kGreyFirst + k]); }

// A ring around the bolt with a stubby arrow coming down onto it from above;
// the flare is centred on the bolt, so the ring's centre is the picture's.
bool BoltArrow(const std::string& path) {
  constexpr int n = kBoltArrowSize;
  constexpr float c = n / 2.0f;
  Canvas canvas(n, n, ToColour({0, 0, 0}));
  canvas.FillShape(Difference(CircleShape(c, c, kBoltRingRadius), CircleShape(c, c, 5.0f)), Grey(30));
  canvas.FillShape(PolygonShape({c - 6.0f, 0.5f, c + 6.0f, 0.5f, c + 6.0f, 4.0f, c + 9.5f, 4.0f, c, c - 8.5f,
                                 c - 9.5f, 4.0f, c - 6.0f, 4.0f}),
                   Grey(26));
  return WriteWholeFile(path, EncodeReversedTga(n, n, canvas.ToIndices(GamePalette(), false), GamePalette()));
}

}  // namespace

bool MakeToolArt(const std::string& dataFolder) {
  return BoltArrow(dataFolder + "/GfxDemo/Overlays/BoltArrow.tga");
}

}  // namespace sampledata
