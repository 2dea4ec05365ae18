// The scene reader's fuzz seeds (fuzz/corpus/scene3ds/) are made here: run
// this test with PELLMOOR_WRITE_3DS_SEEDS=1 to write them. Every run checks
// that the corpus holds each seed as made, that each is small, and that
// each loads: the "ok-" seeds with their objects, the "bad-" ones without
// fault. The seeds name only the fuzz target's pictures t.bmp, a.bmp and
// o.bmp.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tools/max3ds/scene_fixture.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// One corpus file: the name it is stored under, whose "ok-" or "bad-" prefix sets what the test
// asks of its load, and the exact bytes the corpus must hold.
struct Seed {
  std::string name;
  Bytes bytes;
};

// Two materials on one quad, face 0 in "Glass" and face 1 in "Masked", with every map naming one
// of the three pictures the test puts in the texture folder; the single node places the quad at z
// 5 on frame 0.
max3ds::TSceneDesc Materials() {
  max3ds::TSceneDesc scene;
  max3ds::TMaterialDesc glass;
  glass.name = "Glass";
  glass.transparency = 60;
  glass.twoSided = true;
  glass.textureMap = "a.bmp";
  max3ds::TMaterialDesc masked;
  masked.name = "Masked";
  masked.additive = true;
  masked.shading = 1;
  masked.textureMap = "t.bmp";
  masked.opacityMap = "o.bmp";
  masked.secondMap = "t.bmp";
  scene.materials = {glass, masked};
  max3ds::TMeshDesc quad;
  quad.name = "Quad";
  quad.vertices = {TVector3(0, 0, 0), TVector3(1, 0, 0), TVector3(1, 1, 0), TVector3(0, 1, 0)};
  quad.mapping = {TVector2(0, 0), TVector2(0.9f, 0), TVector2(0.9f, 1), TVector2(0, 1)};
  quad.faces = {{0, 1, 2, 0x80F}, {0, 2, 3, 7}};
  quad.materials = {{"Glass", {0}}, {"Masked", {1}}};
  quad.smoothing = {1, 1};
  scene.meshes.push_back(quad);
  max3ds::TNodeDesc node;
  node.name = "Quad";
  node.position = {{0, TVector3(0, 0, 5), {}}};
  scene.nodes.push_back(node);
  return scene;
}

// A chain of three dummies in which each node's parent is the one before it (Root gets -1), then a
// camera under "Hand" (index 2) and its target; position keys fall on frames 0, 10 and 20 and
// rotation keys on 0 and 15.
max3ds::TSceneDesc Hierarchy() {
  max3ds::TSceneDesc scene;
  const char* names[] = {"Root", "Arm", "Hand"};
  for (int i = 0; i < 3; ++i) {
    max3ds::TNodeDesc node;
    node.kind = max3ds::TNodeKind::Dummy;
    node.name = names[i];
    node.parent = i - 1;
    max3ds::TKeyParameters p{0.2f, -0.3f, 0.4f, 0.5f, 0.6f};
    node.position = {{0, TVector3(1, 0, 0), p}, {10, TVector3(0, 2, 0), {}}, {20, TVector3(0, 0, 3), p}};
    node.rotation = {{0, TQuaternion(0, 0, 0, 1), {}}, {15, FromAxisAngle(TVector3(0, 1, 0), 1.5f), p}};
    scene.nodes.push_back(node);
  }
  max3ds::TCameraDesc camera;
  camera.name = "Cam";
  scene.cameras.push_back(camera);
  max3ds::TNodeDesc cam;
  cam.kind = max3ds::TNodeKind::Camera;
  cam.name = "Cam";
  cam.parent = 2;
  cam.fov = {{0, 40.0f, {}}, {30, 70.0f, {}}};
  cam.roll = {{0, 0.1f, {}}, {30, -0.4f, {}}};
  scene.nodes.push_back(cam);
  // The target starts as a copy of the camera node, so it shares its name and parent, then drops
  // the fov and roll tracks and gets one position key of its own.
  max3ds::TNodeDesc target = cam;
  target.kind = max3ds::TNodeKind::Target;
  target.fov.clear();
  target.roll.clear();
  target.position = {{0, TVector3(0, 0, 9), {}}};
  scene.nodes.push_back(target);
  return scene;
}

// The first keep bytes of b; keep must not exceed b.size().
Bytes Cut(const Bytes& b, std::size_t keep) {
  return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(keep));
}

