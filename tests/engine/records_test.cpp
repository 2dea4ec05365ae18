// The engine records in tagged files: what the writers put down byte for
// byte, round trips through a file, and readers facing hostile records.
#include "engine/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "common/temp_folder.h"
#include "engine/tag_bytes.h"

namespace {

using namespace tagbytes;

// The payload is the three F32 encodings back to back in x, y, z order, which is the raw-leaf form
// used for vertex location and normal keys.
Bytes Vec3(const TTagKey& key, float x, float y, float z) { return Raw(key, Cat({F32(x), F32(y), F32(z)})); }

// A car file of the given chunks after VERSION.
Bytes CarFile(std::initializer_list<Bytes> chunks) {
  // VERSION comes first because At skips exactly one leading chunk before the chunk under test.
  Bytes payload = Int(VERSION, 1);
  for (const Bytes& chunk : chunks) payload.insert(payload.end(), chunk.begin(), chunk.end());
  // TagHasChildren marks the root as a container, so the reader walks the chunks inside it rather
  // than treating them as one payload.
  return Chunk(std::uint32_t(CARFILE.GetId()) | TagHasChildren, payload);
}

Bytes Vert(float x, float y, float z) {
  // Only the location varies; every vertex gets the normal (0, 0, 1), so tests can tell vertices
  // apart by position alone.
  return Record(MESH_VERT, {Vec3(VERT_LOC, x, y, z), Vec3(VERT_NORMAL, 0, 0, 1)});
}

// The default of -1 leaves out the POLY_MATINDEX leaf altogether, so a record with an index of
// exactly -1 cannot be built through this helper; -5 is used where a negative index is needed.
Bytes Poly(int a, int b, int c, std::int32_t material = -1) {
  Bytes p = Cat({Int(POLY_VERTINDEX1, a), Int(POLY_VERTINDEX2, b), Int(POLY_VERTINDEX3, c)});
  if (material != -1) p = Cat({p, Int(POLY_MATINDEX, material)});
  return Chunk(std::uint32_t(MESH_POLY.GetId()) | TagHasChildren, p);
}

// This is global because RecordInfo is a plain callback with no context. It is cleared in the
// fixture constructor and before each table case, so messages from an earlier case cannot satisfy
// Logged.
std::vector<std::string> infoLines;

void RecordInfo(int level, TDebugger* log) {
  // Only level-0 lines are kept; these are the lines that Logged searches.
  if (level == 0) infoLines.push_back(log->line);
}

class Records : public ::testing::Test {
 protected:
  Records() {
    // The lines are cleared before the debugger is created, so nothing from the previous test is
    // still there.
    infoLines.clear();
    CreateDebugger(RecordInfo);
  }
  ~Records() override {
    // The debugger is torn down first, then every object in the three arrays is deleted. Tests add
    // their own heap objects here and the reader adds what it builds, while objects held by
    // unique_ptr go into local arrays instead, so nothing is deleted twice.
    DestroyDebugger();
    // ReadMesh and SetAt can leave gaps in meshes; deleting a null slot does nothing.
    for (TMeshNode* node : meshes) delete node;
    for (TMaterial* material : materials) delete material;
    for (TTexture* texture : textures) delete texture;
  }

  // Opens the bytes and stands on the first chunk after VERSION.
  bool At(const Bytes& file) {
    // Fails when the bytes do not open as a root with CARFILE's id.
    if (!reader.OpenBytes(file.data(), file.size(), CARFILE.GetId())) return false;
    if (!reader.Next()) return false;
    // The first Next lands on VERSION and Skip passes over its payload; the second Next stands on
    // the first chunk given to CarFile and returns false if there is none.
    reader.Skip();
    return reader.Next();
  }

  // The chunk after the record just read: the reader is still in step.
  void ExpectMarkerNext() {
    // Every hand-built file puts Marker after the record under test, so a reader that read too
    // much or too little of the record lands somewhere other than CD_MINSKILL with 77. ASSERT here
    // returns only from this helper, so a table loop carries on to its next case.
    ASSERT_TRUE(reader.Next()) << "reader out of step";
    EXPECT_EQ(reader.GetChunkId(), CD_MINSKILL.GetId());
    std::int32_t value = 0;
    EXPECT_TRUE(reader.ReadInt(value));
    EXPECT_EQ(value, 77);
  }

  // Writes a car file with the body and gives its bytes.
  Bytes Written(const std::function<void(TTagWriter&)>& body) {
    bool closed = false;
    // The body runs inside a CARFILE root that is written to a file in the temp folder, and the
    // bytes come back from disk; closed reports whether the writer closed the root.
    Bytes bytes = WrittenFile(folder / "written.car", CARFILE.GetId(), body, closed);
    EXPECT_TRUE(closed);
    return bytes;
  }

