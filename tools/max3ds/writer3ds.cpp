/*
 * Turns a scene description into the bytes of a 3D Studio chunk file on one TChunkWriter. Write3ds
 * opens the main chunk and fills an editor chunk with materials, fog, meshes, cameras and lights.
 * It then writes a keyframer chunk with its header, the frame range and one node per scene.nodes
 * entry. Each helper closes every chunk it opens. Positions pass through Point and rotations
 * through matching swaps, which undo the reader's axis change. Save3ds writes the bytes to disk,
 * and DemoScene builds the tool's sample scene.
 */
#include "tools/max3ds/writer3ds.h"

#include <cmath>
#include <fstream>

#include "tools/max3ds/chunkwriter.h"

namespace max3ds {

namespace {

// Engine axes back to the file's: the reader makes (x, y, z) (-x, z, -y).
void Point(TChunkWriter& out, const TVector3& v) {
  // The engine point (1, 2, 3) is written as (-1, -3, 2), and the reader's (-x, z, -y) turns that
  // back into (1, 2, 3).
  out.Float(-v.x);
  out.Float(-v.z);
  out.Float(v.y);
}

// A chunk of the given id whose only child, id 0x0030, holds the percent as a 16-bit integer;
// MapChunk uses the same child for its strength.
void PercentChunk(TChunkWriter& out, uint16_t id, int percent) {
  out.Begin(id);
  out.Begin(0x0030);
  out.U16(static_cast<uint16_t>(percent));
  out.End();
  out.End();
}

void MapChunk(TChunkWriter& out, uint16_t id, const std::string& name) {
  // An empty name writes nothing at all, so an unset map leaves no chunk behind.
  if (name.empty()) return;
  out.Begin(id);
  out.Begin(0x0030);
  out.U16(100);
  out.End();
  out.Begin(0xA300);
  out.Name(name);
  out.End();
  out.End();
}

void WriteMaterial(TChunkWriter& out, const TMaterialDesc& m) {
  // Sub-chunks go in this order: name, diffuse as three bytes, shading, then only the optional
  // parts that differ from the defaults; the final End closes the chunk opened here.
  out.Begin(0xAFFF);
  out.Begin(0xA000);
  out.Name(m.name);
  out.End();
  out.Begin(0xA020);
  out.Begin(0x0011);
  for (uint8_t c : m.diffuse) out.U8(c);
  out.End();
  out.End();
  out.Begin(0xA100);
  out.U16(static_cast<uint16_t>(m.shading));
  out.End();
  if (m.transparency != 0) PercentChunk(out, 0xA050, m.transparency);
  if (m.twoSided) {
    out.Begin(0xA081);
    out.End();
  }
  if (m.additive) {
    out.Begin(0xA083);
    out.End();
  }
  MapChunk(out, 0xA200, m.textureMap);
  MapChunk(out, 0xA33A, m.secondMap);
  MapChunk(out, 0xA210, m.opacityMap);
  out.End();
}

// The 3x3 part of the axes in the file's space: S A S^T, with S the axis
// swap as a matrix for row vectors; the reader turns it back with S^T M S.
void WriteMatrix(TChunkWriter& out, const TMatrix4& axes) {
  // kSwap is the reader's mapping as a row-vector matrix, since (x, y, z) times it gives (-x, z,
  // -y). Its transpose is Point's mapping, so a point moved by A in the engine is moved by S A S^T
  // in the file.
  static constexpr float kSwap[3][3] = {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}};
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      float sum = 0.0f;
      for (int k = 0; k < 3; ++k) {
        // sum is the sum over k and l of S[i][k] A[k][l] S[j][l], the (i, j) entry of S A S^T; for
        // identity axes this is S S^T, the identity again.
        for (int l = 0; l < 3; ++l) sum += kSwap[i][k] * axes[k][l] * kSwap[j][l];
      }
      out.Float(sum);
    }
  }
  Point(out, axes[3]);
}