// b with the listed bytes written over it from offset at; b is taken by value so the seed it came
// from stays whole, and at plus the list's length must not exceed b.size().
Bytes Patched(Bytes b, std::size_t at, std::initializer_list<uint8_t> bytes) {
  std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
  return b;
}

std::vector<Seed> Seeds() {
  const Bytes demo = max3ds::Write3ds(max3ds::DemoScene("t.bmp"));
  const Bytes materials = max3ds::Write3ds(Materials());
  const Bytes hierarchy = max3ds::Write3ds(Hierarchy());
  // Built chunk by chunk because its faces name vertices 300 and 65535 of a mesh that holds only
  // three.
  scenetest::TRawFile indices;
  indices.out.Begin(0x4D4D);
  indices.out.Begin(0x3D3D);
  indices.Mesh("Bad", {0, 0, 0, 1, 0, 0, 0, 1, 0}, {0, 1, 2, 0, 1, 300, 65535, 2, 1});
  indices.out.End();
  indices.out.End();
  max3ds::TSceneDesc refused = Materials();
  // Map names that point out of the texture folder, one through its parent and one from the root.
  refused.materials[0].textureMap = "..\\t.bmp";
  refused.materials[1].opacityMap = "/o.bmp";
  // bad-overrun sets the outer chunk's length, the four bytes at offset 2, to 0x7FFFFFFF, far past
  // the file's end; bad-truncated keeps the first half of the demo file.
  return {
      {"ok-demo.3ds", demo},
      {"ok-materials.3ds", materials},
      {"ok-hierarchy.3ds", hierarchy},
      {"bad-truncated.3ds", Cut(demo, demo.size() / 2)},
      {"bad-short-chunk.3ds", Patched(demo, 20, {2, 0, 0, 0})},
      {"bad-overrun.3ds", Patched(hierarchy, 2, {0xFF, 0xFF, 0xFF, 0x7F})},
      {"bad-indices.3ds", indices.out.Bytes()},
      {"bad-refused-map.3ds", max3ds::Write3ds(refused)},
  };
}

// The corpus sits in the source tree, under the folder the build gives as PELLMOOR_SOURCE_DIR.
fs::path CorpusFolder() { return fs::path(PELLMOOR_SOURCE_DIR) / "fuzz" / "corpus" / "scene3ds"; }

// A file that cannot be opened reads as no bytes, which then fails the comparison below with the
// hint to write the seeds.
Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(SceneSeedCorpus, HoldsEverySeedAndEachLoads) {
  const std::vector<Seed> seeds = Seeds();
  // Writing comes before the checks, so a run that writes the seeds also checks what it just
  // wrote.
  if (std::getenv("PELLMOOR_WRITE_3DS_SEEDS")) {
    fs::create_directories(CorpusFolder());
    for (const Seed& seed : seeds) {
      std::ofstream(CorpusFolder() / seed.name, std::ios::binary)
          .write(reinterpret_cast<const char*>(seed.bytes.data()),
                 static_cast<std::streamsize>(seed.bytes.size()));
    }
  }
  scenetest::TSceneFixture files;
  // The three pictures the seeds' maps name: a 24-bit one, one with alpha and a grey one, each 4
  // by 4.
  files.Picture("t.bmp");
  files.Picture("a.bmp", plat::kPixelBgra32, 0x40);
  files.Picture("o.bmp", plat::kPixelGrey9, 0x20);
  for (const Seed& seed : seeds) {
    SCOPED_TRACE(seed.name);
    EXPECT_LT(seed.bytes.size(), 4096u);
    EXPECT_EQ(ReadFile(CorpusFolder() / seed.name), seed.bytes) << "run with PELLMOOR_WRITE_3DS_SEEDS=1";
    // Each seed goes into the fixture's folder under its own name, and its loader lives until the
    // fixture ends, when what it loaded is deleted.
    T3dsLoader& loaded = files.LoadBytes(seed.bytes, seed.name);
    // A bad seed only has to load without fault and still give a scene; being an ASSERT, this
    // stops the test at the first seed that gives none.
    ASSERT_NE(loaded.GetScene(), nullptr);
    if (seed.name.starts_with("ok-")) {
      // Ok seeds must also yield at least one record.
      EXPECT_GT(loaded.GetRecordCount(), 0);
    }
  }
}

}  // namespace
