/*
 * Runs the catalog screen. The constructor colours the part grid and adds it, the tabs and the
 * buttons as children; Load fetches the pictures and sounds and lays both grids across the two
 * pages. SetActive picks the page from the workshop's tool and calls Fill, which swaps the part
 * and decal grids in and out of the children, fills the part grid with the types of the car's
 * model for that region that the job allows, and sets the page buttons. Paging goes to whichever
 * grid is a child at the time, and OnRefresh draws the part grid only while it is dirty and shown.
 */
#include "Src/Catalog/catalog.h"

#include <initializer_list>

#include "Src/Decals/globdecal.h"
#include "Src/Job/job.h"
#include "Src/WorkShop/workshop.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/eventdispatcher.h"
#include "Src/mechanic.h"
#include "Src/partdata.h"
#include "Src/pastefuncs.h"
#include "Src/resourcer.h"
#include "Src/screens.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "engine/renderdevice.h"
#include "platform/kit/kitimage.h"

namespace {

// Each page holds a 2 by 5 grid with 15-pixel gaps; a grid runs on from the left page to the
// right.
const TRect kLeftPage(58, 105, 308, 436);
const TRect kRightPage(331, 105, 581, 436);
constexpr int kGridColumns = 2;
constexpr int kGridRows = 5;
constexpr int kGridGap = 15;
// The whole car has no page of its own: it opens on the body's.
constexpr int kWholeCarPage = 2;

// A byte colour, placed mid-byte so that it lands on that entry however a
// matcher rounds.
TVector3 ByteColour(int r, int g, int b) {
  return TVector3((r + 0.5f) / 255.0f, (g + 0.5f) / 255.0f, (b + 0.5f) / 255.0f);
}
// The parts are mostly dark and mid-grey metal, which reads best on white;
// the light ones (chrome, lamps) stand out by the dark line round every
// part. The names keep the paper ground of their font.
const TVector3 kThumbnailGround = ByteColour(255, 255, 255);
const TVector3 kCaptionGround = ByteColour(224, 216, 196);
const TVector3 kPartOutline = ByteColour(28, 32, 40);

TDebugger& Info(int line) { return InfoLog->Begin("Src\\Catalog\\catalog", line); }

void OnBack(TButton*) { WorkShop->SetActive(); }
void OnNextPage(TButton*) { Catalog->NextPage(); }
void OnPrevPage(TButton*) { Catalog->PrevPage(); }
void OnPartClicked(TButton* button) { Catalog->BuyPart(static_cast<TPartButton*>(button)); }
void OnDecalClicked(TButton* button) { Catalog->BuyDecals(static_cast<TDecalButton*>(button)); }

// A grid counts as shown while it is among the children.
bool HasChild(const TContainer& owner, const TUIElement* child) {
  for (const TUIElement* each : owner.children)
    if (each == child) return true;
  return false;
}

// The slot is nulled rather than taken out, so the list keeps its length; ShowChild appends a new
// entry.
void RemoveChild(TContainer& owner, const TUIElement* child) {
  for (TUIElement*& each : owner.children)
    if (each == child) each = nullptr;
}

// Added only when absent, so filling the same page again adds nothing.
void ShowChild(TContainer& owner, TUIElement* child) {
  if (!HasChild(owner, child)) owner.children.Add(child);
}

// A page button: the click sound of turning a page, and no press sound.
void LoadPageButton(TImageButton& button, const TRect& area) {
  button.LoadCropped(area, "CatalogUP.tga", "CatalogDN.tga", "Catalog.tga");
  // The press sound LoadCropped loaded is given back.
  Resourcer.Unref(button.pressSound);
  button.pressSound = nullptr;
  button.clickSound = Resourcer.LoadSound("catalog\\catalog19.wav", true, true);
}

// The page that fits the workshop's tool: the ratchet's region, the spray
// can's decals, else the page of the last visit.
int PageForTool(int current) {
  // Without a workshop the page of the last visit stays. The ratchet on region 0, the whole car,
  // opens page 2; on region 3 it opens page 3.
  if (!WorkShop) return current;
  if (WorkShop->IsToolCurrent(kToolAirRatchet))
    return WorkShop->currentRegion == 0 ? kWholeCarPage : WorkShop->currentRegion;
  if (WorkShop->IsToolCurrent(kToolSprayCan)) return TCatalog::kDecalPage;
  return current;
}

}  // namespace

// The part grid starts as a child and the decal grid does not, matching previousPage 1.
TCatalog::TCatalog() : backButton(OnBack), nextButton(OnNextPage), prevButton(OnPrevPage) {
  rect = TRect(0, 0, 640, 480);
  partList.mode = kPartListPartTypes;
  partList.background = kThumbnailGround;
  partList.captionGround = kCaptionGround;
  partList.outline = kPartOutline;
  for (TUIElement* child :
       std::initializer_list<TUIElement*>{&partList, &tabs, &backButton, &nextButton, &prevButton})
    children.Add(child);
}

TCatalog::~TCatalog() {
  if (background) Resourcer.Unref(background);
  for (TButton* button : {static_cast<TButton*>(&backButton), static_cast<TButton*>(&nextButton),
                          static_cast<TButton*>(&prevButton)}) {
    if (button->pressSound) Resourcer.Unref(button->pressSound);
    if (button->clickSound) Resourcer.Unref(button->clickSound);
  }
  for (TImageButton& tab : tabs.tabs)
    if (tab.pressSound) Resourcer.Unref(tab.pressSound);
}