void WriteMesh(TChunkWriter& out, const TMeshDesc& mesh) {
  out.Begin(0x4000);
  out.Name(mesh.name);
  out.Begin(0x4100);
  out.Begin(0x4110);
  out.U16(static_cast<uint16_t>(mesh.vertices.size()));
  // The file holds the vertices already moved by the axes, and the matrix chunk after them records
  // those axes.
  for (const TVector3& v : mesh.vertices) Point(out, v * mesh.axes);
  out.End();
  if (!mesh.mapping.empty()) {
    out.Begin(0x4140);
    out.U16(static_cast<uint16_t>(mesh.mapping.size()));
    for (const TVector2& uv : mesh.mapping) {
      out.Float(uv.x);
      // v is written negated, so a vertex mapped (0.25, 1) is stored as (0.25, -1).
      out.Float(-uv.y);
    }
    out.End();
  }
  out.Begin(0x4160);
  WriteMatrix(out, mesh.axes);
  out.End();
  // The face chunk stays open, so the material groups and smoothing masks below become its
  // sub-chunks; the three Ends at the bottom close faces, mesh and object in turn.
  out.Begin(0x4120);
  out.U16(static_cast<uint16_t>(mesh.faces.size()));
  for (const TFaceDesc& f : mesh.faces) {
    out.U16(f.a);
    out.U16(f.b);
    out.U16(f.c);
    out.U16(f.flags);
  }
  for (const TMaterialFacesDesc& group : mesh.materials) {
    out.Begin(0x4130);
    out.Name(group.material);
    out.U16(static_cast<uint16_t>(group.faces.size()));
    for (uint16_t face : group.faces) out.U16(face);
    out.End();
  }
  if (!mesh.smoothing.empty()) {
    out.Begin(0x4150);
    for (uint32_t groups : mesh.smoothing) out.U32(groups);
    out.End();
  }
  out.End();
  out.End();
  out.End();
}

void WriteCamera(TChunkWriter& out, const TCameraDesc& camera) {
  out.Begin(0x4000);
  out.Name(camera.name);
  out.Begin(0x4700);
  Point(out, camera.position);
  Point(out, camera.target);
  out.Float(camera.bank);
  out.Float(camera.fov);
  // The range chunk exists only when nearRange is set, and a missing far range then falls back to
  // 1000.
  if (camera.nearRange) {
    out.Begin(0x4720);
    out.Float(*camera.nearRange);
    out.Float(camera.farRange.value_or(1000.0f));
    out.End();
  }
  out.End();
  out.End();
}

void FloatChunk(TChunkWriter& out, uint16_t id, const std::optional<float>& value) {
  if (!value) return;
  out.Begin(id);
  out.Float(*value);
  out.End();
}

void ColourChunk(TChunkWriter& out, const TVector3& colour) {
  out.Begin(0x0010);
  out.Float(colour.x);
  out.Float(colour.y);
  out.Float(colour.z);
  out.End();
}

void WriteLight(TChunkWriter& out, const TLightDesc& light) {
  out.Begin(0x4000);
  out.Name(light.name);
  out.Begin(0x4600);
  Point(out, light.position);
  // Each optional part becomes a sub-chunk only when it is set; the demo's spot, with none set,
  // gets just its position and spot data.
  if (light.colour) ColourChunk(out, *light.colour);
  FloatChunk(out, 0x4659, light.innerRange);
  FloatChunk(out, 0x465A, light.outerRange);
  FloatChunk(out, 0x465B, light.multiplier);
  if (light.spot) {
    out.Begin(0x4610);
    Point(out, light.target);
    out.Float(light.hotspot);
    out.Float(light.falloff);
    out.End();
  }
  out.End();
  out.End();
}

