/*
 * Runs the per-frame scene pass over the sibling and child links, sharing the scene, the camera
 * and the largest radius through CurrentFrame. Update builds world matrices depth first and reaims
 * target-bound nodes. Cull chains lights, volumes and visible in-view nodes into lists through
 * listLink, then trims the lights by distance. Render sets the device's camera state and renders
 * each listed node. Cull reads world matrices, so Update must come first.
 */
#include "engine/scene.h"

#include "engine/camera.h"
#include "engine/renderdevice.h"

TFrameState CurrentFrame;

namespace {

bool IsZero(const TVector3& v) { return v.x == 0.0f && v.y == 0.0f && v.z == 0.0f; }

// The node's own turn about its pivot: T(-P) * R * T(P).
TMatrix4 LocalTurn(const TSceneNode* node) {
  // A zero pivot skips both translations.
  if (IsZero(node->pivot)) return node->localRotation;
  return TranslationMatrix(-node->pivot) * node->localRotation * TranslationMatrix(node->pivot);
}

void Reaim(TSceneNode* node) { node->LookAtUp(node->target->worldMatrix[3], TVector3(0.0f, -1.0f, 0.0f)); }

void UpdateWorld(TSceneNode* node) {
  for (; node; node = node->nextSibling) {
    if (node->parent)
      node->worldMatrix = LocalTurn(node) * TranslationMatrix(node->position) * node->parent->worldMatrix;
    else
      node->worldMatrix = LocalTurn(node);
    // The target may be visited later in this walk, so Update reaims every node again once all
    // world matrices are built.
    if (node->target) Reaim(node);
    UpdateWorld(node->firstChild);
  }
}

void ReaimTargets(TSceneNode* node) {
  for (; node; node = node->nextSibling) {
    if (node->target) Reaim(node);
    ReaimTargets(node->firstChild);
  }
}

void Push(TSceneNode*& list, TSceneNode* node) {
  // Pushing prepends, so each list holds nodes in the reverse of visit order.
  node->listLink = list;
  list = node;
}

void Collect(TScene* scene, TSceneNode* node, TCamera* camera) {
  for (; node; node = node->nextSibling) {
    bool listed = false;
    switch (node->kind) {
      case kNodeLight:
        Push(scene->lightList, node);
        break;
      case kNodeSprites:
        listed = node->IsVisible();
        break;
      case kNodeVolume:
        Push(scene->volumeList, node);
        break;
      case kNodeCamera:
      case kNodeMesh:
      case kNodeMeshLike:
        listed = node->IsVisible() && InView(node, camera);
        break;
      default:
        break;
    }
    if (listed) {
      Push(scene->renderList, node);
      if (node->bounds.radius > CurrentFrame.largestRadius) CurrentFrame.largestRadius = node->bounds.radius;
    }
    // When the flag is set, the whole subtree is left out of every list.
    if (!(node->flags & kNodeChildrenNotCulled)) Collect(scene, node->firstChild, camera);
  }
}

}  // namespace

TScene::TScene() {
  kind = kNodeScene;
  scene = this;
  name = "scene";
}

int TScene::Update() {
  CurrentFrame.scene = this;
  UpdateWorld(this);
  ReaimTargets(this);
  return 1;
}

bool InView(const TSceneNode* node, const TCamera* camera) {
  // Nodes with non-finite bounds always count as in view.
  if (!node->bounds.IsFinite()) return true;
  const TVector3 d = node->worldMatrix[3] - camera->worldMatrix[3];
  const float r = node->bounds.radius;
  // For example, with a camera radius of 100 and a node radius of 5, a distance of 110 fails.
  if (d.Length() > camera->bounds.radius + r) return false;
  // The depth is taken along the camera's third matrix row and must lie within [-r, far + r].
  const float z = d.Dot(camera->worldMatrix[2]);
  return z >= -r && z <= camera->GetFar() + r;
}

int TScene::Cull(TCamera* camera) {
  CurrentFrame.camera = camera;
  CurrentFrame.largestRadius = 0.0f;
  renderList = lightList = volumeList = nullptr;
  Collect(this, this, camera);

  // For example, a largest radius of 10 and a camera radius of 100 give a reach of 120. A light of
  // radius 30 is then kept only when nearer than 150.
  const float reach = 2.0f * CurrentFrame.largestRadius + camera->bounds.radius;
  TSceneNode* kept = nullptr;
  for (TSceneNode* light = lightList; light;) {
    TSceneNode* next = light->listLink;
    const float distance = camera->worldMatrix[3].DistanceTo(light->worldMatrix[3]);
    if (!light->bounds.IsFinite() || reach + light->bounds.radius > distance) Push(kept, light);
    light = next;
  }
  lightList = kept;
  return 1;
}

int TScene::Render(TRenderDevice* device, TCamera* camera) {
  // A camera belonging to another scene is refused with 0.
  if (!device || !camera || camera->scene != this) return 0;
  device->SetFog(&fog);
  device->ambient = ambient;
  device->SetViewMatrix(&camera->worldMatrix);
  // The aspect passed is always 1.
  if (camera->IsPerspective())
    device->SetPerspective(camera->GetFocal(), 1.0f, camera->GetNear(), camera->GetFar());
  else
    device->SetOrthographic(camera->left, camera->top, camera->right, camera->bottom, camera->GetNear(),
                            camera->GetFar());
  renderedMeshes = 0;
  for (TSceneNode* node = renderList; node; node = node->listLink) node->Render(device, camera);
  return 1;
}
