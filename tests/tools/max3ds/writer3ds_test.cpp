// The bytes the ".3ds" writer puts down, checked field by field.
#include "tools/max3ds/writer3ds.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tools/max3ds/chunkwriter.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian reads, low byte first; at() makes a read past the end throw std::out_of_range
// instead of reading beyond the buffer.
uint16_t U16(const Bytes& b, std::size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (uint32_t{U16(b, at + 2)} << 16); }
// The float is rebuilt from its bits by memcpy rather than a pointer cast, so the read stays well
// defined.
float Float(const Bytes& b, std::size_t at) {
  const uint32_t bits = U32(b, at);
  float f;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// Offset of the first chunk with the id inside [from, to), searched depth
// first through every chunk; npos when absent.
std::size_t Find(const Bytes& b, uint16_t id, std::size_t from, std::size_t to, std::size_t skipData = 0) {
  // A chunk is a 2-byte id and a 4-byte length that counts its own 6-byte header; the walk steps
  // from one chunk to the next at the same level, so callers reach a child by passing its parent's
  // data range, start plus 6 to start plus length.
  std::size_t at = from + skipData;
  while (at + 6 <= to) {
    const uint16_t chunk = U16(b, at);
    const uint32_t length = U32(b, at + 2);
    // A length under 6 or one that runs past to ends the search, so damaged bytes give npos rather
    // than an endless loop or a read outside the range.
    if (length < 6 || at + length > to) return std::string::npos;
    if (chunk == id) return at;
    at += length;
  }
  return std::string::npos;
}

TEST(ChunkWriter, LengthsCountHeaderDataAndSubChunks) {
  max3ds::TChunkWriter out;
  out.Begin(0x1234);
  out.U8(1);
  out.Begin(0x5678);
  out.Name("ab");
  out.End();
  EXPECT_FALSE(out.Complete());
  out.End();
  EXPECT_TRUE(out.Complete());
  // The outer length 16 is its 6-byte header, the one data byte and the inner chunk's 9, which are
  // 6 of header and "ab" with its closing zero.
  const Bytes expected = {0x34, 0x12, 16, 0, 0, 0, 1, 0x78, 0x56, 9, 0, 0, 0, 'a', 'b', 0};
  EXPECT_EQ(out.Bytes(), expected);
}

TEST(Write3ds, FileShapeAndVersion) {
  const Bytes b = max3ds::Write3ds(max3ds::DemoScene("t.bmp"));
  EXPECT_EQ(U16(b, 0), 0x4D4D);
  // The outer chunk's length is the whole file.
  EXPECT_EQ(U32(b, 2), b.size());
  ASSERT_EQ(U16(b, 6), 0x0002);
  // The 0x0002 chunk at offset 6 holds 3 in its data, at offset 12.
  EXPECT_EQ(U32(b, 12), 3u);
  EXPECT_NE(Find(b, 0x3D3D, 6, b.size()), std::string::npos);
  EXPECT_NE(Find(b, 0xB000, 6, b.size()), std::string::npos);
}

TEST(Write3ds, CameraPointsInFileAxesAndFieldOfView) {
  max3ds::TSceneDesc scene;
  max3ds::TCameraDesc camera;
  camera.name = "C";
  camera.position.Set(1, 2, 3);
  camera.target.Set(4, 5, 6);
  camera.bank = 7;
  camera.fov = 55;
  scene.cameras.push_back(camera);
  const Bytes b = max3ds::Write3ds(scene);
  const std::size_t sceneAt = Find(b, 0x3D3D, 6, b.size());
  const std::size_t object = Find(b, 0x4000, sceneAt + 6, sceneAt + U32(b, sceneAt + 2));
  ASSERT_NE(object, std::string::npos);
  EXPECT_EQ(b[object + 6], 'C');
  const std::size_t cam = object + 8;  // after the name "C\0"
  ASSERT_EQ(U16(b, cam), 0x4700);
  // Points go from (x, y, z) to (-x, -z, y) in file axes, so (1, 2, 3) becomes (-1, -3, 2) and (4,
  // 5, 6) becomes (-4, -6, 5); bank and field of view follow as given.
  const float expected[8] = {-1, -3, 2, -4, -6, 5, 7, 55};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(Float(b, cam + 6 + 4 * static_cast<std::size_t>(i)), expected[i]) << i;
}

TEST(Write3ds, KeyHeaderIsFrameFlagsThenSetParameters) {
  max3ds::TSceneDesc scene;
  max3ds::TNodeDesc node;
  node.kind = max3ds::TNodeKind::Dummy;
  node.name = "D";
  max3ds::TKeyParameters p;
  p.continuity = 0.5f;
  p.easeFrom = 0.25f;
  // Frame 70000 does not fit in 16 bits, so its check shows the frame is written whole.
  node.position = {{70000, TVector3(1, 2, 3), p}};
  scene.nodes.push_back(node);
  const Bytes b = max3ds::Write3ds(scene);
  const std::size_t keyframer = Find(b, 0xB000, 6, b.size());
  const std::size_t track = Find(b, 0xB002, keyframer + 6, keyframer + U32(b, keyframer + 2));
  ASSERT_NE(track, std::string::npos);
  const std::size_t keys = Find(b, 0xB020, track + 6, track + U32(b, track + 2));
  ASSERT_NE(keys, std::string::npos);
  EXPECT_EQ(U16(b, keys + 6), 0);    // track flags
  // The eight bytes between the track flags and the key count go unchecked.
  EXPECT_EQ(U32(b, keys + 16), 1u);  // key count
  const std::size_t key = keys + 20;
  EXPECT_EQ(U32(b, key), 70000u);          // the whole 32-bit frame
  // Only the two parameters that were set get a flag, and their values follow in flag order with
  // nothing written for the rest.
  EXPECT_EQ(U16(b, key + 4), 0x2 | 0x10);  // continuity and ease from
  EXPECT_EQ(Float(b, key + 6), 0.5f);
  EXPECT_EQ(Float(b, key + 10), 0.25f);
  EXPECT_EQ(Float(b, key + 14), -1.0f);  // the point in file axes
  EXPECT_EQ(Float(b, key + 18), -3.0f);
  EXPECT_EQ(Float(b, key + 22), 2.0f);
  // 4 frame bytes, 2 flag bytes, two 4-byte parameters and a 12-byte point make 26, so the chunk
  // ends right after its one key and unset parameters take no bytes.
  EXPECT_EQ(keys + U32(b, keys + 2), key + 26);
}

TEST(Save3ds, WritesTheFileOrSaysItCannot) {
  // The path lies in a folder that does not exist, so the save has to report failure instead of
  // writing.
  EXPECT_FALSE(max3ds::Save3ds(max3ds::DemoScene(""), "/nonexistent-folder/x/y.3ds"));
}

}  // namespace
