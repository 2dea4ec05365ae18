#pragma once
// The junkyard's 3D view: the junkyard room with the yard's parts on its
// shelves, walked through with the walking camera.

#include <memory>
#include <vector>

#include "Src/JunkYard/yardarea.h"
#include "Src/container.h"
#include "engine/material.h"
#include "engine/texturelist.h"

class TYardPane : public TPanel {
 public:
  TYardPane();
  // Frees what the walking camera does not: the room's materials and
  // textures.
  ~TYardPane() override;

  // The room "Scenes\JunkYard.3ds"; a room that cannot be read is fatal.
  void LoadScene();
  // One whole frame of the pane, pointer included.
  void Draw();

  TYardArea area;
  TTextureList textures;
  std::vector<std::unique_ptr<TMaterial>> sceneMaterials;
};