void WriteFog(TChunkWriter& out, const TFogDesc& fog) {
  out.Begin(0x2200);
  out.Float(fog.nearPlane);
  out.Float(fog.nearDensity);
  out.Float(fog.farPlane);
  out.Float(fog.farDensity);
  if (fog.colour) ColourChunk(out, *fog.colour);
  // The enable flag is a sibling chunk written after the fog chunk closes, not a child of it.
  out.End();
  if (fog.enabled) {
    out.Begin(0x2201);
    out.End();
  }
}

// Frame, flags, then one float per flag bit set, in bit order.
void KeyHeader(TChunkWriter& out, int frame, const TKeyParameters& p) {
  // Bit n of the flags stands for values[n]. For example, tension 0.5 and easeFrom 1 give flags
  // 0b10001 = 17, and after the frame and flags the floats 0.5 and 1.0 follow.
  const float values[5] = {p.tension, p.continuity, p.bias, p.easeTo, p.easeFrom};
  uint16_t flags = 0;
  for (int bit = 0; bit < 5; ++bit) {
    if (values[bit] != 0.0f) flags = static_cast<uint16_t>(flags | (1u << bit));
  }
  out.U32(static_cast<uint32_t>(frame));
  out.U16(flags);
  for (int bit = 0; bit < 5; ++bit) {
    if (flags & (1u << bit)) out.Float(values[bit]);
  }
}

template <typename K, typename Body>
void Track(TChunkWriter& out, uint16_t id, const std::vector<K>& keys, Body body) {
  if (keys.empty()) return;
  out.Begin(id);
  out.U16(0);  // track flags
  out.U32(0);
  out.U32(0);
  out.U32(static_cast<uint32_t>(keys.size()));
  for (const K& key : keys) {
    KeyHeader(out, key.frame, key.parameters);
    body(key);
  }
  out.End();
}

// The turn from one absolute rotation to the next as the file's angle and
// axis: the reader multiplies each turn onto the rotation before it.
void RotationTrack(TChunkWriter& out, const std::vector<TRotationKeyDesc>& keys) {
  // Starting at the identity makes the first key's turn its own rotation.
  TQuaternion previous(0.0f, 0.0f, 0.0f, 1.0f);
  Track(out, 0xB021, keys, [&](const TRotationKeyDesc& key) {
    TQuaternion turn = Product(key.value, Inverse(previous));
    previous = key.value;
    const float scale = 1.0f / Length(turn);
    turn = turn * scale;
    // The file's axis, from the engine's (-x, z, -y).
    const TVector3 axis(-turn.x, -turn.z, turn.y);
    const float s = axis.Length();
    // atan2(s, w) with s >= 0 lies in [0, pi], so the angle lies in [0, 2 pi]. A quarter turn, for
    // example, has w and s both about 0.707, which gives an angle of 2 * pi/4 = pi/2.
    const float angle = 2.0f * std::atan2(s, turn.w);
    out.Float(angle);
    // With no turn (s = 0) the axis carries nothing, so (0, 0, 1) is written with angle 0, as for
    // the demo box's single identity key.
    const TVector3 unit = s > 0.0f ? axis / s : TVector3(0.0f, 0.0f, 1.0f);
    out.Float(unit.x);
    out.Float(unit.y);
    out.Float(unit.z);
  });
}

