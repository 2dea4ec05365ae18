/*
 * Builds two decal packs by drawing each picture on a black canvas and pairing it with an id, a
 * name, a recolouring mode, the copies per purchase and a cost. MakeDecals opens the fonts,
 * creates the Decals folder and fills one DecalSpec list per pack from the drawing functions. It
 * then calls WritePack for each list. WritePack turns each Canvas into a 24-bit BGR image through
 * ToImage and stores it with the other fields as one tagged chunk.
 */
#include "tools/sampledata/decals.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/records.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "tools/sampledata/canvas.h"
#include "tools/sampledata/lettering.h"
#include "tools/sampledata/typeface.h"

namespace sampledata {
namespace {

// How recolouring works, as the game reads DD_COLORTYPE.
enum : int { kKeepColours = 0, kTint = 1, kWhiteTakesColour = 2 };

// One entry of a pack; WritePack writes its fields as the DD_ values of one DECALDATA chunk, in
// this order.
struct DecalSpec {
  int id;
  const char* name;
  int colorType;
  int copies;
  float cost;
  Canvas picture;
};

const Colour kBlack{0, 0, 0};
const Colour kWhite{255, 255, 255};

Canvas Flames() {
  Canvas c(96, 48, kBlack);
  std::vector<Shape> tongues;
  // Tongues licking back from a rounded front.
  for (int k = 0; k < 5; ++k) {
    // Five tongues sit 7.5 rows apart from y = 9 to 39, and their lengths swing with the sine. For
    // k = 0, len = 60 + 22 * sin(0.5) ≈ 70.5.
    const float y = 9.0f + 7.5f * k, len = 60.0f + 22.0f * std::sin(k * 1.9f + 0.5f);
    // Each tongue is a capsule from the base at (8, 24) to just past half its length, tipped by a
    // triangle ending at 8 + len. The tip leans 2.5 rows per step away from the middle tongue.
    tongues.push_back(CapsuleShape(8, 24, 8 + len * 0.55f, y, 5.5f));
    tongues.push_back(
        PolygonShape({8 + len * 0.5f, y - 5, 8 + len * 0.5f, y + 5, 8 + len, y + 2.5f * (k - 2)}));
  }
  // The disc rounds the front where all the tongues meet.
  tongues.push_back(CircleShape(12, 24, 11));
  const Shape flame = Union(tongues);
  c.FillShape(flame, [](int x, int y) {
    // t grows to the right and away from the centre row, clamped to 0..1. Its first half shades
    // pale yellow to orange and its second half orange to deep red; at (45, 24), t = 0.5 gives
    // pure orange.
    const float t = std::clamp(x / 90.0f + static_cast<float>(std::abs(y - 24)) / 80.0f, 0.0f, 1.0f);
    return t < 0.5f ? Lerp({255, 240, 120}, {255, 150, 20}, t * 2)
                    : Lerp({255, 150, 20}, {200, 30, 10}, (t - 0.5f) * 2);
  });
  return c;
}

Canvas Stripes() {
  Canvas c(96, 32, kBlack);
  // Two white bands, rows 3..12 and 19..28, on black; the entry marks them kWhiteTakesColour.
  c.FillRect(0, 3, 96, 13, kWhite);
  c.FillRect(0, 19, 96, 29, kWhite);
  return c;
}

Canvas Lightning() {
  Canvas c(48, 64, kBlack);
  // A zigzag bolt across nearly the whole 48 x 64 canvas, shaded from pale at the top to gold at
  // the bottom by y / 64.
  c.FillShape(PolygonShape({30, 2, 8, 36, 22, 36, 14, 62, 40, 24, 26, 24, 36, 2}), [](int, int y) {
    return Lerp({255, 250, 200}, {255, 200, 30}, y / 64.0f);
  });
  return c;
}

Canvas ChequeredFlag() {
  Canvas c(64, 48, kBlack);
  // The flagpole, a thin light capsule down the left edge at x = 6.
  c.FillShape(CapsuleShape(6, 4, 6, 46, 2.0f), Colour{200, 200, 205});
  // A waving cloth of 6 x 4 squares; the dark squares stay just visible.
  for (int y = 4; y < 34; ++y) {
    for (int x = 9; x < 62; ++x) {
      // A sine of amplitude 3 along x shifts each column of cloth. v is the row within the flat
      // cloth, and pixels where v falls outside 0..27 are skipped.
      const float wave = 3.0f * std::sin((x - 9) / 9.0f);
      const float v = y - 4 - wave;
      if (v < 0 || v >= 28) continue;
      // Squares are 9 columns by 7 rows, and the parity of the square's column plus its row
      // alternates light and dark. For example, x = 20 and v = 10 give 1 + 1 = 2, a light square.
      const bool light = ((x - 9) / 9 + static_cast<int>(v) / 7) % 2 == 0;
      c.Blend(x, y, light ? kWhite : Colour{40, 40, 44}, 1.0f);
    }
  }
  return c;
}

// A race number in a white roundel; the figures stay black, so the car's
// paint shows through them.
Canvas RaceNumber(const Typeface& face, const char* number) {
  Canvas c(64, 64, kBlack);
  c.FillShape(CircleShape(32, 32, 30), kWhite);
  // The number is centred in a box with a 2-pixel margin inside the 64 x 64 canvas.
  DrawTextCentred(c, face, number, 2, 2, 62, 62, kBlack);
  return c;
}

// A maker's name in a banner.
Canvas Banner(const Typeface& face, const char* word, Colour ground, Colour ink) {
  // The width is the word's measured width plus 8 pixels on each side, but never less than 64.
  const int width = std::max(64, face.Measure(word) + 16);
  Canvas c(width, 28, kBlack);
  c.FillShape(RoundRectShape(1, 1, width - 1.0f, 27, 7), ground);
  // A thin ring in the ink colour: the band between two nested rounded rectangles, just inside the
  // banner's edge.
  c.FillShape(
      Difference(RoundRectShape(3, 3, width - 3.0f, 25, 5), RoundRectShape(4, 4, width - 4.0f, 24, 4)), ink);
  DrawTextCentred(c, face, word, 0, 0, width, 28, ink);
  return c;
}

TKitImage ToImage(const Canvas& canvas) {
  // kPixelBgr24 stores blue, green, red, hence the reversed channel order; each float channel is
  // rounded and clamped to 0..255.
  TKitImage image(canvas.Width(), canvas.Height(), plat::kPixelBgr24);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) {
      const Colour c = canvas.Get(x, y);
      std::uint8_t* p = image.PixelAt(x, y);
      p[0] = static_cast<std::uint8_t>(std::clamp(std::lround(c.b), 0L, 255L));
      p[1] = static_cast<std::uint8_t>(std::clamp(std::lround(c.g), 0L, 255L));
      p[2] = static_cast<std::uint8_t>(std::clamp(std::lround(c.r), 0L, 255L));
    }
  }
  return image;
}

