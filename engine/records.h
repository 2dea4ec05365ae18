#pragma once
// The engine's records inside the tagged data files: vectors, vertices,
// polygons, meshes, materials, bitmaps, textures and multi-materials.
//
// Every reader is called right after TTagReader::Next gave the record's
// chunk. It walks the record's children, takes the keys it knows, skips the
// others, and returns when the record ends; keys that are missing leave the
// defaults. Every writer writes one record under the chunk id its enclosing
// record chooses. Indices written into a record (of textures, materials)
// refer to the file's own lists.
//
// Files come from outside, so the readers trust nothing in them: counts and
// indices out of range, records in the wrong order, bitmaps whose size does
// not add up and textures without a picture are refused or skipped with a
// line in the info log, and nothing is read or written outside its buffer.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/ptrarray.h"
#include "engine/vector.h"

class TKitImage;
class TPartData;
class TMeshNode;
class TPolygon;
class TTagReader;
class TTagWriter;
class TTexture;
struct TJobPhase;
struct TJobStat;
struct TMaterial;
struct TMeshVertex;

// The materials of a part in a given condition, in polygon order.
struct TMultiMaterial {
  // The switch list in memory always ends with an entry below -1.
  static constexpr int kSwitchListEnd = -2;

  // Borrowed from the car model's material list (an empty deleter).
  TPtrArray<TMaterial> materials;
  // For each material, the running polygon count at which the next one
  // begins; then kSwitchListEnd.
  std::vector<int> switchList{kSwitchListEnd};
};

// Ceilings on what a record may ask for, far above any model the game shows
// and low enough that a damaged count cannot force a huge allocation.
inline constexpr int kMaxRecordMeshElements = 1 << 18;
inline constexpr int kMaxRecordMeshIndex = 1 << 16;

bool ReadVector2(TTagReader& reader, TVector2& out);
bool ReadVector3(TTagReader& reader, TVector3& out);
void ReadVertex(TTagReader& reader, TMeshVertex& vertex);
// The polygon's corners are vertex indices in the file; they come back in
// cornerIndices (0 for a corner the record does not name), for the mesh
// reader to check and turn into vertex addresses.
void ReadPolygon(TTagReader& reader, TPolygon& polygon, int (&cornerIndices)[3],
                 const TPtrArray<TMaterial>& materials);
// A new mesh node, put into the mesh list at its MESH_INDEX (an earlier
// occupant moves to the first free slot; a node without a usable index goes
// to the first free slot). Null, with nothing added, when the record is
// refused.
TMeshNode* ReadMesh(TTagReader& reader, TPtrArray<TMeshNode>& meshes, const TPtrArray<TMaterial>& materials);
std::unique_ptr<TMaterial> ReadMaterial(TTagReader& reader, const TPtrArray<TTexture>& textures);
// A new image (1 x 1 of type 24 until the record sizes it), filled by
// ReadBitmapInto.
std::unique_ptr<TKitImage> ReadBitmap(TTagReader& reader);
// The image takes the record's size and pixel type, then its pixels and
// palette. False when the record gave it no size and pixel type (none, or
// one refused as damaged): the image then holds no picture of the record.
bool ReadBitmapInto(TTagReader& reader, TKitImage& image);
// Null when the record holds no picture.
std::unique_ptr<TTexture> ReadTexture(TTagReader& reader);
std::unique_ptr<TMultiMaterial> ReadMultiMaterial(TTagReader& reader, const TPtrArray<TMaterial>& materials);

void WriteVector2(TTagWriter& writer, int id, const TVector2& v);
void WriteVector3(TTagWriter& writer, int id, const TVector3& v);
void WriteVertex(TTagWriter& writer, int id, const TMeshVertex& vertex);
void WritePolygon(TTagWriter& writer, int id, const TPolygon& polygon, const TMeshNode& node,
                  const TPtrArray<TMaterial>& materials);
void WriteMesh(TTagWriter& writer, int id, const TMeshNode& node, int index,
               const TPtrArray<TMaterial>& materials);
void WriteMaterial(TTagWriter& writer, int id, const TMaterial& material,
                   const TPtrArray<TTexture>& textures);
// Level 0 of the image, and its palette when it has one.
void WriteBitmap(TTagWriter& writer, int id, const TKitImage& image);
// The name, the flags without kTextureMipmaps, and level 0 of the picture.
void WriteTexture(TTagWriter& writer, int id, const TTexture& texture);
void WriteMultiMaterial(TTagWriter& writer, int id, const TMultiMaterial& multiMaterial,
                        const TPtrArray<TMaterial>& materials);

// The job records: a phase's image is written as its index in the job's
// image list (the list's count when it is not there), and read back as that
// index only; the image itself is attached by the job.
void ReadJobPhase(TTagReader& reader, TJobPhase& phase);
void ReadJobStat(TTagReader& reader, TJobStat& stat);
void WriteJobPhase(TTagWriter& writer, int id, const TJobPhase& phase, const TPtrArray<TKitImage>& images);
void WriteJobStat(TTagWriter& writer, int id, const TJobStat& stat);

// A car model's part type: its mesh name is the linked mesh node's, the
// dependency lists stop at their first negative id, and the multimaterial's
// indices refer to the given materials.
void WritePartData(TTagWriter& writer, int id, const TPartData& partData, const TPtrArray<TMaterial>& materials);
