#pragma once
// What a 3D Studio scene file held, once read: its scene root (named
// "Autodesk3DS") with the cameras, meshes, lights and keyframer nodes under
// it, and the materials and textures they use. The database only answers
// look-ups; T3dsLoader fills it.
#include <memory>
#include <string>
#include <vector>

class TCamera;
class TLight;
class TMeshNode;
class TScene;
class TSceneNode;
class TTextureList;
struct TMaterial;

class T3dsScene {
 public:
  T3dsScene(const T3dsScene&) = delete;
  T3dsScene& operator=(const T3dsScene&) = delete;
  // Frees the database's own lists; the nodes, materials and textures stay
  // alive with the scene tree the caller took.
  virtual ~T3dsScene();

  // Null when the file could not be read.
  TScene* GetScene() const { return scene; }
  bool Failed() const { return failed; }
  // The path the file was read from.
  const char* GetPath() const { return path.c_str(); }
  int GetKeyframeEnd() const { return keyframeEnd; }
  TTextureList* GetTextureList() const { return textureList; }

  // Index 0 is the item read last; null for an index out of range. Names are
  // compared exactly.
  int GetCameraCount() const { return static_cast<int>(cameras.size()); }
  TCamera* GetCamera(int index) const;
  TCamera* FindCamera(const char* name) const;
  int GetObjectCount() const { return static_cast<int>(objects.size()); }
  TMeshNode* GetObject(int index) const;
  TMeshNode* FindObject(const char* name) const;
  int GetLightCount() const { return static_cast<int>(lights.size()); }
  TLight* GetLight(int index) const;
  TLight* FindLight(const char* name) const;
  int GetMaterialCount() const { return static_cast<int>(materials.size()); }
  // The material read last first, as the other lists.
  TMaterial* GetMaterial(int index) const;
  TMaterial* FindMaterial(const char* name) const;

  // Deletes everything the file made: every camera, mesh, light and
  // keyframer helper node, the scene root, every material and every texture
  // of the texture list.
  void DeleteContents();

 protected:
  // An empty database that uses the given texture list, or one of its own
  // when it is null.
  explicit T3dsScene(TTextureList* textures);

  bool failed = true;
  std::string path;
  std::string textureFolder;
  TScene* scene = nullptr;
  // In reading order; look-ups count from the back.
  std::vector<TCamera*> cameras;
  std::vector<TMeshNode*> objects;
  std::vector<TLight*> lights;
  // Plain nodes of keyframer dummies and camera targets: they belong to no
  // other list, and DeleteContents must reach them too.
  std::vector<TSceneNode*> helpers;
  std::vector<TMaterial*> materials;
  TTextureList* textureList = nullptr;
  int keyframeEnd = 0;

 private:
  std::unique_ptr<TTextureList> ownTextureList;
};
