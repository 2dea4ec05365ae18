/*
 * Reads and writes the engine's tagged-file records: vectors, vertices, polygons, meshes,
 * materials, textures and their bitmaps, multi-materials, and job phases and stats. Each reader
 * walks one chunk's children with Next, dispatches on the chunk id and Skips everything else, so
 * it stays in step. Counts and indices from the file are checked against the record length, fixed
 * limits and the lists passed in, and refusals go to the info log. References between records are
 * list indices: writers find them by identity with IndexOf, readers check them with InList. The
 * mark material travels as kNoMaterialIndex.
 */
#include "engine/records.h"

#include <algorithm>
#include <cstring>

#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"
#include "base/tstring.h"
#include "engine/jobrecords.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/paintmark.h"
#include "engine/texture.h"
#include "platform/kit/kitimage.h"

namespace {

// One line of the info log, built from the pieces given to it; nothing when
// the log does not exist.
class TInfoLine {
 public:
  // Begins a log line here and ends it in the destructor, so a temporary used as one full
  // expression writes exactly one line; every step checks InfoLog, so without a log all of it does
  // nothing.
  explicit TInfoLine(const char* text) {
    if (InfoLog) InfoLog->Begin("engine\\records", __LINE__).Append(text);
  }
  // Copying is refused because a copy's destructor would end the same line a second time.
  TInfoLine(const TInfoLine&) = delete;
  TInfoLine& operator=(const TInfoLine&) = delete;
  ~TInfoLine() {
    if (InfoLog) InfoLog->End();
  }
  template <class T>
  TInfoLine& operator()(T value) {
    if (InfoLog) InfoLog->Append(value);
    return *this;
  }
};

// This is the key's id with the raw type bit, as every chunk this file begins is opened.
std::uint32_t RawTag(const TTagKey& key) { return static_cast<std::uint32_t>(key.GetId()) | TagTypeRaw; }

// Leaf reads take their value and drop whatever else the payload holds, so
// that an oversized chunk cannot put the reader out of step.
bool ReadIntLeaf(TTagReader& reader, std::int32_t& out) {
  const bool ok = reader.ReadInt(out);
  reader.Skip();
  return ok;
}

bool ReadFloatLeaf(TTagReader& reader, float& out) {
  const bool ok = reader.ReadFloat(out);
  reader.Skip();
  return ok;
}

// A record reader may only walk a chunk that holds children: on any other
// chunk Next would run on into the chunks after it.
bool EnterRecord(TTagReader& reader) {
  if (reader.HasChildren()) return true;
  reader.Skip();
  return false;
}

// Is the index a slot of the list? Logs the refusal when it is not.
template <class T>
bool InList(const TPtrArray<T>& list, std::int32_t index, const char* what) {
  // The negative test runs first, so the unsigned comparison only ever sees a non-negative index.
  if (index >= 0 && static_cast<std::uint32_t>(index) < list.GetCount()) return true;
  TInfoLine{what}(" index ")(static_cast<int>(index))(" is not in the file's list of ")(list.GetCount())(
      ", skipped");
  return false;
}

// Linear search by identity from index 0; -1 when absent (always for null).
template <class T>
int IndexOf(const TPtrArray<T>& list, const T* item) {
  if (!item) return -1;
  for (unsigned int i = 0; i < list.GetCount(); ++i) {
    if (list[i] == item) return static_cast<int>(i);
  }
  return -1;
}

int Id(const TTagKey& key) { return key.GetId(); }

}  // namespace

// Both floats are read before out is touched, so a short chunk leaves out unchanged; Skip then
// drops any extra payload.
bool ReadVector2(TTagReader& reader, TVector2& out) {
  float x = 0.0f, y = 0.0f;
  const bool ok = reader.ReadFloat(x) && reader.ReadFloat(y);
  reader.Skip();
  if (ok) out.Set(x, y);
  return ok;
}

bool ReadVector3(TTagReader& reader, TVector3& out) {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  const bool ok = reader.ReadFloat(x) && reader.ReadFloat(y) && reader.ReadFloat(z);
  reader.Skip();
  if (ok) out.Set(x, y, z);
  return ok;
}