void WriteNode(TChunkWriter& out, const TNodeDesc& node, int id) {
  // The table is indexed by TNodeKind in declaration order, so Object and Dummy share one id; a
  // new kind needs its entry here at the same position.
  static constexpr uint16_t kChunkOf[] = {0xB002, 0xB002, 0xB003, 0xB004, 0xB005, 0xB007, 0xB006};
  out.Begin(kChunkOf[static_cast<int>(node.kind)]);
  out.Begin(0xB030);
  out.U16(static_cast<uint16_t>(id));
  out.End();
  out.Begin(0xB010);
  // A dummy's header carries a fixed placeholder name, and its own name follows in a separate
  // chunk below.
  out.Name(node.kind == TNodeKind::Dummy ? "$$$DUMMY" : node.name);
  out.U16(0);  // flags
  out.U16(0);
  // A parent of -1 becomes 0xFFFF; any other value is an index into scene.nodes.
  out.U16(node.parent < 0 ? 0xFFFF : static_cast<uint16_t>(node.parent));
  out.End();
  if (node.kind == TNodeKind::Dummy) {
    out.Begin(0xB011);
    out.Name(node.name);
    out.End();
  }
  if (node.kind == TNodeKind::Object || node.kind == TNodeKind::Dummy) {
    out.Begin(0xB013);
    Point(out, node.pivot);
    out.End();
  }
  Track(out, 0xB020, node.position, [&](const TPositionKeyDesc& key) { Point(out, key.value); });
  RotationTrack(out, node.rotation);
  // Scale factors swap y and z but are not negated, since a factor along an axis keeps its value
  // when the axis flips.
  Track(out, 0xB022, node.scale, [&](const TScaleKeyDesc& key) {
    out.Float(key.value.x);
    out.Float(key.value.z);
    out.Float(key.value.y);
  });
  Track(out, 0xB023, node.fov, [&](const TScalarKeyDesc& key) { out.Float(key.value); });
  // The reader turns degrees into radians and negates them.
  Track(out, 0xB024, node.roll, [&](const TScalarKeyDesc& key) { out.Float(key.value / -0.017453294f); });
  out.End();
}

}  // namespace

std::vector<uint8_t> Write3ds(const TSceneDesc& scene) {
  TChunkWriter out;
  // The editor chunk closes before the keyframer chunk opens, and the two final Ends close the
  // keyframer chunk and this main chunk.
  out.Begin(0x4D4D);
  out.Begin(0x0002);
  out.U32(3);
  out.End();
  out.Begin(0x3D3D);
  out.Begin(0x3D3E);
  out.U32(3);
  out.End();
  for (const TMaterialDesc& material : scene.materials) WriteMaterial(out, material);
  if (scene.fog) WriteFog(out, *scene.fog);
  for (const TMeshDesc& mesh : scene.meshes) WriteMesh(out, mesh);
  for (const TCameraDesc& camera : scene.cameras) WriteCamera(out, camera);
  for (const TLightDesc& light : scene.lights) WriteLight(out, light);
  out.End();
  out.Begin(0xB000);
  out.Begin(0xB00A);  // keyframer header: revision, file name, length
  out.U16(5);
  out.Name("MAXSCENE");
  out.U32(scene.endFrame - scene.startFrame);
  out.End();
  out.Begin(0xB008);
  out.U32(scene.startFrame);
  out.U32(scene.endFrame);
  out.End();
  for (std::size_t i = 0; i < scene.nodes.size(); ++i) WriteNode(out, scene.nodes[i], static_cast<int>(i));
  out.End();
  out.End();
  return out.Bytes();
}

bool Save3ds(const TSceneDesc& scene, const std::string& path) {
  const std::vector<uint8_t> bytes = Write3ds(scene);
  // trunc replaces any older file, and close flushes before the state is tested, so a failed flush
  // also returns false.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  file.close();
  return static_cast<bool>(file);
}