bool WritePack(const std::string& path, const std::vector<DecalSpec>& decals) {
  TTagWriter writer;
  // All chunks are written between Open and Close, and only Close's result decides success.
  writer.Open(TString(path.c_str()), DECALFILE.GetId());
  for (const DecalSpec& decal : decals) {
    // Each decal becomes one DECALDATA chunk, holding its fields as tagged values and its picture
    // as a bitmap.
    writer.BeginChunk(static_cast<std::uint32_t>(DECALDATA.GetId()));
    writer.WriteInt(DD_ID.GetId(), decal.id);
    writer.WriteString(DD_NAME.GetId(), decal.name);
    writer.WriteInt(DD_COLORTYPE.GetId(), decal.colorType);
    writer.WriteInt(DD_NUMPERBUY.GetId(), decal.copies);
    writer.WriteFloat(DD_COST.GetId(), decal.cost);
    WriteBitmap(writer, DD_IMAGE.GetId(), ToImage(decal.picture));
    writer.EndChunk();
  }
  if (writer.Close()) return true;
  std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

bool MakeDecals(const std::string& dataFolder, const std::string& fontFolder) {
  const Typeface numbers(fontFolder + "/DejaVuSans-Bold.ttf", 34);
  const Typeface words(fontFolder + "/DejaVuSans-Bold.ttf", 15);
  if (!numbers.Ok() || !words.Ok()) {
    std::fprintf(stderr, "sampledata: no DejaVu fonts in %s\n", fontFolder.c_str());
    return false;
  }
  // Any error from create_directories is kept in error and never checked; only the WritePack
  // results decide success.
  const std::string folder = dataFolder + "/Decals";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Ids run 1..4 here and 10..17 in the lettering pack; copies is written as DD_NUMPERBUY.
  const std::vector<DecalSpec> hotrod = {
      {1, "Flames", kKeepColours, 2, 45.0f, Flames()},
      {2, "Racing stripes", kWhiteTakesColour, 4, 30.0f, Stripes()},
      {3, "Bolt", kTint, 4, 20.0f, Lightning()},
      {4, "Flag", kKeepColours, 3, 25.0f, ChequeredFlag()},
  };
  const std::vector<DecalSpec> lettering = {
      {10, "Number 7", kWhiteTakesColour, 5, 10.0f, RaceNumber(numbers, "7")},
      {11, "Number 13", kWhiteTakesColour, 5, 10.0f, RaceNumber(numbers, "13")},
      {12, "Number 42", kWhiteTakesColour, 5, 10.0f, RaceNumber(numbers, "42")},
      {13, "Number 88", kWhiteTakesColour, 5, 10.0f, RaceNumber(numbers, "88")},
      {14, "Garage", kKeepColours, 5, 15.0f,
       Banner(words, "PELLMOOR", {255, 176, 48}, {28, 32, 40})},
      {15, "Vantrel Oil", kKeepColours, 5, 15.0f,
       Banner(words, "VANTREL OIL", {30, 60, 140}, {244, 240, 228})},
      {16, "Quillfen Tyres", kKeepColours, 5, 15.0f,
       Banner(words, "QUILLFEN TYRES", {24, 24, 26}, {250, 210, 40})},
      {17, "Tarnlit Plugs", kTint, 5, 15.0f, Banner(words, "TARNLIT PLUGS", {236, 238, 240}, {180, 30, 30})},
  };
  // The lettering pack is written only if the hotrod pack was written.
  return WritePack(folder + "/hotrod.dpk", hotrod) && WritePack(folder + "/lettering.dpk", lettering);
}

}  // namespace sampledata