// Only position and normal are read. A missing key keeps the field's existing value, and a record
// without children leaves the vertex untouched.
void ReadVertex(TTagReader& reader, TMeshVertex& vertex) {
  if (!EnterRecord(reader)) return;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(VERT_LOC)) {
      ReadVector3(reader, vertex.position);
    } else if (id == Id(VERT_NORMAL)) {
      ReadVector3(reader, vertex.normal);
    } else {
      reader.Skip();
    }
  }
}

// Vertex indices go to cornerIndices, not the polygon, because ReadMesh checks them against the
// vertex count once the whole record is read. Only three corners have keys.
void ReadPolygon(TTagReader& reader, TPolygon& polygon, int (&cornerIndices)[3],
                 const TPtrArray<TMaterial>& materials) {
  if (!EnterRecord(reader)) return;
  const int vertexKeys[3] = {Id(POLY_VERTINDEX1), Id(POLY_VERTINDEX2), Id(POLY_VERTINDEX3)};
  const int mapKeys[3] = {Id(POLY_MAP1), Id(POLY_MAP2), Id(POLY_MAP3)};
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    // Each id is looked up in both key tables, and its place in the table is the corner number;
    // e.g. POLY_VERTINDEX2 gives corner 1.
    const int* vertexKey = std::find(vertexKeys, vertexKeys + 3, id);
    const int* mapKey = std::find(mapKeys, mapKeys + 3, id);
    if (vertexKey != vertexKeys + 3) {
      std::int32_t index = 0;
      if (ReadIntLeaf(reader, index)) cornerIndices[vertexKey - vertexKeys] = index;
    } else if (mapKey != mapKeys + 3) {
      const int corner = static_cast<int>(mapKey - mapKeys);
      TVector2 uv;
      // A texture coordinate for a corner past the polygon's corner count is read and dropped.
      if (ReadVector2(reader, uv) && corner < polygon.cornerCount) polygon.uv1[corner] = uv;
    } else if (id == Id(POLY_MATINDEX)) {
      std::int32_t index = 0;
      if (!ReadIntLeaf(reader, index)) continue;
      // The mark index is tested before the list bound, so it means the mark whatever the length
      // of the file's material list.
      if (index == kNoMaterialIndex) {
        polygon.material = NoMaterialMark();
      } else if (InList(materials, index, "Polygon record: material")) {
        polygon.material = materials[static_cast<unsigned int>(index)];
      }
    } else {
      reader.Skip();
    }
  }
}