TSceneDesc DemoScene(const std::string& textureMap) {
  TSceneDesc scene;
  TMaterialDesc paint;
  paint.name = "Paint";
  paint.diffuse[0] = 200, paint.diffuse[1] = 40, paint.diffuse[2] = 30;
  paint.textureMap = textureMap;
  scene.materials.push_back(paint);

  TMeshDesc box;
  box.name = "Box";
  for (int i = 0; i < 8; ++i) {
    // Bit 0 of i picks x, bit 1 picks y and bit 2 picks z, so vertex 5 is (10, -10, 10).
    box.vertices.emplace_back(i & 1 ? 10.0f : -10.0f, i & 2 ? 10.0f : -10.0f, i & 4 ? 10.0f : -10.0f);
    box.mapping.emplace_back(i & 1 ? 1.0f : 0.0f, i & 2 ? 1.0f : 0.0f);
  }
  static constexpr uint16_t kFaces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6},
                                             {0, 1, 4}, {1, 5, 4}, {2, 6, 3}, {3, 6, 7},
                                             {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : kFaces) {
    // Every face has all three edges visible (flags 7) and smoothing group 1, so the whole box
    // forms one smoothing group.
    box.faces.push_back({f[0], f[1], f[2], 7});
    box.smoothing.push_back(1);
  }
  TMaterialFacesDesc all{"Paint", {}};
  for (uint16_t i = 0; i < 12; ++i) all.faces.push_back(i);
  box.materials.push_back(all);
  scene.meshes.push_back(box);

  TCameraDesc camera;
  camera.name = "Camera01";
  camera.position.Set(0.0f, -40.0f, -100.0f);
  camera.target.Set(0.0f, 0.0f, 0.0f);
  camera.fov = 60.0f;
  camera.nearRange = 1.0f;
  camera.farRange = 2000.0f;
  scene.cameras.push_back(camera);

  TLightDesc omni;
  omni.name = "Omni01";
  omni.position.Set(50.0f, -80.0f, -50.0f);
  omni.colour = TVector3(1.0f, 0.9f, 0.8f);
  omni.outerRange = 400.0f;
  omni.multiplier = 1.0f;
  scene.lights.push_back(omni);
  TLightDesc spot;
  spot.name = "Spot01";
  spot.position.Set(-60.0f, -90.0f, 0.0f);
  spot.spot = true;
  scene.lights.push_back(spot);

  TFogDesc fog;
  fog.colour = TVector3(0.2f, 0.3f, 0.4f);
  scene.fog = fog;

  TNodeDesc boxNode;
  boxNode.kind = TNodeKind::Object;
  boxNode.name = "Box";
  // The box slides from the origin at frame 0 to (0, -20, 0) at frame 50.
  boxNode.position = {{0, TVector3(0.0f, 0.0f, 0.0f), {}}, {50, TVector3(0.0f, -20.0f, 0.0f), {}}};
  boxNode.rotation = {{0, TQuaternion(0.0f, 0.0f, 0.0f, 1.0f), {}}};
  boxNode.scale = {{0, TVector3(1.0f, 1.0f, 1.0f), {}}};
  scene.nodes.push_back(boxNode);
  TNodeDesc handle;
  handle.kind = TNodeKind::Dummy;
  handle.name = "Handle";
  handle.parent = 0;
  handle.position = {{0, TVector3(0.0f, -12.0f, 0.0f), {}}};
  scene.nodes.push_back(handle);
  TNodeDesc cameraNode;
  cameraNode.kind = TNodeKind::Camera;
  cameraNode.name = "Camera01";
  cameraNode.position = {{0, camera.position, {}}};
  cameraNode.fov = {{0, camera.fov, {}}};
  cameraNode.roll = {{0, 0.0f, {}}};
  scene.nodes.push_back(cameraNode);
  TNodeDesc target;
  target.kind = TNodeKind::Target;
  // A target node takes its camera's name, so two nodes share Camera01.
  target.name = "Camera01";
  target.position = {{0, camera.target, {}}};
  scene.nodes.push_back(target);
  TNodeDesc omniNode;
  omniNode.kind = TNodeKind::Light;
  omniNode.name = "Omni01";
  omniNode.position = {{0, omni.position, {}}};
  scene.nodes.push_back(omniNode);
  TNodeDesc spotNode;
  spotNode.kind = TNodeKind::Spot;
  spotNode.name = "Spot01";
  spotNode.position = {{0, spot.position, {}}};
  scene.nodes.push_back(spotNode);
  return scene;
}

}  // namespace max3ds