  bool Logged(const std::string& text) const {
    for (const std::string& line : infoLines) {
      // The match is a substring, so tests can check a fragment of a longer message.
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  TempFolder folder;
  // One reader is reused: each call to At reopens it on new bytes.
  TTagReader reader;
  // These arrays own their entries through the fixture destructor; ReadMesh places the meshes it
  // reads into meshes.
  TPtrArray<TMeshNode> meshes;
  TPtrArray<TMaterial> materials;
  TPtrArray<TTexture> textures;
};

// Built on use: the key ids are not settled during static initialisation.
Bytes Marker() { return Int(CD_MINSKILL, 77); }

TEST_F(Records, ABitmapRecordIsWrittenByteForByte) {
  // A 2 by 1 BGR24 image is six bytes, exactly the six pixel bytes copied in.
  TKitImage image(2, 1, plat::kPixelBgr24);
  const std::uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(image.Pixels(), pixels, 6);
  const Bytes file = Written([&](TTagWriter& w) { WriteBitmap(w, JOBPHASEIMAGE.GetId(), image); });
  // The lengths add up from the rows: the record holds three 12-byte int leaves and the 14-byte
  // data leaf, 50 in all; the root holds the 12-byte VERSION leaf, the 8-byte record header and
  // those 50, which makes 70.
  const Bytes expected = {
      0x01, 0x00, 0x00, 0x80, 0x46, 0x00, 0x00, 0x00,                                // CARFILE root, 70 bytes
      0x00, 0x00, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,        // VERSION 1
      0x68, 0x00, 0x00, 0x80, 0x32, 0x00, 0x00, 0x00,                                // record 104, 50 bytes
      0xE8, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00,        // BITMAP_WIDTH 2
      0xE9, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,        // BITMAP_HEIGHT 1
      0xEA, 0x03, 0x00, 0x20, 0x04, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00,        // BITMAP_FORMAT 24
      0xEB, 0x03, 0x00, 0x00, 0x06, 0x00, 0x00, 0x00, 1,    2,    3,    4,    5, 6,  // BITMAP_DATA
  };
  // The whole file is compared, so an extra leaf, a changed order or a wrong length fails the
  // test.
  EXPECT_EQ(file, expected);
}

TEST_F(Records, AVectorAndAPolygonRecordAreWrittenByteForByte) {
  TMeshNode node(3, 1);
  TPolygon& polygon = node.mesh->polygons[0];
  // Corners are set in reverse order, so the indices written are 2, 1, 0; the writer stores each
  // corner's position in the vertex array.
  for (int c = 0; c < 3; ++c) polygon.corners[c] = &node.mesh->vertices[2 - c];
  polygon.uv1[0].Set(0.5f, 0.25f);
  polygon.material = NoMaterialMark();
  const Bytes file = Written([&](TTagWriter& w) {
    WriteVector2(w, POLY_MAP1.GetId(), TVector2(1.0f, -2.0f));
    WritePolygon(w, MESH_POLY.GetId(), polygon, node, materials);
  });
  const Bytes vector = {0x23, 0x03, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,  // POLY_MAP1 raw, 8 bytes
                        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0xC0};
  // The first 20 bytes are the 8-byte root header and the 12-byte VERSION leaf, so the vector leaf
  // starts at 20, runs 16 bytes, and the polygon starts at 36.
  ASSERT_GE(file.size(), 20u + vector.size());
  EXPECT_EQ(Bytes(file.begin() + 20, file.begin() + 20 + 16), vector);
  // All three map leaves are written even though only uv1[0] was set: that value lands in
  // POLY_MAP1, the two unset corners write zeros, and NoMaterialMark is written as 666.
  const Bytes poly = Cat({Chunk(
      0x800002C5u, Cat({Int(POLY_VERTINDEX1, 2), Int(POLY_VERTINDEX2, 1), Int(POLY_VERTINDEX3, 0),
                        Raw(POLY_MAP1, Cat({F32(0.5f), F32(0.25f)})), Raw(POLY_MAP2, Cat({F32(0), F32(0)})),
                        Raw(POLY_MAP3, Cat({F32(0), F32(0)})), Int(POLY_MATINDEX, 666)}))});
  EXPECT_EQ(Bytes(file.begin() + 36, file.end()), poly);
}

TEST_F(Records, MeshMaterialTextureAndBitmapComeBackEqual) {
  auto* texture =
      new TTexture("Data\\Wood.bmp", 4, 4, plat::kPixelPalette8, kTextureFromList | kTextureMipmaps);
  for (int i = 0; i < 16; ++i) texture->Pixels()[i] = std::uint8_t(i * 3);
  // Pixels are written before FitPowerOfTwo, and the palette after it.
  texture->FitPowerOfTwo(4, 4);
  for (int i = 0; i < 768; ++i) texture->Palette()[i] = std::uint8_t(i % 251);
  textures.Add(texture);

  auto* material = new TMaterial;
  material->name = "Oak";
  material->color.Set(0.25f, 0.5f, 0.75f);
  material->SetBlend(kBlendSrcAlpha, kBlendInvSrcAlpha);
  material->SetShadeAlpha(1);
  material->SetShadeColor(1);
  material->alpha = 0.625f;
  material->flags |= kMaterialTwoSided | 0x400;
  material->texture = texture;
  materials.Add(material);
  // outside is never added to materials, so the polygon that uses it has no index to be written
  // under.
  TMaterial outside;

  TMeshNode node(4, 3);
  node.name = "Bonnet";
  node.position.Set(1, 2, 3);
  node.localRotation = EulerRotationMatrix(0.1f, 0.2f, 0.3f);
  for (int v = 0; v < 4; ++v) {
    node.mesh->vertices[v].position.Set(float(v), float(v * v), -float(v));
    node.mesh->vertices[v].normal.Set(0, float(v) / 4, 1);
  }
  const int corners[3][3] = {{0, 1, 2}, {2, 1, 3}, {3, 0, 1}};
  TMaterial* used[3] = {material, NoMaterialMark(), &outside};
  for (int p = 0; p < 3; ++p) {
    TPolygon& polygon = node.mesh->polygons[p];
    for (int c = 0; c < 3; ++c) {
      polygon.corners[c] = &node.mesh->vertices[corners[p][c]];
      polygon.uv1[c].Set(float(p) / 4, float(c) / 8);
    }
    polygon.material = used[p];
  }

  const Bytes file = Written([&](TTagWriter& w) {
    WriteTexture(w, CD_TEXTURE.GetId(), *texture);
    WriteMaterial(w, CD_MATERIAL.GetId(), *material, textures);
    WriteMesh(w, CD_AUTOMESH.GetId(), node, 5, materials);
  });

  ASSERT_TRUE(At(file));
  ASSERT_EQ(reader.GetChunkId(), CD_TEXTURE.GetId());
  std::unique_ptr<TTexture> readTexture = ReadTexture(reader);
  ASSERT_NE(readTexture, nullptr);
  EXPECT_STREQ(readTexture->name.GetText(), "Data\\Wood.bmp");
  // Only the mipmap bit is dropped, and only level 0 is stored, so whatever FitPowerOfTwo added is
  // not read back.
  EXPECT_EQ(readTexture->flags, kTextureFromList) << "the mipmap flag is not stored";
  EXPECT_EQ(readTexture->PixelType(), plat::kPixelPalette8);
  EXPECT_EQ(readTexture->PixelCount(), 16) << "level 0 only";
  EXPECT_EQ(std::memcmp(readTexture->Pixels(), texture->Pixels(), 16), 0);
  EXPECT_EQ(std::memcmp(readTexture->Palette(), texture->Palette(), 768), 0);

  // Texture indices resolve against the list handed to the reader, so the material must point at
  // readTexture and not at the original.
  TPtrArray<TTexture> readTextures;
  readTextures.Add(readTexture.get());
  ASSERT_TRUE(reader.Next());
  ASSERT_EQ(reader.GetChunkId(), CD_MATERIAL.GetId());
  std::unique_ptr<TMaterial> readMaterial = ReadMaterial(reader, readTextures);
  EXPECT_STREQ(readMaterial->name.GetText(), "Oak");
  EXPECT_EQ(readMaterial->color.y, 0.5f);
  EXPECT_EQ(readMaterial->blendSrc, kBlendSrcAlpha);
  EXPECT_EQ(readMaterial->blendDst, kBlendInvSrcAlpha);
  EXPECT_EQ(readMaterial->shadeAlpha, 1);
  EXPECT_EQ(readMaterial->shadeColor, 1);
  EXPECT_EQ(readMaterial->alpha, 0.625f);
  EXPECT_EQ(readMaterial->flags, material->flags);
  EXPECT_EQ(readMaterial->texture, readTexture.get());
  EXPECT_EQ(readMaterial->texture2, nullptr);

  // readMaterial stays owned by its unique_ptr, and this local array only lends it to ReadMesh for
  // index lookup.
  TPtrArray<TMaterial> readMaterials;
  readMaterials.Add(readMaterial.get());
  ASSERT_TRUE(reader.Next());
  ASSERT_EQ(reader.GetChunkId(), CD_AUTOMESH.GetId());
  TMeshNode* readNode = ReadMesh(reader, meshes, readMaterials);
  ASSERT_NE(readNode, nullptr);
  // Slot 5 grows the array to six entries and leaves slots 0 to 4 empty.
  ASSERT_EQ(meshes.GetCount(), 6u);
  EXPECT_EQ(meshes[5], readNode);
  EXPECT_STREQ(readNode->name.GetText(), "Bonnet");
  EXPECT_EQ(readNode->position.z, 3.0f);
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_EQ(readNode->localRotation[r][c], node.localRotation[r][c]) << r << c;
  }
  const TMesh& mesh = *readNode->mesh;
  ASSERT_EQ(mesh.vertexCount, 4);
  ASSERT_EQ(mesh.polygonCount, 3);
  for (int v = 0; v < 4; ++v) {
    EXPECT_EQ(mesh.vertices[v].position.y, float(v * v));
    EXPECT_EQ(mesh.vertices[v].normal.y, float(v) / 4);
  }
  for (int p = 0; p < 3; ++p) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(mesh.polygons[p].corners[c], &mesh.vertices[corners[p][c]]);
      EXPECT_EQ(mesh.polygons[p].uv1[c].x, float(p) / 4);
      EXPECT_EQ(mesh.polygons[p].uv1[c].y, float(c) / 8);
    }
  }
  EXPECT_EQ(mesh.polygons[0].material, readMaterial.get());
  EXPECT_TRUE(IsNoMaterialMark(mesh.polygons[1].material)) << "666 keeps the mark";
  // A material outside the list was written with no index, so it reads back as null, not as the
  // mark.
  EXPECT_EQ(mesh.polygons[2].material, nullptr) << "a material outside the list is left out";
  EXPECT_FALSE(reader.Next()) << "end of the root";
  EXPECT_TRUE(infoLines.empty());
}

