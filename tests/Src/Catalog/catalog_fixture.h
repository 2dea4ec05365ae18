#pragma once
// The catalog beside the test workshop: its four pictures each of one cube
// colour, the fonts its grids and the message box draw with, the message
// box's pictures, a second car model ("Lorry", in the second model file the
// game reads) with more body parts than one spread holds and no parts in its
// other regions, and two decal types.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Src/Catalog/catalog.h"
#include "Src/Decals/decal.h"
#include "Src/Decals/decal_fixture.h"
#include "Src/Decals/decaldata.h"
#include "Src/Decals/globdecal.h"
#include "Src/WorkShop/workshop_fixture.h"
#include "Src/game_files.h"
#include "Src/part.h"
#include "Src/partdata.h"
#include "Src/partsbank.h"
#include "platform/clock.h"

constexpr int CatalogBare = Cube(2, 2, 2);
constexpr int CatalogUp = Cube(0, 0, 3);
constexpr int CatalogDown = Cube(3, 3, 0);
constexpr int CatalogDecals = Cube(1, 2, 1);

// Points inside the controls.
inline const TPoint kTabPoints[] = {{600, 175}, {604, 276}, {609, 373}, {39, 177}};
inline const TPoint kBackPoint{415, 64};
inline const TPoint kPrevPoint{82, 442};
inline const TPoint kNextPoint{554, 442};
inline const TPoint kGutter{319, 270};

constexpr int kLorryModel = 3;
constexpr int kLorryBodyParts = 23;

// Every part of the lorry is a body panel of its own mesh.
inline TCarModelSpec LorrySpec() {
  static std::vector<std::string> names;
  static std::vector<std::string> meshes;
  names.clear();
  meshes.clear();
  for (int i = 0; i < kLorryBodyParts; ++i) {
    names.push_back("Panel " + std::to_string(i + 1));
    meshes.push_back("panel" + std::to_string(i + 1));
  }
  TCarModelSpec plan;
  plan.number = kLorryModel;
  plan.name = "Lorry";
  for (int i = 0; i < kLorryBodyParts; ++i) {
    TPartSpec part{i + 1, names[std::size_t(i)].c_str(), 2, meshes[std::size_t(i)].c_str(), {}, {}};
    part.costMax = 20.0f + float(i);
    plan.parts.push_back(part);
    plan.meshes.push_back({meshes[std::size_t(i)].c_str()});
  }
  return plan;
}

