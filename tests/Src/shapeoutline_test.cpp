// The line round shapes on a plain ground, in the bytes of a 5-6-5 picture,
// where a colour is its own value and needs no palette.

#include "Src/shapeoutline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/vector.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr std::uint16_t kGround = 0x001F;  // blue
constexpr std::uint16_t kShape = 0xF800;   // red
constexpr std::uint16_t kLine = 0xFFE0;    // yellow, as PaintPixel writes (0.99, 0.99, 0)
const TVector3 kLineColour(0.99f, 0.99f, 0.0f);

// A picture of rows: '.' ground, '#' shape.
TKitImage Picture(const std::vector<std::string>& rows) {
  TKitImage picture(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), plat::kPixelRgb565);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint16_t value = rows[y][x] == '#' ? kShape : kGround;
      picture.PixelAt(x, y)[0] = static_cast<std::uint8_t>(value);
      picture.PixelAt(x, y)[1] = static_cast<std::uint8_t>(value >> 8);
    }
  return picture;
}

// The picture as rows again, with 'o' for the line.
std::vector<std::string> Rows(const TKitImage& picture) {
  std::vector<std::string> rows;
  for (int y = 0; y < picture.Height(); ++y) {
    std::string row;
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint16_t value = picture.PixelAt(x, y)[0] | picture.PixelAt(x, y)[1] << 8;
      row += value == kShape ? '#' : value == kLine ? 'o' : value == kGround ? '.' : '?';
    }
    rows.push_back(row);
  }
  return rows;
}

struct Case {
  const char* what;
  TRect area;
  std::vector<std::string> before;
  std::vector<std::string> after;
};

class ShapeOutlineTest : public testing::TestWithParam<Case> {};

TEST_P(ShapeOutlineTest, RingsEachShapeOnceInsideTheArea) {
  const Case& c = GetParam();
  TKitImage picture = Picture(c.before);
  OutlineShapes(&picture, c.area, kLineColour);
  EXPECT_EQ(Rows(picture), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShapeOutlineTest,
    testing::Values(
        // All eight neighbours, and no second ring round the first.
        Case{"a dot",
             TRect(0, 0, 5, 5),
             {".....", ".....", "..#..", ".....", "....."},
             {".....", ".ooo.", ".o#o.", ".ooo.", "....."}},
        // A shape at the area's edge is ringed on its other sides only.
        Case{"at the edge", TRect(0, 0, 4, 3), {"...#", "...#", "...."}, {"..o#", "..o#", "..oo"}},
        // Pixels outside the area neither take the line nor count as shape.
        Case{"outside the area", TRect(0, 0, 3, 3), {"...#.", ".....", "....."}, {"...#.", ".....", "....."}},
        // The area runs beyond the picture: only the picture's part is seen.
        Case{"beyond the picture", TRect(-2, -2, 9, 9), {"...", ".#.", "..."}, {"ooo", "o#o", "ooo"}}),
    [](const testing::TestParamInfo<Case>& info) {
      std::string name = info.param.what;
      for (char& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

}  // namespace