TEST_F(Records, BitmapsOfEveryTypeComeBackEqual) {
  // Each pixel type value is run through a full write and read; a failing case is reported with
  // its type.
  for (int type : {8, 9, 10, 14, 15, 16, 17, 24, 32}) {
    TKitImage image(3, 2, type);
    // The byte pattern depends on both the offset and the type, so a shifted or truncated copy
    // shows up in the memcmp.
    for (std::size_t i = 0; i < image.PixelBytes(); ++i) image.Pixels()[i] = std::uint8_t(i * 37 + type);
    if (image.HasPalette()) {
      for (int i = 0; i < 768; ++i) image.Palette()[i] = std::uint8_t(255 - i % 256);
    }
    const Bytes file = Written([&](TTagWriter& w) { WriteBitmap(w, DD_IMAGE.GetId(), image); });
    ASSERT_TRUE(At(file)) << type;
    std::unique_ptr<TKitImage> read = ReadBitmap(reader);
    ASSERT_EQ(read->PixelType(), type);
    ASSERT_EQ(read->Width(), 3);
    ASSERT_EQ(read->Height(), 2);
    ASSERT_EQ(read->PixelBytes(), image.PixelBytes());
    EXPECT_EQ(std::memcmp(read->Pixels(), image.Pixels(), image.PixelBytes()), 0) << type;
    EXPECT_EQ(std::memcmp(read->Palette(), image.Palette(), 768), 0) << type;
  }
  EXPECT_TRUE(infoLines.empty());
}

