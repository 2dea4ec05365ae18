/*
 * Builds the two sample cars and writes them to disk. MakeLook turns a Trim of per-car choices
 * into every material a car uses: plain colours, and textures drawn on canvases. BuildCar then
 * adds the engine bay, body, running gear and shell, and only then lays out the paint map, because
 * the layout needs every painted mesh. BuildMustang and BuildCab differ in shape, trim, engine and
 * ignition sounds. MakeCars creates the Cars folder and writes the Mustang first, stopping at the
 * first failure.
 */
#include "tools/sampledata/cars.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/material.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "tools/sampledata/carkit.h"
#include "tools/sampledata/carmodel.h"
#include "tools/sampledata/carsound.h"
#include "tools/sampledata/cartextures.h"
#include "tools/sampledata/palette.h"

namespace sampledata {
namespace {

// The brace lists in BuildMustang and BuildCab fill these fields in declaration order.
struct Trim {
  Colour enginePaint;
  Colour seat;
  const char* plate;
  const char* castText;
  bool whiteWalls;
  int hubSpokes;
  // Picks the bar grille over the honeycomb one and adds the checker band and taxi sign materials.
  bool cab;
};

TTexture* Texture(CarModel& model, const Canvas& canvas, const char* name) {
  return model.AddTexture(TextureFromCanvas(canvas, name));
}

CarLook MakeLook(CarModel& model, const std::string& fonts, const Trim& trim) {
  CarLook look;
  // Paint is not a material of the model but the paint mark; MeshBuilder gives faces with it
  // texture coordinates from the paint map.
  look.paint = NoMaterialMark();
  // The chrome is a grey of the palette's grey ramp: the software device
  // lights it towards white and darkens it in shadow, and every such step
  // of a grey is a grey or a pair of greys, never a tint of some paint.
  const Rgb chrome = GamePalette()[kGreyFirst + 26];
  // (n + 0.5) / 255 puts byte n in the middle of its step rather than on an edge; for example 128
  // becomes about 0.504.
  look.chrome = model.AddMaterial("chrome", (chrome.r + 0.5f) / 255, (chrome.g + 0.5f) / 255,
                                  (chrome.b + 0.5f) / 255);
  look.trim = model.AddMaterial("blacktrim", 0.09f, 0.09f, 0.10f);
  look.jamb = model.AddMaterial("jamb", 0.06f, 0.06f, 0.07f);
  // The glass is a colour of the palette's glass ramp, so that the software
  // device finds that very entry for it and no paint's tint near it.
  const Rgb glass = GamePalette()[kGlassFirst + 1];
  look.glass = model.AddMaterial("glass", (glass.r + 0.5f) / 255, (glass.g + 0.5f) / 255,
                                 (glass.b + 0.5f) / 255, nullptr, kMaterialTwoSided);
  look.steel = model.AddMaterial("steel", 0.58f, 0.60f, 0.62f);
  look.darkSteel = model.AddMaterial("darksteel", 0.22f, 0.23f, 0.25f);
  const Colour e = trim.enginePaint;
  // Unlike chrome and glass, this colour takes no half-step offset.
  look.enginePaint = model.AddMaterial("enginepaint", e.r / 255, e.g / 255, e.b / 255);
  look.rust = model.AddMaterial("exhaust", 0.42f, 0.25f, 0.16f);
  look.belt = model.AddMaterial("belt", 0.06f, 0.06f, 0.06f, nullptr, kMaterialTwoSided);
  look.carpet = model.AddMaterial("carpet", 0.16f, 0.14f, 0.13f);
  look.dash = model.AddMaterial("dash", 0.13f, 0.13f, 0.14f);
  look.amberLamp = model.AddMaterial("amberlamp", 1.0f, 0.72f, 0.15f);
  look.modelBody = model.AddMaterial("modelbody", 0.55f, 0.58f, 0.62f);

  // Each textured material has a white base colour and a texture of the same name, which is added
  // to the model first.
  const auto textured = [&](const char* name, const Canvas& canvas, std::uint32_t flags = 0) {
    return model.AddMaterial(name, 1.0f, 1.0f, 1.0f, Texture(model, canvas, name), flags);
  };
  // The cast letters are drawn in the engine paint colour, so they match the engine.
  look.castLetters = textured("valvecover", DrawCastLettering(fonts, trim.castText, e), kMaterialTwoSided);
  look.tread = textured("tread", DrawTread());
  look.sidewall = textured("sidewall", DrawSidewall(trim.whiteWalls));
  look.hubCap = textured("hubcap", DrawHubCap(trim.hubSpokes));
  look.headlamp = textured("headlamp", DrawHeadlamp());
  look.tailLamp = textured("taillamp", DrawTailLamp());
  look.grille = textured("grille", trim.cab ? DrawBarGrille() : DrawHoneycombGrille());
  look.plate = textured("plate", DrawPlate(fonts, trim.plate), kMaterialTwoSided);
  look.seat = textured("seatcloth", DrawSeatCloth(trim.seat));
  look.gauges = textured("gauges", DrawGauges());
  look.radiator = textured("radiator", DrawRadiatorCore());
  look.battery = textured("battery", DrawBatteryLabel(fonts));
  // Only the cab gets these two materials; on the Mustang the fields stay as CarLook leaves them.
  if (trim.cab) {
    look.checker = textured("checker", DrawCheckerBand());
    look.taxiSign = textured("taxisign", DrawTaxiSign(fonts), kMaterialTwoSided);
  }
  return look;
}

// False when the paint map does not fit the paint texture.
bool BuildCar(CarModel& model, const CarShape& shape, const CarLook& look, bool v8) {
  const CarKit kit{model, shape, look};
  // The four builders run in this order, and the paint layout has to come after all of them.
  AddEngineBay(kit, v8);
  AddBody(kit);
  AddRunningGear(kit);
  AddShell(kit);
  return model.LayOutPaint();
}

}  // namespace

std::unique_ptr<CarModel> BuildMustang(const std::string& fontFolder) {
  auto model = std::make_unique<CarModel>(kMustangModel, "Mustang", 0);
  const Trim trim{{50, 90, 190}, {48, 40, 38}, "PELL 66", "PELLMOOR V8", false, 5, false};
  // The default CarShape is the Mustang's; the cab overrides its fields.
  CarShape shape;
  // On a paint overflow the half-built model is freed here and null is returned.
  if (!BuildCar(*model, shape, MakeLook(*model, fontFolder, trim), true)) return nullptr;
  EngineVoice v8;
  v8.crankSeconds = 0.7f;
  v8.idleHz = 34.0f;
  v8.roughness = 0.3f;
  v8.revBlip = 1.9f;
  v8.seed = 66;
  model->AddIgnitionSound(kCarburettor, SynthesiseEngineStart(v8));
  // The four-barrel voice copies the V8's crank time and changes its pitch, roughness, blip and
  // seed. Each of the two sounds belongs to its own part type.
  EngineVoice fourBarrel = v8;
  fourBarrel.idleHz = 30.0f;
  fourBarrel.roughness = 0.45f;
  fourBarrel.revBlip = 2.4f;
  fourBarrel.seed = 4;
  model->AddIgnitionSound(kFourBarrel, SynthesiseEngineStart(fourBarrel));
  return model;
}

std::unique_ptr<CarModel> BuildCab(const std::string& fontFolder) {
  auto model = std::make_unique<CarModel>(kCabModel, "Cab", 1);
  const Trim trim{{70, 72, 74}, {150, 120, 80}, "CAB 702", "PELLMOOR SIX", true, 0, true};
  CarShape shape;
  shape.frontZ = -2.45f;
  shape.rearZ = 2.45f;
  shape.halfWidth = 0.92f;
  shape.beltY = -0.95f;
  shape.roofY = -1.46f;
  shape.wheelZ = 1.45f;
  shape.wheelX = 0.78f;
  shape.cowlZ = -0.75f;
  shape.roofFrontZ = -0.20f;
  shape.roofRearZ = 1.05f;
  shape.deckZ = 1.45f;
  // Four doors drop the coupe's side scoop in the shell and add the post between the doors.
  shape.fourDoors = true;
  shape.doorSplitZ = 0.18f;
  shape.quarterZ = 1.10f;
  if (!BuildCar(*model, shape, MakeLook(*model, fontFolder, trim), false)) return nullptr;
  EngineVoice six;
  six.crankSeconds = 1.0f;
  six.crankRate = 6.0f;
  six.idleHz = 45.0f;
  six.roughness = 0.15f;
  six.revBlip = 1.4f;
  six.seed = 702;
  model->AddIgnitionSound(kCarburettor, SynthesiseEngineStart(six));
  return model;
}

bool MakeCars(const std::string& dataFolder, const std::string& fontFolder) {
  const std::string folder = dataFolder + "/Cars";
  std::error_code error;
  // The error is ignored here; a missing folder shows up as a write failure.
  std::filesystem::create_directories(folder, error);
  const auto write = [&](const std::unique_ptr<CarModel>& model, const char* name) {
    if (!model) {
      std::fprintf(stderr, "sampledata: the paint map of %s does not fit its paint texture\n", name);
      return false;
    }
    if (model->Write(folder + "/" + name)) return true;
    std::fprintf(stderr, "sampledata: cannot write %s/%s\n", folder.c_str(), name);
    return false;
  };
  // && stops early, so the cab is not built when the Mustang fails.
  return write(BuildMustang(fontFolder), "mustang.car") && write(BuildCab(fontFolder), "cab.car");
}

}  // namespace sampledata