void TCatalog::Load() {
  // Kept until the destructor, which gives it back.
  background = Resourcer.LoadBitmap("Catalog.tga", true);
  tabs.Load();
  backButton.LoadCropped(TRect(332, 48, 499, 81), "CatalogUP.tga", "CatalogDN.tga", "CatalogUP.tga");
  LoadPageButton(nextButton, TRect(512, 436, 597, 449));
  LoadPageButton(prevButton, TRect(42, 436, 123, 449));

  partList.LayoutSpread(kLeftPage, kRightPage, kGridColumns, kGridRows, kGridGap, OnPartClicked, nullptr);

  decalList.LayoutSpread(kLeftPage, kRightPage, OnDecalClicked);
  decalList.SetDecalDataList(&AllDecalData);
  TKitImage* decalPages = Resourcer.LoadBitmap("CatalogDC.tga", true);
  const TRect& area = decalList.rect;
  // Cut to the grid's own rect, so the grid can draw it from its own corner; the whole sheet is
  // given back at once.
  decalBackground = std::make_unique<TKitImage>(decalPages->Crop(area));
  Resourcer.Unref(decalPages);
  decalList.background = decalBackground.get();
}

void TCatalog::SetActive() {
  Info(__LINE__).Append("Setting Catalog Active..").End();
  if (CurrentMechanic) CurrentMechanic->AutoSave();
  ShowScreen(this, background, true);
  // Dirty so that OnRefresh draws the grid again after the screen is shown.
  partList.SetDirty(true);
  // Chosen before Fill, which reads page.
  page = PageForTool(page);
  Fill();
  SendRefresh(this);
  Info(__LINE__).Append("..Catalog Set Active.").End();
}

void TCatalog::Fill() {
  tabs.ShowPage(page);
  TAuto* car = CurrentMechanic ? CurrentMechanic->currentCar : nullptr;
  // Without a car only the tabs change: the grids, the page buttons and previousPage stay as they
  // were.
  if (!car) return;
  if (page == kDecalPage) {
    // The types are counted again: they may have been loaded after set-up.
    decalList.SetDecalDataList(&AllDecalData);
    ShowChild(*this, &decalList);
    RemoveChild(*this, &partList);
    // The part grid leaves the children and its redrawCount is set back to 0.
    partList.redrawCount = 0;
    Repaint(false);
  } else {
    partList.Clear();
    const TJob* job = CurrentMechanic->currentJob;
    for (TPartData* type : car->model->partTypes)
      if (type && type->region == page && (!job || job->IsPartAllowed(*type))) partList.AddPartType(type);
    partList.Refill();
    // A swap back from the decals needs the background in both buffers, as the part grid draws
    // into each.
    if (previousPage == kDecalPage) {
      ShowChild(*this, &partList);
      RemoveChild(*this, &decalList);
      Repaint(true);
    }
  }
  UpdatePageButtons();
  // Set only after a fill with a car, so the swap checks above compare with the last page actually
  // shown.
  previousPage = page;
}

void TCatalog::Repaint(bool backBufferToo) {
  TMousePointer& pointer = EventDispatcher.pointer;
  // The pointer is hidden while the background is pasted over it. CurrentMechanic must not be null
  // here; Fill checks it before calling.
  pointer.Hide();
  PasteBitmapToScreen(kFrontBuffer, TPoint(0, 0), background);
  if (backBufferToo) PasteBitmapToScreen(kBackBuffer, TPoint(0, 0), background);
  CurrentMechanic->DrawName();
  CurrentMechanic->DrawCash();
  pointer.Show();
  SendRefresh(this);
}

void TCatalog::UpdatePageButtons() {
  const int flags = HasChild(*this, &decalList) ? decalList.GetPageFlags() : partList.GetPageFlags();
  // Flags come from whichever grid is a child at the time.
  prevButton.SetState((flags & kPageFlagPrevious) ? kButtonUp : kButtonDisabled);
  nextButton.SetState((flags & kPageFlagNext) ? kButtonUp : kButtonDisabled);
}

void TCatalog::NextPage() {
  const bool turned = HasChild(*this, &decalList) ? decalList.NextPage() : partList.NextPage();
  // The buttons change only when the page did turn.
  if (turned) UpdatePageButtons();
}

void TCatalog::PrevPage() {
  const bool turned = HasChild(*this, &decalList) ? decalList.PrevPage() : partList.PrevPage();
  if (turned) UpdatePageButtons();
}

void TCatalog::OnRefresh() {
  if (!partList.IsDirty() || !HasChild(*this, &partList)) return;
  TRenderDevice* device = VideoSystem->GetDevice();
  TMousePointer& pointer = EventDispatcher.pointer;
  // Cleared first, so one refresh draws the grid once.
  partList.SetDirty(false);
  device->Frame(0);
  partList.Draw();
  pointer.Update(true);
  device->Frame(1);
  pointer.SaveBackground(kBackBuffer);
  pointer.Draw(kBackBuffer);
  device->Frame(2);
  pointer.RestoreBackground(kBackBuffer, pointer.position);
}