// Reads one mesh record into a new node and stores it in meshes, at its MESH_INDEX slot when
// valid, else at the end. The node is made when the vertex count arrives, sized with the polygon
// count read so far. Name, location, rotation, vertex and polygon keys before that are skipped
// with a log line. Returns null and stores nothing when the record is refused.
TMeshNode* ReadMesh(TTagReader& reader, TPtrArray<TMeshNode>& meshes, const TPtrArray<TMaterial>& materials) {
  if (!EnterRecord(reader)) return nullptr;
  // Every vertex and polygon record takes at least a chunk header of 8
  // bytes, so no honest count exceeds what the record has room for.
  const std::uint64_t room = reader.GetLength() / 8;
  std::int32_t polygonCount = 0;
  std::unique_ptr<TMeshNode> node;
  std::unique_ptr<int[][3]> corners;
  int nextVertex = 0, nextPolygon = 0;
  bool refused = false, hasIndex = false;
  int index = 0;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    // Once refused, the remaining chunks are still consumed so the reader stays in step, but
    // nothing more is logged.
    if (refused) {
      reader.Skip();
    } else if (id == Id(MESH_NUMPOLYS)) {
      // A failed read leaves polygonCount 0. A polygon count after the node exists changes only
      // this local, not the node.
      ReadIntLeaf(reader, polygonCount);
    } else if (id == Id(MESH_NUMVERTS)) {
      std::int32_t vertexCount = 0;
      if (!ReadIntLeaf(reader, vertexCount)) continue;
      if (node) {
        TInfoLine("Mesh record: a second vertex count is ignored");
      } else if (vertexCount < 0 || polygonCount < 0 || vertexCount > kMaxRecordMeshElements ||
                 polygonCount > kMaxRecordMeshElements ||
                 static_cast<std::uint64_t>(vertexCount) + static_cast<std::uint64_t>(polygonCount) > room) {
        TInfoLine("Mesh record refused: ")(static_cast<int>(vertexCount))(" vertices and ")(
            static_cast<int>(polygonCount))(" polygons do not fit the record");
        refused = true;
      } else {
        node = std::make_unique<TMeshNode>(vertexCount, polygonCount);
        // Value-initialised, so corners of polygons never read stay 0.
        corners.reset(new int[static_cast<std::size_t>(polygonCount)][3]());
      }
    } else if (id == Id(MESH_INDEX)) {
      std::int32_t value = 0;
      if (!ReadIntLeaf(reader, value)) continue;
      // A dropped index leaves hasIndex false, so the node is appended instead.
      if (value < 0 || value > kMaxRecordMeshIndex) {
        TInfoLine("Mesh record: mesh index ")(static_cast<int>(value))(" out of range, skipped");
      } else {
        hasIndex = true;
        index = value;
      }
    } else if (id == Id(MESH_NAME) || id == Id(MESH_LOC) || id == Id(MESH_MATRIXX) ||
               id == Id(MESH_MATRIXY) || id == Id(MESH_MATRIXZ) || id == Id(MESH_VERT) ||
               id == Id(MESH_POLY)) {
      if (!node) {
        TInfoLine("Mesh record: key ")(id)(" before the vertex and polygon counts, skipped");
        reader.Skip();
      } else if (id == Id(MESH_NAME)) {
        TString name;
        reader.ReadString(name);
        reader.Skip();
        node->name = name.GetText();
      } else if (id == Id(MESH_LOC)) {
        ReadVector3(reader, node->position);
      } else if (id == Id(MESH_MATRIXX) || id == Id(MESH_MATRIXY) || id == Id(MESH_MATRIXZ)) {
        // The X, Y and Z keys set rows 0, 1 and 2 of the local rotation.
        const int row = id == Id(MESH_MATRIXX) ? 0 : id == Id(MESH_MATRIXY) ? 1 : 2;
        TVector3 axis;
        if (ReadVector3(reader, axis)) node->localRotation[row] = axis;
      } else if (id == Id(MESH_VERT)) {
        // Vertices fill slots in arrival order, and any past the declared count are skipped.
        if (nextVertex >= node->mesh->vertexCount) {
          TInfoLine("Mesh record: vertex beyond the count of ")(node->mesh->vertexCount)(", skipped");
          reader.Skip();
        } else {
          ReadVertex(reader, node->mesh->vertices[nextVertex++]);
        }
      } else if (nextPolygon >= node->mesh->polygonCount) {
        TInfoLine("Mesh record: polygon beyond the count of ")(node->mesh->polygonCount)(", skipped");
        reader.Skip();
      } else {
        ReadPolygon(reader, node->mesh->polygons[nextPolygon], corners[nextPolygon], materials);
        ++nextPolygon;
      }
    } else {
      reader.Skip();
    }
  }
  if (!node) {
    if (!refused) TInfoLine("Mesh record without a vertex count refused");
    return nullptr;
  }
  TMesh& mesh = *node->mesh;
  // Every corner is checked before any pointer is set, so a refused node is freed by its
  // unique_ptr without holding a bad pointer; e.g. with 4 vertices, index 4 or -1 refuses the
  // mesh.
  for (int p = 0; p < mesh.polygonCount; ++p) {
    for (int c = 0; c < 3; ++c) {
      const int vertex = corners[p][c];
      if (vertex < 0 || vertex >= mesh.vertexCount) {
        TInfoLine("Mesh record refused: polygon ")(p)(" names vertex ")(vertex)(" of ")(mesh.vertexCount);
        return nullptr;
      }
    }
  }
  for (int p = 0; p < mesh.polygonCount; ++p) {
    for (int c = 0; c < 3; ++c) {
      mesh.polygons[p].corners[c] = &mesh.vertices[corners[p][c]];
    }
  }
  // Released from the unique_ptr only after all checks pass, then stored in meshes.
  TMeshNode* result = node.release();
  if (hasIndex) {
    meshes.SetAt(result, static_cast<unsigned int>(index));
  } else {
    meshes.Add(result);
  }
  return result;
}