TEST_F(Records, AMeshTakesItsSlotAndMovesTheEarlierOccupant) {
  auto* earlier = new TMeshNode;
  // earlier occupies slot 1 before the record asks for that slot.
  meshes.SetAt(earlier, 1);
  const Bytes file = CarFile(
      {Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 2), Int(MESH_NUMVERTS, 4), Int(MESH_INDEX, 1), Vert(0, 0, 0),
                            Vert(1, 0, 0), Vert(0, 1, 0), Vert(1, 1, 0), Poly(0, 1, 2), Poly(2, 1, 3)}),
       Marker()});
  ASSERT_TRUE(At(file));
  TMeshNode* node = ReadMesh(reader, meshes, materials);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(meshes[1], node);
  // The record wins slot 1, and the earlier node moves to the first free slot, which here is 0.
  EXPECT_EQ(meshes[0], earlier) << "moved to the first free slot";
  // The second polygon's third corner is vertex 3, the fourth Vert, whose x is 1.
  EXPECT_EQ(node->mesh->polygons[1].corners[2], &node->mesh->vertices[3]);
  EXPECT_EQ(node->mesh->vertices[3].position.x, 1.0f);
  ExpectMarkerNext();
}

TEST_F(Records, PolygonMaterialIndicesResolveAgainstTheList) {
  auto* wood = new TMaterial;
  materials.Add(wood);
  const Bytes file = CarFile(
      {Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 4), Int(MESH_NUMVERTS, 3), Int(MESH_INDEX, 0),
                            Poly(0, 1, 2, 0), Poly(0, 1, 2, 666), Poly(0, 1, 2, 1), Poly(0, 1, 2, -5)}),
       Marker()});
  ASSERT_TRUE(At(file));
  TMeshNode* node = ReadMesh(reader, meshes, materials);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->mesh->polygons[0].material, wood);
  EXPECT_EQ(node->mesh->polygons[1].material, NoMaterialMark());
  // An index outside the list gives null and a log line rather than a failed read; the mesh is
  // still returned.
  EXPECT_EQ(node->mesh->polygons[2].material, nullptr);
  EXPECT_EQ(node->mesh->polygons[3].material, nullptr);
  EXPECT_TRUE(Logged("material index 1 is not in the file's list of 1"));
  EXPECT_TRUE(Logged("material index -5"));
  ExpectMarkerNext();
}

