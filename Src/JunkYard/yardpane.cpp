/*
 * The junkyard's 3D view. It owns the room's textures and materials. LoadScene reads the room once
 * and hands it to the area, which finds the shelves and takes the scene for its walking camera.
 * Draw renders one frame into the pane's rect and then paints the mouse pointer over it.
 */
#include "Src/JunkYard/yardpane.h"

#include "Src/eventdispatcher.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/load3ds.h"
#include "engine/renderdevice.h"
#include "engine/texture.h"

TYardPane::TYardPane() {
  rect = TRect(83, 97, 548, 385);
  area.view = this;
}

TYardPane::~TYardPane() {
  // Each node owns its texture, so the textures are deleted here before the list is emptied.
  for (TTextureList::TNode* node = textures.GetHead(); node; node = node->next) delete node->texture;
  textures.Clear();
}

void TYardPane::LoadScene() {
  const TString path = DataFolder + "Scenes\\JunkYard.3ds";
  T3dsLoader loaded(path.GetText(), (DataFolder + "Scenes\\").GetText(), &textures);
  if (loaded.Failed() || !loaded.GetScene())
    FatalLog->Begin("Src\\JunkYard\\yardpane", __LINE__).Append("error loading JunkYard mesh").End();
  area.Setup(&loaded);
  // The materials are kept past the loader, which ends with this method.
  for (int i = 0; i < loaded.GetMaterialCount(); ++i) sceneMaterials.emplace_back(loaded.GetMaterial(i));
  area.LoadSounds();
}

void TYardPane::Draw() {
  TRenderDevice* device = VideoSystem->GetDevice();
  TMousePointer& pointer = EventDispatcher.pointer;
  device->Frame(0);
  const TVector3 clear(0.12f, 0.12f, 0.14f);
  device->SetClearColour(&clear);
  device->SetViewport(rect.left, rect.top, rect.Width(), rect.Height());
  device->ClearAll();
  device->Frame(1);
  area.Render();
  device->Frame(1);
  // The pointer is painted onto the back buffer over a saved copy of what lay under it. That copy
  // is restored after the flip, so the next render starts from clean ground.
  pointer.SaveBackground(kBackBuffer);
  pointer.Draw(kBackBuffer);
  device->Frame(2);
  pointer.RestoreBackground(kBackBuffer, pointer.position);
}