// Always returns a material, default-valued when the record has no children; fields whose keys
// never appear keep their defaults.
std::unique_ptr<TMaterial> ReadMaterial(TTagReader& reader, const TPtrArray<TTexture>& textures) {
  auto material = std::make_unique<TMaterial>();
  if (!EnterRecord(reader)) return material;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    std::int32_t value = 0;
    if (id == Id(MAT_NAME)) {
      TString name;
      reader.ReadString(name);
      reader.Skip();
      material->name = name.GetText();
    } else if (id == Id(MAT_COLOR)) {
      ReadVector3(reader, material->color);
    } else if (id == Id(MAT_ALPHA)) {
      ReadFloatLeaf(reader, material->alpha);
    } else if (id == Id(MAT_BLENDSRC)) {
      if (ReadIntLeaf(reader, value)) material->SetBlendSrc(value);
    } else if (id == Id(MAT_BLENDDST)) {
      if (ReadIntLeaf(reader, value)) material->SetBlendDst(value);
    } else if (id == Id(MAT_SHADEALPHA)) {
      if (ReadIntLeaf(reader, value)) material->SetShadeAlpha(value);
    } else if (id == Id(MAT_SHADECOLOR)) {
      if (ReadIntLeaf(reader, value)) material->SetShadeColor(value);
    } else if (id == Id(MAT_FLAGS)) {
      if (ReadIntLeaf(reader, value)) material->flags = static_cast<std::uint32_t>(value);
    } else if (id == Id(MAT_TEXINDEX1) || id == Id(MAT_TEXINDEX2)) {
      if (!ReadIntLeaf(reader, value) || !InList(textures, value, "Material record: texture")) continue;
      TTexture* texture = textures[static_cast<unsigned int>(value)];
      (id == Id(MAT_TEXINDEX1) ? material->texture : material->texture2) = texture;
    } else {
      reader.Skip();
    }
  }
  return material;
}

std::unique_ptr<TKitImage> ReadBitmap(TTagReader& reader) {
  auto image = std::make_unique<TKitImage>(1, 1, plat::kPixelBgr24);
  ReadBitmapInto(reader, *image);
  return image;
}

// True only when the image was created from a valid format. Width and height must come before the
// format, and the format before the pixels. Pixel data is copied into whatever size the image has
// when it arrives, and is skipped when the image has no pixels.
bool ReadBitmapInto(TTagReader& reader, TKitImage& image) {
  if (!EnterRecord(reader)) return false;
  bool sized = false;
  // An honest record carries all its pixels, so a size whose pixels would
  // not fit in the record is damaged: it must not make the image allocate
  // more than the file holds.
  const std::uint64_t recordLength = reader.GetLength();
  std::int32_t width = 0, height = 0;
  bool haveWidth = false, haveHeight = false;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(BITMAP_WIDTH)) {
      haveWidth = ReadIntLeaf(reader, width);
    } else if (id == Id(BITMAP_HEIGHT)) {
      haveHeight = ReadIntLeaf(reader, height);
    } else if (id == Id(BITMAP_FORMAT)) {
      std::int32_t type = 0;
      if (!ReadIntLeaf(reader, type)) continue;
      if (!haveWidth || !haveHeight) {
        TInfoLine("Bitmap record: format before the width and height, skipped");
      } else if (!plat::IsKitPixelType(type)) {
        TInfoLine("Bitmap record: unknown pixel type ")(static_cast<int>(type))(", skipped");
      } else if (width < 1 || height < 1 || width > plat::kKitMaxSide || height > plat::kKitMaxSide ||
                 std::int64_t{width} * height > plat::kKitMaxPixels ||
                 std::uint64_t(width) * std::uint64_t(height) * std::uint64_t(plat::KitBytesPerPixel(type)) >
                     recordLength) {
        TInfoLine("Bitmap record: size ")(static_cast<int>(width))(" x ")(static_cast<int>(height))(
            " out of range, skipped");
      } else if (image.Create(width, height, type)) {
        // The image is made afresh rather than scaled and converted: the
        // pixels that follow replace whatever it held.
        sized = true;
      } else {
        TInfoLine("Bitmap record: no room for ")(static_cast<int>(width))(" x ")(static_cast<int>(height))(
            " pixels, skipped");
      }
    } else if (id == Id(BITMAP_DATA)) {
      if (!image.Pixels()) {
        TInfoLine("Bitmap record: pixels for an empty image, skipped");
        reader.Skip();
        continue;
      }
      // This is the payload size per row; e.g. width 10 at 3 bytes per pixel is 30 bytes.
      const std::uint32_t rowBytes = static_cast<std::uint32_t>(image.Width() * image.BytesPerPixel());
      const std::uint64_t pixelBytes = std::uint64_t{rowBytes} * static_cast<std::uint32_t>(image.Height());
      std::uint32_t left = reader.GetLength();
      if (left > pixelBytes) TInfoLine("Bitmap record: pixel data larger than the image, the rest skipped");
      // Stops after the last row or when the data runs out; a short last piece fills only the
      // start of its row, and later rows keep their contents. Skip drops any data beyond the
      // image.
      for (int y = 0; y < image.Height() && left > 0; ++y) {
        const std::uint32_t n = std::min(left, rowBytes);
        if (!reader.Read(image.Row(y), n)) break;
        left -= n;
      }
      reader.Skip();
    } else if (id == Id(BITMAP_PALETTE)) {
      if (!image.HasPalette()) {
        TInfoLine("Bitmap record: palette for an image without one, skipped");
      } else {
        // At most 768 bytes are copied, and a shorter chunk fills only the start of the palette.
        const std::uint32_t n = std::min<std::uint32_t>(reader.GetLength(), 768);
        if (reader.GetLength() > 768)
          TInfoLine("Bitmap record: palette larger than 768 bytes, the rest skipped");
        reader.Read(image.Palette(), n);
      }
      reader.Skip();
    } else {
      reader.Skip();
    }
  }
  return sized;
}