TEST_F(Records, HostileMeshRecordsAreRefused) {
  const struct {
    const char* what;
    Bytes record;
    const char* logged;
  } cases[] = {
      {"vertex index out of range",
       Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 1), Int(MESH_NUMVERTS, 3), Poly(0, 1, 3)}),
       "names vertex 3 of 3"},
      {"negative vertex index",
       Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 1), Int(MESH_NUMVERTS, 3), Poly(0, -1, 2)}),
       "names vertex -1"},
      {"polygons without vertices", Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 1), Int(MESH_NUMVERTS, 0)}),
       "names vertex 0 of 0"},
      {"huge counts", Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 0x7FFFFFFF), Int(MESH_NUMVERTS, 0x7FFFFFFF)}),
       "do not fit the record"},
      {"negative counts", Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, -1), Int(MESH_NUMVERTS, 3)}),
       "do not fit the record"},
      {"counts the record cannot hold",
       Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 0), Int(MESH_NUMVERTS, 1000)}), "do not fit the record"},
      {"no counts at all", Record(CD_AUTOMESH, {Int(MESH_INDEX, 0), Vert(1, 2, 3)}),
       "without a vertex count"},
  };
  for (const auto& c : cases) {
    // The lines are cleared for each case so that one case's message cannot satisfy the next.
    infoLines.clear();
    ASSERT_TRUE(At(CarFile({c.record, Marker()}))) << c.what;
    EXPECT_EQ(ReadMesh(reader, meshes, materials), nullptr) << c.what;
    // A refused mesh takes no slot in the array.
    EXPECT_EQ(meshes.GetCount(), 0u) << c.what;
    EXPECT_TRUE(Logged(c.logged)) << c.what;
    ExpectMarkerNext();
  }
}

TEST_F(Records, VerticesAndPolygonsOutsideTheCountsAreSkipped) {
  const Bytes file =
      CarFile({Record(CD_AUTOMESH, {Vert(9, 9, 9), Poly(0, 0, 0), Int(MESH_NUMPOLYS, 1),
                                    Int(MESH_NUMVERTS, 2), Vert(1, 0, 0), Vert(2, 0, 0), Vert(3, 0, 0),
                                    Poly(0, 1, 1), Poly(1, 1, 1), Int(MESH_NUMVERTS, 50)}),
               Marker()});
  ASSERT_TRUE(At(file));
  TMeshNode* node = ReadMesh(reader, meshes, materials);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->mesh->vertexCount, 2);
  EXPECT_EQ(node->mesh->vertices[0].position.x, 1.0f) << "the early vertex was not taken";
  EXPECT_EQ(node->mesh->vertices[1].position.x, 2.0f);
  // The kept polygon is Poly(0, 1, 1); its first corner is the first vertex taken after the
  // counts.
  EXPECT_EQ(node->mesh->polygons[0].corners[0], &node->mesh->vertices[0]);
  EXPECT_TRUE(Logged("before the vertex and polygon counts"));
  EXPECT_TRUE(Logged("vertex beyond the count of 2"));
  EXPECT_TRUE(Logged("polygon beyond the count of 1"));
  EXPECT_TRUE(Logged("a second vertex count is ignored"));
  EXPECT_EQ(meshes[0], node) << "no index: the first free slot";
  ExpectMarkerNext();
}