class CatalogTest : public WorkShopTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("Data/Cars");
    WriteCarModel("Data/Cars/cab.car", LorrySpec());
    WriteCubeTga("Data/GfxDemo/Catalog.tga", 640, 480, [](int, int) { return CatalogBare; });
    WriteCubeTga("Data/GfxDemo/CatalogUP.tga", 640, 480, [](int, int) { return CatalogUp; });
    WriteCubeTga("Data/GfxDemo/CatalogDN.tga", 640, 480, [](int, int) { return CatalogDown; });
    WriteCubeTga("Data/GfxDemo/CatalogDC.tga", 640, 480, [](int, int) { return CatalogDecals; });
    std::filesystem::create_directories("Data/Decals");
    decaltest::WritePack("Data/Decals/stripes.dpk",
                         {{7, "Flames", 0, 4, 12.5f, 16}, {9, "Stars", 0, 10, 30.0f, 16}});
    WorkShopTest::SetUp();
    // The message box's pictures, where the workshop's own have not given
    // them.
    for (const char* name : {"Frame", "OkUP", "OkDN", "CancelUP", "CancelDN"}) {
      const std::string path = std::string("Data/GfxDemo/Overlays/Dialog/") + name + ".tga";
      if (!std::filesystem::exists(path))
        WriteCubeTga(path, name[0] == 'F' ? 240 : 50, name[0] == 'F' ? 180 : 20,
                     [](int, int) { return Cube(1, 1, 3); });
    }
    ASSERT_TRUE(MakeBlitFontPicture(94, 6, true).SaveBmp("Data/TinyBlack.bmp"));
    ASSERT_TRUE(MakeBlitFontPicture(94, 8, true).SaveBmp("Data/DialogFont.bmp"));
    ASSERT_TRUE(MakeBlitFontPicture(94, 8).SaveBmp("Data/DialogTitle.bmp"));
    TinyBlackFont = new TBlitFont("Data\\TinyBlack.bmp", FullCharset, 6, true, false, 0.4f);
    DialogFont = new TBlitFont("Data\\DialogFont.bmp", FullCharset, 6, true, false, 0.6f);
    DialogTitleFont = new TBlitFont("Data\\DialogTitle.bmp", FullCharset, 6, false, true, 0.4f);
    LoadAllDecalData();
    ASSERT_EQ(AllDecalData.GetCount(), 2u);
    Catalog = new TCatalog;
    Catalog->Load();
  }
  void TearDown() override {
    plat::SetVirtualClockStep(0);
    delete Catalog;
    Catalog = nullptr;
    if (mechanic) mechanic->currentJob = nullptr;
    DeleteAllDecalData();
    for (TBlitFont** font : {&TinyBlackFont, &DialogFont, &DialogTitleFont}) {
      delete *font;
      *font = nullptr;
    }
    WorkShopTest::TearDown();
  }

  // The workshop with the test Mustang, the tool and region given, then the
  // catalog opened through the workshop's Catalog button.
  void OpenFromWorkShop(int tool, int region) {
    WorkShop->SetActive();
    WorkShop->currentRegion = region;
    WorkShop->MakeToolCurrent(tool);
    Click(580, 294);
    Frame();
  }

  // The mechanic's message box, for the questions that buying asks.
  void LoadMessageBox() { mechanic->LoadSounds(); }
  // The middle of the question's first (OK) or second (Cancel) button.
  TPoint AnswerPoint(bool ok) const {
    const TMessageBox& box = mechanic->messageBox;
    const TPoint corner = ok ? box.leftButtonPoint : box.rightButtonPoint;
    const TKitImage* picture = box.upImages[ok ? 0 : 1];
    return TPoint(corner.x + picture->Width() / 2, corner.y + picture->Height() / 2);
  }

  // A click the modal question waits for: the virtual clock moves on each
  // time it is read, so that the dialog's own frames reach the scripted
  // answer.
  void ClickAndAnswer(TPoint item, TPoint answer) {
    plat::SetVirtualClockStep(1);
    const std::uint32_t t = Next();
    plat::ScriptMouseMove(t, item.x, item.y);
    plat::ScriptButtonDown(t + 40, plat::MouseLeft);
    plat::ScriptButtonUp(t + 100, plat::MouseLeft);
    plat::ScriptMouseMove(t + 400, answer.x, answer.y);
    plat::ScriptButtonDown(t + 440, plat::MouseLeft);
    plat::ScriptButtonUp(t + 500, plat::MouseLeft);
    for (int i = 0; i < 100 && plat::ScriptedInputPending() > 0; ++i) Frame();
    plat::SetVirtualClockStep(0);
    Frame();
  }

  // The centre of part cell i of the spread (left page first, row by row).
  static TPoint PartCell(int i) {
    const int page = i / 10, column = i % 2, row = i % 10 / 2;
    return TPoint(58 + page * 273 + 15 + column * 117 + 51, 105 + 15 + row * 63 + 24);
  }
  // The thumbnail of decal button i of the spread.
  static TPoint DecalCell(int i) {
    const int page = i / 16, column = i % 4, row = i % 16 / 4;
    return TPoint((page ? 348 : 75) + column * 56 + 24, 114 + row * 80 + 24);
  }

  std::vector<std::string> PartTypeNames() const {
    std::vector<std::string> names;
    for (TPartData* type : Catalog->partList.partTypes)
      if (type) names.push_back(type->name.GetText());
    return names;
  }
  std::vector<std::string> ShownPartTypeNames() const {
    std::vector<std::string> names;
    for (TPartButton* button : Catalog->partList.buttons)
      if (button && button->partData) names.push_back(button->partData->name.GetText());
    return names;
  }
  bool IsChild(const TUIElement* element) const {
    for (const TUIElement* child : Catalog->children)
      if (child == element) return true;
    return false;
  }
  int BinCount() const {
    int count = 0;
    if (mechanic->currentPartsBank)
      for (TPart* part : mechanic->currentPartsBank->binParts) count += part != nullptr;
    return count;
  }
};