// A childless record, or one whose bitmap is missing or not OK, gives null. Otherwise the name and
// flags go to the texture with the image's own pixel type.
std::unique_ptr<TTexture> ReadTexture(TTagReader& reader) {
  if (!EnterRecord(reader)) {
    TInfoLine("Texture record without a picture refused");
    return nullptr;
  }
  std::int32_t flags = 0;
  TString name;
  std::unique_ptr<TKitImage> image;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(TEX_FLAGS)) {
      ReadIntLeaf(reader, flags);
    } else if (id == Id(TEX_NAME)) {
      reader.ReadString(name);
      reader.Skip();
    } else if (id == Id(TEX_BITMAP) && reader.HasChildren()) {
      image = ReadBitmap(reader);
    } else {
      reader.Skip();
    }
  }
  if (!image || !image->IsOk()) {
    TInfoLine("Texture record without a picture refused: ")(name);
    return nullptr;
  }
  return std::make_unique<TTexture>(*image, name.GetText(), image->PixelType(),
                                    static_cast<std::uint32_t>(flags));
}

std::unique_ptr<TMultiMaterial> ReadMultiMaterial(TTagReader& reader, const TPtrArray<TMaterial>& materials) {
  auto multi = std::make_unique<TMultiMaterial>();
  if (!EnterRecord(reader)) return multi;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(MMAT_MATERIALINDEX)) {
      std::int32_t index = 0;
      if (!ReadIntLeaf(reader, index)) continue;
      // Appended at the end even when the slot is empty, so that material i
      // stays the one switch list entry i belongs to.
      const unsigned int end = multi->materials.GetCount();
      if (index == kNoMaterialIndex) {
        multi->materials.SetAt(NoMaterialMark(), end);
      } else if (InList(materials, index, "Multi-material record: material")) {
        multi->materials.SetAt(materials[static_cast<unsigned int>(index)], end);
      }
    } else if (id == Id(MMAT_SWITCHPOLYLIST)) {
      // The count comes from the payload at 4 bytes per int, e.g. 40 bytes give 10 entries.
      // Reading stops early if an int fails, and the end marker is always appended, hence the room
      // for count + 1.
      const std::uint32_t count = reader.GetLength() / 4;
      std::vector<int> list;
      list.reserve(std::size_t{count} + 1);
      std::int32_t value = 0;
      for (std::uint32_t i = 0; i < count && reader.ReadInt(value); ++i) list.push_back(value);
      reader.Skip();
      list.push_back(TMultiMaterial::kSwitchListEnd);
      multi->switchList = std::move(list);
    } else {
      reader.Skip();
    }
  }
  return multi;
}

// The floats are appended in order with no keys, the layout ReadVector2 and ReadVector3 read back.
void WriteVector2(TTagWriter& writer, int id, const TVector2& v) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.AppendFloat(v.x);
  writer.AppendFloat(v.y);
  writer.EndChunk();
}

void WriteVector3(TTagWriter& writer, int id, const TVector3& v) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.AppendFloat(v.x);
  writer.AppendFloat(v.y);
  writer.AppendFloat(v.z);
  writer.EndChunk();
}