TEST_F(Records, AHugeMeshIndexIsSkipped) {
  // These are the largest int, a negative index and the first value past kMaxRecordMeshIndex; each
  // is logged and ignored, and the node falls back to the first free slot.
  for (std::int32_t index : {0x7FFFFFFF, -1, kMaxRecordMeshIndex + 1}) {
    infoLines.clear();
    ASSERT_TRUE(At(
        CarFile({Record(CD_AUTOMESH, {Int(MESH_NUMPOLYS, 0), Int(MESH_NUMVERTS, 1), Int(MESH_INDEX, index)}),
                 Marker()})));
    TMeshNode* node = ReadMesh(reader, meshes, materials);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(meshes[meshes.GetCount() - 1], node);
    // Each of the three passes adds at most one node, so the array never grows toward the index it
    // was asked for.
    EXPECT_LE(meshes.GetCount(), 3u);
    EXPECT_TRUE(Logged("out of range"));
    ExpectMarkerNext();
  }
}

TEST_F(Records, RecordsThatAreNotRecordsAndOversizedLeavesKeepTheReaderInStep) {
  const Bytes file = CarFile(
      {Record(CD_AUTOMESH, {Raw(MESH_NUMPOLYS, Cat({U32(0), U32(0xFFFFFFFF)})), Int(MESH_NUMVERTS, 1),
                            Raw(MESH_VERT, U32(12345)), Raw(MESH_LOC, Cat({F32(1), F32(2), F32(3), F32(4)})),
                            Raw(MESH_NAME, {'a', 'b'})}),
       Raw(CD_MATERIAL, {}), Marker()});
  ASSERT_TRUE(At(file));
  TMeshNode* node = ReadMesh(reader, meshes, materials);
  ASSERT_NE(node, nullptr);
  // Only the first three floats of the location are used, so y is 2.
  EXPECT_EQ(node->position.y, 2.0f);
  EXPECT_STREQ(node->name.GetText(), "ab");
  EXPECT_EQ(node->mesh->vertices[0].position.x, 0.0f) << "the leaf was not read as a vertex record";
  ASSERT_TRUE(reader.Next());
  std::unique_ptr<TMaterial> material = ReadMaterial(reader, textures);
  ASSERT_NE(material, nullptr);
  // An empty leaf where a material record is expected still yields a material, with the default
  // blend source of 1.
  EXPECT_EQ(material->blendSrc, 1) << "an empty record gives the defaults";
  ExpectMarkerNext();
}

TEST_F(Records, MaterialTextureIndicesOutOfRangeAreSkipped) {
  auto* texture = new TTexture("t", 1, 1, plat::kPixelBgr24, 0);
  textures.Add(texture);
  const Bytes file =
      CarFile({Record(CD_MATERIAL, {Int(MAT_TEXINDEX1, 3), Int(MAT_TEXINDEX2, 0), Int(MAT_FLAGS, 0x12),
                                    Int(MAT_BLENDSRC, 4), Int(MAT_BLENDDST, 5)}),
               Record(CD_MATERIAL, {Int(MAT_TEXINDEX1, -1), Int(MAT_ALPHA, 0)}), Marker()});
  ASSERT_TRUE(At(file));
  auto first = ReadMaterial(reader, textures);
  EXPECT_EQ(first->texture, nullptr);
  EXPECT_EQ(first->texture2, texture);
  EXPECT_EQ(first->flags, 0x12u | kMaterialNeedsBlending) << "setters after the flags recompute bit 0";
  EXPECT_TRUE(Logged("texture index 3 is not in the file's list of 1"));
  ASSERT_TRUE(reader.Next());
  auto second = ReadMaterial(reader, textures);
  EXPECT_EQ(second->texture, nullptr) << "a material without a first texture";
  EXPECT_EQ(second->alpha, 0.0f);
  ExpectMarkerNext();
}

TEST_F(Records, TextureFlagsAreWrittenWithoutTheMipmapBit) {
  TTexture texture("Paint", 2, 2, plat::kPixelBgr24, kTextureMipmaps | kTextureFromList | 0x40);
  const Bytes file = Written([&](TTagWriter& w) { WriteTexture(w, CAR_PAINTONTEX.GetId(), texture); });
  ASSERT_TRUE(At(file));
  // Children are expected in order: TEX_NAME first, then TEX_FLAGS.
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetChunkId(), TEX_NAME.GetId());
  reader.Skip();
  ASSERT_TRUE(reader.Next());
  EXPECT_EQ(reader.GetChunkId(), TEX_FLAGS.GetId());
  std::int32_t flags = 0;
  reader.ReadInt(flags);
  // The flags written keep kTextureFromList and 0x40 and drop kTextureMipmaps.
  EXPECT_EQ(flags, 0x41);
}

