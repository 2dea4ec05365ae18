/*
 * QuadMesh builds one 3ds mesh out of quads and grids. Each quad becomes two triangles with
 * texture coordinates, and each face is grouped under its material name. AddTo then copies the
 * finished mesh into a scene with a node placing it, so every Add must come before AddTo. The free
 * functions add the room's camera, walk markers and lamp, and write the scene to disk.
 */
#include "tools/sampledata/quadmesh.h"

#include <cstdio>
#include <filesystem>

namespace sampledata {

// The material's diffuse colour is the palette colour's bytes, and map names its texture file.
max3ds::TMaterialDesc RoomMaterial(const char* name, Rgb colour, const char* map) {
  max3ds::TMaterialDesc m;
  m.name = name;
  m.diffuse[0] = colour.r;
  m.diffuse[1] = colour.g;
  m.diffuse[2] = colour.b;
  // Seen from both sides: the walking camera never needs to know which way
  // a face looks.
  m.twoSided = true;
  m.textureMap = map;
  return m;
}

void QuadMesh::Add(const char* material, const TVector3 (&corners)[4], float vTop, float vBottom) {
  // Vertex indices are 16-bit; base is the vertex count before this quad, so the faces below point
  // at the four corners just appended.
  const auto base = static_cast<std::uint16_t>(mesh_.vertices.size());
  for (const TVector3& c : corners) mesh_.vertices.push_back(c);
  // The corners take u 0, 1, 1, 0 and v bottom, bottom, top, top, so corners listed bottom-left,
  // bottom-right, top-right, top-left show the texture upright.
  mesh_.mapping.insert(mesh_.mapping.end(), {{0, vBottom}, {1, vBottom}, {1, vTop}, {0, vTop}});
  // The two triangles share the diagonal from corner 0 to corner 2.
  Face(material, {base, std::uint16_t(base + 1), std::uint16_t(base + 2), 7});
  Face(material, {base, std::uint16_t(base + 2), std::uint16_t(base + 3), 7});
}

void QuadMesh::Level(const char* material, float x0, float z0, float x1, float z1, float y) {
  Add(material, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}});
}

// The quad stands on the line from (x0, z0) to (x1, z1), from height y0 up to y1; its two lower
// corners take vBottom.
void QuadMesh::Upright(const char* material, float x0, float z0, float x1, float z1, float y0, float y1,
                       float vTop, float vBottom) {
  Add(material, {{x0, y0, z0}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z0}}, vTop, vBottom);
}

// The box gets its top and four sides, with no bottom face: 5 quads, which is 20 vertices and 10
// triangles.
void QuadMesh::Box(const char* material, const TVector3& low, const TVector3& high) {
  Level(material, low.x, low.z, high.x, high.z, high.y);
  Upright(material, low.x, low.z, high.x, low.z, low.y, high.y);
  Upright(material, low.x, high.z, high.x, high.z, low.y, high.y);
  Upright(material, low.x, low.z, low.x, high.z, low.y, high.y);
  Upright(material, high.x, low.z, high.x, high.z, low.y, high.y);
}

// Lays (columns + 1) x (rows + 1) vertices at height 0, row by row, with u and v running from 0 to
// 1 over the whole grid, so one texture stretches across it. With 2 columns and 1 row there are 6
// vertices, and corner(1, 1) is base + 1 * 3 + 1 = base + 4.
void QuadMesh::LevelGrid(const char* material, float left, float right, float front, float back, int columns,
                         int rows) {
  const auto base = static_cast<std::uint16_t>(mesh_.vertices.size());
  for (int j = 0; j <= rows; ++j)
    for (int i = 0; i <= columns; ++i) {
      const float u = float(i) / float(columns), v = float(j) / float(rows);
      mesh_.vertices.push_back({left + (right - left) * u, 0, front + (back - front) * v});
      mesh_.mapping.push_back({u, v});
    }
  const auto corner = [base, columns](int ci, int cj) {
    return std::uint16_t(base + cj * (columns + 1) + ci);
  };
  for (int j = 0; j < rows; ++j)
    for (int i = 0; i < columns; ++i) {
      // Each cell is split along its diagonal from (i, j) to (i + 1, j + 1).
      Face(material, {corner(i, j), corner(i + 1, j), corner(i + 1, j + 1), 7});
      Face(material, {corner(i, j), corner(i + 1, j + 1), corner(i, j + 1), 7});
    }
}