void WriteVertex(TTagWriter& writer, int id, const TMeshVertex& vertex) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  WriteVector3(writer, Id(VERT_LOC), vertex.position);
  WriteVector3(writer, Id(VERT_NORMAL), vertex.normal);
  writer.EndChunk();
}

void WritePolygon(TTagWriter& writer, int id, const TPolygon& polygon, const TMeshNode& node,
                  const TPtrArray<TMaterial>& materials) {
  // Writes at most three corners, the number the reader has keys for. Any repaintable material,
  // not only the mark, is written as kNoMaterialIndex and so reads back as the mark. A material
  // missing from materials is left out, and the reader keeps the polygon's default.
  const int vertexKeys[3] = {Id(POLY_VERTINDEX1), Id(POLY_VERTINDEX2), Id(POLY_VERTINDEX3)};
  const int mapKeys[3] = {Id(POLY_MAP1), Id(POLY_MAP2), Id(POLY_MAP3)};
  const int corners = std::min(polygon.cornerCount, 3);
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  for (int c = 0; c < corners; ++c) {
    // A corner outside the node's vertices cannot be named; vertex 0 keeps
    // the record readable.
    writer.WriteInt(vertexKeys[c], std::max(node.mesh->VertexIndex(polygon.corners[c]), 0));
  }
  for (int c = 0; c < corners; ++c) WriteVector2(writer, mapKeys[c], polygon.uv1[c]);
  if (IsRepaintableMaterial(polygon.material)) {
    writer.WriteInt(Id(POLY_MATINDEX), kNoMaterialIndex);
  } else if (const int index = IndexOf(materials, polygon.material); index >= 0) {
    writer.WriteInt(Id(POLY_MATINDEX), index);
  }
  writer.EndChunk();
}

// Polygon count comes first, then vertex count: ReadMesh sizes the node when the vertex count
// arrives, using the polygon count read before it, and refuses other keys until then.
void WriteMesh(TTagWriter& writer, int id, const TMeshNode& node, int index,
               const TPtrArray<TMaterial>& materials) {
  const TMesh& mesh = *node.mesh;
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteInt(Id(MESH_NUMPOLYS), mesh.polygonCount);
  writer.WriteInt(Id(MESH_NUMVERTS), mesh.vertexCount);
  writer.WriteString(Id(MESH_NAME), TString(node.name.GetText()));
  writer.WriteInt(Id(MESH_INDEX), index);
  WriteVector3(writer, Id(MESH_LOC), node.position);
  WriteVector3(writer, Id(MESH_MATRIXX), node.localRotation[0]);
  WriteVector3(writer, Id(MESH_MATRIXY), node.localRotation[1]);
  WriteVector3(writer, Id(MESH_MATRIXZ), node.localRotation[2]);
  for (int v = 0; v < mesh.vertexCount; ++v) WriteVertex(writer, Id(MESH_VERT), mesh.vertices[v]);
  for (int p = 0; p < mesh.polygonCount; ++p)
    WritePolygon(writer, Id(MESH_POLY), mesh.polygons[p], node, materials);
  writer.EndChunk();
}

void WriteMaterial(TTagWriter& writer, int id, const TMaterial& material,
                   const TPtrArray<TTexture>& textures) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteString(Id(MAT_NAME), TString(material.name.GetText()));
  WriteVector3(writer, Id(MAT_COLOR), material.color);
  writer.WriteInt(Id(MAT_SHADEALPHA), material.shadeAlpha);
  writer.WriteInt(Id(MAT_SHADECOLOR), material.shadeColor);
  writer.WriteInt(Id(MAT_BLENDSRC), material.blendSrc);
  writer.WriteInt(Id(MAT_BLENDDST), material.blendDst);
  writer.WriteFloat(Id(MAT_ALPHA), material.alpha);
  writer.WriteInt(Id(MAT_FLAGS), static_cast<std::int32_t>(material.flags));
  // Textures missing from textures are left out, and the reader then keeps that slot's default.
  if (const int index = IndexOf(textures, material.texture); index >= 0)
    writer.WriteInt(Id(MAT_TEXINDEX1), index);
  if (const int index = IndexOf(textures, material.texture2); index >= 0)
    writer.WriteInt(Id(MAT_TEXINDEX2), index);
  writer.EndChunk();
}