TEST_F(Records, ABitmapWritesItsPixelsAndAPaletteOnlyWhenItHasOne) {
  // The true-colour image is 4 by 2 at three bytes per pixel, 24 data bytes; the palette image is
  // 2 by 2 at one byte per pixel, 4 bytes.
  TKitImage rgb(4, 2, plat::kPixelBgr24), pal(2, 2, plat::kPixelPalette8);
  for (const TKitImage* image : {&rgb, &pal}) {
    const Bytes file = Written([&](TTagWriter& w) { WriteBitmap(w, DD_IMAGE.GetId(), *image); });
    ASSERT_TRUE(At(file));
    std::vector<int> ids;
    std::uint32_t dataLength = 0;
    // Next returns false at the end of the record, so ids lists every child leaf in the order it
    // was written.
    while (reader.Next()) {
      ids.push_back(reader.GetChunkId());
      if (reader.GetChunkId() == BITMAP_DATA.GetId()) dataLength = reader.GetLength();
      reader.Skip();
    }
    const bool palette = image == &pal;
    EXPECT_EQ(dataLength, palette ? 4u : 24u);
    // The palette leaf is written only for the palette image, and last; the true-colour image ends
    // with its data.
    EXPECT_EQ(ids.back(), palette ? BITMAP_PALETTE.GetId() : BITMAP_DATA.GetId());
  }
}

TEST_F(Records, HostileBitmapRecordsNeverReachOutsideTheImage) {
  const struct {
    const char* what;
    Bytes record;
    // The size and type the image must have once the case has been read.
    int width, height, type;
    const char* logged;
    // The record gave the image a size and pixel type.
    bool sized;
  } cases[] = {
      {"format first", Record(DD_IMAGE, {Int(BITMAP_FORMAT, 8), Int(BITMAP_WIDTH, 4), Int(BITMAP_HEIGHT, 4)}),
       1, 1, 24, "format before the width and height", false},
      {"size overflows",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 65536), Int(BITMAP_HEIGHT, 65536), Int(BITMAP_FORMAT, 32),
                         Raw(BITMAP_DATA, Bytes(64, 7))}),
       1, 1, 24, "out of range", false},
      {"more pixels than the record holds",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 4096), Int(BITMAP_HEIGHT, 4096), Int(BITMAP_FORMAT, 32),
                         Raw(BITMAP_DATA, Bytes(16, 7))}),
       1, 1, 24, "out of range", false},
      {"negative size",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, -4), Int(BITMAP_HEIGHT, 4), Int(BITMAP_FORMAT, 24)}), 1, 1, 24,
       "out of range", false},
      {"unknown type",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 2), Int(BITMAP_HEIGHT, 2), Int(BITMAP_FORMAT, 12)}), 1, 1, 24,
       "unknown pixel type 12", false},
      {"too much data",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 2), Int(BITMAP_HEIGHT, 1), Int(BITMAP_FORMAT, 9),
                         Raw(BITMAP_DATA, {1, 2, 3, 4, 5})}),
       2, 1, 9, "larger than the image", true},
      {"palette of a true-colour image",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 1), Int(BITMAP_HEIGHT, 1), Int(BITMAP_FORMAT, 24),
                         Raw(BITMAP_PALETTE, Bytes(768, 1))}),
       1, 1, 24, "palette for an image without one", true},
      {"oversized palette",
       Record(DD_IMAGE, {Int(BITMAP_WIDTH, 1), Int(BITMAP_HEIGHT, 1), Int(BITMAP_FORMAT, 8),
                         Raw(BITMAP_PALETTE, Bytes(800, 9))}),
       1, 1, 8, "palette larger than 768", true},
  };
  for (const auto& c : cases) {
    infoLines.clear();
    ASSERT_TRUE(At(CarFile({c.record, Marker()}))) << c.what;
    // A fresh image for each case, so a resize from one case cannot carry into the next.
    auto image = std::make_unique<TKitImage>(1, 1, plat::kPixelBgr24);
    // ReadBitmapInto returns whether the record gave the image a size and pixel type, not whether
    // every leaf was accepted.
    EXPECT_EQ(ReadBitmapInto(reader, *image), c.sized) << c.what;
    EXPECT_EQ(image->Width(), c.width) << c.what;
    EXPECT_EQ(image->Height(), c.height) << c.what;
    EXPECT_EQ(image->PixelType(), c.type) << c.what;
    EXPECT_TRUE(Logged(c.logged)) << c.what;
    ExpectMarkerNext();
  }
}

TEST_F(Records, ShortDataFillsWhatItCoversAndAPaletteIsRead) {
  const Bytes file =
      CarFile({Record(DD_IMAGE, {Int(BITMAP_WIDTH, 2), Int(BITMAP_HEIGHT, 2), Int(BITMAP_FORMAT, 8),
                                 Raw(BITMAP_DATA, {5, 6, 7}), Raw(BITMAP_PALETTE, {10, 20, 30})}),
               Marker()});
  ASSERT_TRUE(At(file));
  TKitImage image;
  EXPECT_TRUE(ReadBitmapInto(reader, image));
  ASSERT_EQ(image.PixelType(), plat::kPixelPalette8);
  EXPECT_EQ(image.Row(0)[1], 6);
  EXPECT_EQ(image.Row(1)[0], 7);
  EXPECT_EQ(image.Row(1)[1], 0);
  // Palette byte 2 is the third byte of the short palette leaf.
  EXPECT_EQ(image.Palette()[2], 30);
  ExpectMarkerNext();
}

