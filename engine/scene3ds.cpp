/*
 * Look-ups and teardown for the database a 3D Studio file is read into. Each list holds raw
 * pointers in reading order and is searched from the back, so index 0 and name matches favour the
 * item read last. The database itself deletes nothing it points to; only DeleteContents frees the
 * nodes, materials and textures, and it also empties every list so later look-ups find nothing.
 */
#include "engine/scene3ds.h"

#include <cstring>

#include "engine/camera.h"
#include "engine/light.h"
#include "engine/material.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/texturelist.h"

namespace {

template <typename T>
T* AtFromBack(const std::vector<T*>& items, int index) {
  // Negative indices are rejected before the size cast; with three items, index 0 gives items[2],
  // index 2 gives items[0] and index 3 gives null.
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[items.size() - 1 - static_cast<std::size_t>(index)];
}

template <typename T>
T* NamedFromBack(const std::vector<T*>& items, const char* name) {
  if (!name) return nullptr;
  // Walking backwards means that when two items share a name, the one read later is returned.
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if (std::strcmp((*it)->name.GetText(), name) == 0) return *it;
  }
  return nullptr;
}

}  // namespace

// A texture list made here lives in the unique_ptr and goes with the database; a list passed in is
// only pointed at.
T3dsScene::T3dsScene(TTextureList* textures) : textureList(textures) {
  if (!textureList) {
    ownTextureList = std::make_unique<TTextureList>();
    textureList = ownTextureList.get();
  }
}

T3dsScene::~T3dsScene() = default;

TCamera* T3dsScene::GetCamera(int index) const { return AtFromBack(cameras, index); }
TCamera* T3dsScene::FindCamera(const char* name) const { return NamedFromBack(cameras, name); }
TMeshNode* T3dsScene::GetObject(int index) const { return AtFromBack(objects, index); }
TMeshNode* T3dsScene::FindObject(const char* name) const { return NamedFromBack(objects, name); }
TLight* T3dsScene::GetLight(int index) const { return AtFromBack(lights, index); }
TLight* T3dsScene::FindLight(const char* name) const { return NamedFromBack(lights, name); }
TMaterial* T3dsScene::GetMaterial(int index) const { return AtFromBack(materials, index); }
TMaterial* T3dsScene::FindMaterial(const char* name) const { return NamedFromBack(materials, name); }

void T3dsScene::DeleteContents() {
  // Each node's destructor unlinks it from its parent and orphans its children, so the nodes may
  // go in any order, and every listed node has left the root before the root is deleted.
  for (TCamera* camera : cameras) delete camera;
  for (TMeshNode* object : objects) delete object;
  for (TLight* light : lights) delete light;
  for (TSceneNode* helper : helpers) delete helper;
  delete scene;
  for (TMaterial* material : materials) delete material;
  // Only the textures are deleted here; the list's own entries go with Clear.
  for (TTextureList::TNode* node = textureList->GetHead(); node; node = node->next) delete node->texture;
  textureList->Clear();
  cameras.clear();
  objects.clear();
  lights.clear();
  helpers.clear();
  materials.clear();
  scene = nullptr;
}
