#pragma once
// The textures of the sample cars, drawn by code: grilles, tyres, hub caps,
// lamps, plates, seat cloth, gauges and the cab's checker band and sign.

#include <memory>
#include <string>

#include "tools/sampledata/canvas.h"

class TTexture;

namespace sampledata {

// A 24-bit texture of the canvas's colours, named for the car file.
std::unique_ptr<TTexture> TextureFromCanvas(const Canvas& canvas, const char* name);

Canvas DrawHoneycombGrille();
Canvas DrawBarGrille();
Canvas DrawTread();
// A tyre's side, with a white wall when asked.
Canvas DrawSidewall(bool whiteWall);
// A hub cap with the number of spokes (0 for a plain dish).
Canvas DrawHubCap(int spokes);
Canvas DrawHeadlamp();
Canvas DrawTailLamp();
// The fonts come from fontFolder; the text is the plate's number.
Canvas DrawPlate(const std::string& fontFolder, const std::string& text);
Canvas DrawSeatCloth(Colour base);
Canvas DrawGauges();
Canvas DrawRadiatorCore();
// Raised letters on a cast cover of the given colour.
Canvas DrawCastLettering(const std::string& fontFolder, const std::string& text, Colour base);
Canvas DrawBatteryLabel(const std::string& fontFolder);
Canvas DrawCheckerBand();
Canvas DrawTaxiSign(const std::string& fontFolder);

}  // namespace sampledata