TEST_F(Records, ATextureRecordWithoutAPictureIsRefused) {
  const Bytes cases[] = {
      Record(CD_TEXTURE, {Int(TEX_FLAGS, 1), Chunk(std::uint32_t(TEX_NAME.GetId()) | TagTypeString, {'x'})}),
      Record(CD_TEXTURE, {Raw(TEX_BITMAP, {}), Int(TEX_FLAGS, 0)}), Raw(CD_TEXTURE, {})};
  for (const Bytes& record : cases) {
    infoLines.clear();
    ASSERT_TRUE(At(CarFile({record, Marker()})));
    EXPECT_EQ(ReadTexture(reader), nullptr);
    EXPECT_TRUE(Logged("without a picture refused"));
    ExpectMarkerNext();
  }
}

TEST_F(Records, AMultiMaterialComesBackWithItsSwitchListEnded) {
  auto* a = new TMaterial;
  auto* b = new TMaterial;
  materials.Add(a);
  materials.Add(b);
  TMaterial stray;
  TMultiMaterial multi;
  multi.materials.Add(b);
  // The entries are b, the mark, a material outside the list and a, so every way an entry can be
  // written is covered.
  multi.materials.Add(NoMaterialMark());
  multi.materials.Add(&stray);
  multi.materials.Add(a);
  // Entries after kSwitchListEnd are not written; 55 must not come back.
  multi.switchList = {3, 7, 9, -1, TMultiMaterial::kSwitchListEnd, 55};
  const Bytes file =
      Written([&](TTagWriter& w) { WriteMultiMaterial(w, PD_MULTIMAT.GetId(), multi, materials); });
  ASSERT_TRUE(At(file));
  auto read = ReadMultiMaterial(reader, materials);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->materials.GetCount(), 4u);
  EXPECT_EQ(read->materials[0], b);
  EXPECT_EQ(read->materials[1], NoMaterialMark());
  // stray is not in materials, so it is written as 666 and reads back as the mark rather than as
  // null.
  EXPECT_EQ(read->materials[2], NoMaterialMark()) << "a material not in the list is written as 666";
  EXPECT_EQ(read->materials[3], a);
  EXPECT_EQ(read->switchList, (std::vector<int>{3, 7, 9, -1, TMultiMaterial::kSwitchListEnd}));
}

TEST_F(Records, HostileMultiMaterialIndicesAreSkipped) {
  auto* a = new TMaterial;
  materials.Add(a);
  const Bytes file = CarFile({Record(PD_MULTIMAT, {Int(MMAT_MATERIALINDEX, 4), Int(MMAT_MATERIALINDEX, 0),
                                                   Raw(MMAT_SWITCHPOLYLIST, {1, 0, 0, 0, 2, 0, 0, 0, 9})}),
                              Record(PD_MULTIMAT, {Int(MMAT_MATERIALINDEX, 0)}), Marker()});
  ASSERT_TRUE(At(file));
  auto first = ReadMultiMaterial(reader, materials);
  ASSERT_EQ(first->materials.GetCount(), 1u);
  EXPECT_EQ(first->materials[0], a);
  EXPECT_EQ(first->switchList, (std::vector<int>{1, 2, TMultiMaterial::kSwitchListEnd}));
  EXPECT_TRUE(Logged("material index 4"));
  ASSERT_TRUE(reader.Next());
  auto second = ReadMultiMaterial(reader, materials);
  // A record with no switch list still gets a list holding just the end marker.
  EXPECT_EQ(second->switchList, (std::vector<int>{TMultiMaterial::kSwitchListEnd}))
      << "no list: only the end";
  ExpectMarkerNext();
}

TEST_F(Records, AVertexRecordFillsPositionAndNormal) {
  const Bytes file = CarFile(
      {Record(MESH_VERT, {Vec3(VERT_NORMAL, 0, 1, 0), Vec3(VERT_LOC, 4, 5, 6), Raw(VERT_LOC, {1, 2})}),
       Marker()});
  ASSERT_TRUE(At(file));
  TMeshVertex vertex;
  ReadVertex(reader, vertex);
  EXPECT_EQ(vertex.position.z, 6.0f) << "a short vector leaves the value";
  EXPECT_EQ(vertex.normal.y, 1.0f);
  ExpectMarkerNext();
}

}  // namespace