// The node shares the mesh's name and carries one key at frame 0 for its position; it gets a
// rotation key only when turn is given.
void QuadMesh::AddTo(max3ds::TSceneDesc& scene, const TVector3& position, const TQuaternion* turn) const {
  scene.meshes.push_back(mesh_);
  max3ds::TNodeDesc node;
  node.kind = max3ds::TNodeKind::Object;
  node.name = mesh_.name;
  node.position = {{0, position, {}}};
  if (turn) node.rotation = {{0, *turn, {}}};
  scene.nodes.push_back(node);
}

// Every face goes into smoothing group 1. Its index joins the first material group whose material
// equals the one given, and a new group is made at that material's first face.
void QuadMesh::Face(const char* material, max3ds::TFaceDesc face) {
  const auto index = static_cast<std::uint16_t>(mesh_.faces.size());
  mesh_.faces.push_back(face);
  mesh_.smoothing.push_back(1);
  for (max3ds::TMaterialFacesDesc& group : mesh_.materials)
    if (group.material == material) {
      group.faces.push_back(index);
      return;
    }
  mesh_.materials.push_back({material, {index}});
}

// The scene gets the camera and two nodes of the camera's name: one holding its position and field
// of view, and one holding its target, both keyed at frame 0.
void AddRoomCamera(max3ds::TSceneDesc& scene, const TVector3& position, const TVector3& target) {
  max3ds::TCameraDesc camera;
  camera.name = "Camera01";
  camera.position = position;
  camera.target = target;
  // A person's view, not a wide lens: cars to the side keep their shape.
  camera.fov = 45.0f;
  scene.cameras.push_back(camera);
  max3ds::TNodeDesc cameraNode;
  cameraNode.kind = max3ds::TNodeKind::Camera;
  cameraNode.name = camera.name;
  cameraNode.position = {{0, camera.position, {}}};
  cameraNode.fov = {{0, camera.fov, {}}};
  scene.nodes.push_back(cameraNode);
  max3ds::TNodeDesc targetNode;
  targetNode.kind = max3ds::TNodeKind::Target;
  targetNode.name = camera.name;
  targetNode.position = {{0, camera.target, {}}};
  scene.nodes.push_back(targetNode);
}

// Puts a 10-wide square marker mesh at the walk's start, its end and the focus, and starts the
// camera at the walk's start looking at the focus.
void AddWalk(max3ds::TSceneDesc& scene, const TVector3& walkStart, const TVector3& walkEnd,
             const TVector3& focus) {
  for (auto [name, position] :
       {std::pair{"play_01", walkStart}, std::pair{"play_02", walkEnd}, std::pair{"CamFocus", focus}}) {
    QuadMesh marker(name);
    marker.Level("Marker", -5, -5, 5, 5);
    marker.AddTo(scene, position);
  }
  AddRoomCamera(scene, walkStart, focus);
}

max3ds::TLightDesc RoomLamp(const TVector3& position) {
  max3ds::TLightDesc lamp;
  lamp.name = "Lamp01";
  lamp.position = position;
  lamp.colour = TVector3(1.0f, 0.95f, 0.85f);
  return lamp;
}

void AddLamp(max3ds::TSceneDesc& scene, const max3ds::TLightDesc& lamp) {
  scene.lights.push_back(lamp);
  max3ds::TNodeDesc node;
  node.kind = max3ds::TNodeKind::Light;
  node.name = lamp.name;
  node.position = {{0, lamp.position, {}}};
  scene.nodes.push_back(node);
}

// Pads n to two digits: ("Car", 7) gives "Car07", while 12 gives "Car12".
std::string TwoDigits(const char* stem, int n) {
  return stem + std::string(n < 10 ? "0" : "") + std::to_string(n);
}

bool SaveRoomScene(const max3ds::TSceneDesc& scene, const std::string& path) {
  std::error_code ignored;
  // A failure to make the folder is ignored here; if the folder is missing, the save below fails
  // and reports it.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
  if (!max3ds::Save3ds(scene, path)) {
    std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace sampledata