void WriteBitmap(TTagWriter& writer, int id, const TKitImage& image) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteInt(Id(BITMAP_WIDTH), image.Width());
  writer.WriteInt(Id(BITMAP_HEIGHT), image.Height());
  writer.WriteInt(Id(BITMAP_FORMAT), image.PixelType());
  // The pixels are a nested raw chunk of tightly packed rows, so its length is width times bytes
  // per pixel times height, the size ReadBitmapInto checks against.
  writer.BeginChunk(RawTag(BITMAP_DATA));
  if (image.Pixels()) {
    const std::size_t rowBytes =
        static_cast<std::size_t>(image.Width()) * static_cast<std::size_t>(image.BytesPerPixel());
    for (int y = 0; y < image.Height(); ++y) writer.Append(image.Row(y), rowBytes);
  }
  writer.EndChunk();
  // The palette is always written as 768 bytes, the most the reader copies.
  if (image.HasPalette()) writer.WriteRaw(Id(BITMAP_PALETTE), image.Palette(), 768);
  writer.EndChunk();
}

void WriteTexture(TTagWriter& writer, int id, const TTexture& texture) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteString(Id(TEX_NAME), TString(texture.name.GetText()));
  writer.WriteInt(Id(TEX_FLAGS), static_cast<std::int32_t>(texture.flags & ~std::uint32_t{kTextureMipmaps}));
  // The texture is written through its image, as ReadTexture builds a texture from an image.
  WriteBitmap(writer, Id(TEX_BITMAP), texture);
  writer.EndChunk();
}

void WriteMultiMaterial(TTagWriter& writer, int id, const TMultiMaterial& multiMaterial,
                        const TPtrArray<TMaterial>& materials) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  // Materials missing from materials are written as kNoMaterialIndex, so every entry keeps its
  // place for the switch list and reads back as the mark.
  for (TMaterial* material : multiMaterial.materials) {
    const int index = IndexOf(materials, material);
    writer.WriteInt(Id(MMAT_MATERIALINDEX), index >= 0 ? index : kNoMaterialIndex);
  }
  writer.BeginChunk(RawTag(MMAT_SWITCHPOLYLIST));
  for (int entry : multiMaterial.switchList) {
    // Writing stops at the first entry below -1; ReadMultiMaterial appends kSwitchListEnd itself
    // after reading.
    if (entry < -1) break;
    writer.AppendInt(entry);
  }
  writer.EndChunk();
  writer.EndChunk();
}

// Keys missing from the record leave the phase's fields as they were; ReadJobStat does the same
// for a stat.
void ReadJobPhase(TTagReader& reader, TJobPhase& phase) {
  if (!EnterRecord(reader)) return;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(JP_TYPE)) {
      ReadIntLeaf(reader, phase.type);
    } else if (id == Id(JP_TEXT)) {
      reader.ReadString(phase.text);
      reader.Skip();
    } else if (id == Id(JP_IMAGEINDEX)) {
      ReadIntLeaf(reader, phase.imageIndex);
    } else {
      reader.Skip();
    }
  }
}

void ReadJobStat(TTagReader& reader, TJobStat& stat) {
  if (!EnterRecord(reader)) return;
  while (reader.Next()) {
    const int id = reader.GetChunkId();
    if (id == Id(JS_TYPE)) {
      ReadIntLeaf(reader, stat.type);
    } else if (id == Id(JS_SUBJECT)) {
      ReadIntLeaf(reader, stat.subject);
    } else if (id == Id(JS_CONDITION)) {
      ReadIntLeaf(reader, stat.condition);
    } else {
      reader.Skip();
    }
  }
}

void WriteJobPhase(TTagWriter& writer, int id, const TJobPhase& phase, const TPtrArray<TKitImage>& images) {
  // An image missing from images is written as images.GetCount(), one past the last valid index.
  const int index = IndexOf(images, phase.image);
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteInt(Id(JP_TYPE), phase.type);
  writer.WriteString(Id(JP_TEXT), phase.text);
  writer.WriteInt(Id(JP_IMAGEINDEX), index >= 0 ? index : static_cast<int>(images.GetCount()));
  writer.EndChunk();
}

void WriteJobStat(TTagWriter& writer, int id, const TJobStat& stat) {
  writer.BeginChunk(static_cast<std::uint32_t>(id) | TagTypeRaw);
  writer.WriteInt(Id(JS_TYPE), stat.type);
  writer.WriteInt(Id(JS_SUBJECT), stat.subject);
  writer.WriteInt(Id(JS_CONDITION), stat.condition);
  writer.EndChunk();
}
