#include "Src/JunkYard/yardarea.h"

#include <string>
#include <vector>

#include "base/debugger.h"
#include "engine/camera.h"
#include "engine/meshnode.h"
#include "engine/scene.h"
#include "engine/scene3ds.h"

namespace {

// "Shelf01", "Shelf02", ... "Shelf10": at least two digits.
std::string ShelfName(int n) { return std::string(n < 10 ? "Shelf0" : "Shelf") + std::to_string(n); }

}  // namespace

TYardArea::~TYardArea() { shelves.Clear(); }

void TYardArea::Setup(T3dsScene* loaded) {
  // Looked up before the walking camera takes the scene over: it deletes
  // the markers, and a look-up would pass over them.
  std::vector<TMeshNode*> found;
  for (int n = 1;; ++n) {
    TMeshNode* shelf = loaded->FindObject(ShelfName(n).c_str());
    if (!shelf) break;
    found.push_back(shelf);
  }
  TWalkAbout::Setup(loaded);
  for (unsigned int i = 0; i < found.size(); ++i) {
    auto* shelf = new TShelf(scene);
    shelves.SetAt(shelf, i);
    shelf->SetGeometry(found[i]);
  }
  eyeHeight = camera->position.y - floorPosition.y;
}

void TYardArea::AddPart(TPart* part) {
  if (!part) return;
  if (shelves.GetCount() == 0)
    FatalLog->Begin("Src\\JunkYard\\yardarea", 138).Append("No shelves for this JunkYard Area!").End();
  for (TShelf* shelf : shelves) {
    if (!shelf || shelf->full) continue;
    if (shelf->PlacePart(part)) return;
  }
}

void TYardArea::Clear() {
  for (TShelf* shelf : shelves)
    if (shelf) shelf->Clear();
}
