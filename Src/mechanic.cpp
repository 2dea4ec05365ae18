/*
 * Manages the mechanic's lifetime and lists. Reset sets every profile field from its arguments.
 * Clear deletes the decals, cars and parts banks held in lists whose own deleters do nothing, and
 * nulls the current car, bank and job with them. LoadSounds takes references on four shared sounds
 * that GiveSoundsBack returns, so the two stay paired. A new car goes through AddNewCar, which
 * fills it at random from the skill level, then selects or creates its parts bank, then numbers
 * it.
 */
#include "Src/mechanic.h"

#include "Src/Decals/decal.h"
#include "Src/auto.h"
#include "Src/frameclock.h"
#include "Src/partsbank.h"
#include "Src/resourcer.h"
#include "Src/skills.h"
#include "Src/vsound.h"
#include "base/fileutil.h"

TMechanic* CurrentMechanic = nullptr;

TString MechanicFilePath(int id) {
  // E.g. id 12 gives DataFolder + "Mechanics\12.mek".
  TString path = DataFolder + "Mechanics\\";
  MakePath(path);
  TString number;
  number.Format("%i", id);
  return path + number + ".mek";
}

TMechanic::TMechanic(const TString& newName, int newId, float newCash, int skillIndex) {
  Reset(newName, newId, newCash, skillIndex);
}

TMechanic::~TMechanic() {
  // The lists do not own their items; a mechanic that goes away takes its
  // cars, banks and decals with it.
  Clear();
  GiveSoundsBack();
}

void TMechanic::Reset(const TString& newName, int newId, float newCash, int skillIndex) {
  name = newName;
  id = newId;
  cash = newCash;
  // The car, bank and decal lists are left as they are; only Clear empties them.
  skillLevel = GetSkillLevel(skillIndex);
  currentCar = nullptr;
  currentPartsBank = nullptr;
  currentJob = nullptr;
  careerCarCounter = 0;
  totalWorkTime = 0;
  // Work time is counted from the current GameClock reading.
  lastWorkTimeTick = GameClock;
  cashArea.rect = TRect(515, 49, 635, 82);
  for (std::uint32_t& word : completedJobs) word = 0;
  autoJobRequest = true;
  jobOffersHeld = false;
  // unreadable and missingContent are cleared too, so a reset mechanic can be saved again.
  unreadable = false;
  missingContent = TString();
}

void TMechanic::Clear() {
  // Each item is deleted before its list is cleared, because the lists keep their items on Clear.
  for (TDecal*& decal : decals) {
    delete decal;
    decal = nullptr;
  }
  decals.Clear();
  for (TAuto*& car : cars) {
    delete car;
    car = nullptr;
  }
  cars.Clear();
  for (TPartsBank*& bank : partsBanks) {
    delete bank;
    bank = nullptr;
  }
  partsBanks.Clear();
  for (std::uint32_t& word : completedJobs) word = 0;
  currentJob = nullptr;
  currentCar = nullptr;
  currentPartsBank = nullptr;
}

void TMechanic::LoadSounds() {
  messageBox.Load();
  // Sounds from an earlier call are given back first, so two calls still hold one reference per
  // sound.
  GiveSoundsBack();
  rattleSound = Resourcer.LoadSound("rattle\\rattle12.wav", true, true);
  flushSound = Resourcer.LoadSound("misc\\toilet2.wav", true, true);
  repairSound = Resourcer.LoadSound("misc\\repair.wav", true, true);
  cashRegisterSound = Resourcer.LoadSound("misc\\cashreg.wav", true, true);
}

void TMechanic::GiveSoundsBack() {
  for (TVSound** sound : {&rattleSound, &flushSound, &repairSound, &cashRegisterSound}) {
    // Every pointer is nulled whether or not it held a sound, so a second call gives nothing back
    // twice.
    if (*sound) Resourcer.Unref(*sound);
    *sound = nullptr;
  }
}

void TMechanic::PlaySound(TVSound* sound) {
  if (sound) sound->Play();
}

// During a job nothing is written and the result is false.
bool TMechanic::SaveOutsideJob() { return !currentJob && Save(); }

// Ids from FirstDeveloperMechanicId (666) up are never written by this path.
bool TMechanic::AutoSave() { return id < FirstDeveloperMechanicId && SaveOutsideJob(); }

int TMechanic::CarCount() const {
  int n = 0;
  // Null slots are empty car-lot places and are not counted.
  for (TAuto* car : cars) n += car != nullptr;
  return n;
}

TAuto* TMechanic::AddNewCar(int modelNumber) {
  auto* car = new TAuto(modelNumber);
  cars.Add(car);
  currentCar = car;
  // Drawn one after the other, in this order.
  const float centre = skillLevel->RandomCondition();
  const float spread = skillLevel->RandomConditionSpread();
  const float fraction = skillLevel->RandomPartFraction();
  car->PopulateRandom(centre, spread, fraction);
  // The bank is chosen before the car is numbered; NumberNewCar then advances the career counter.
  SelectPartsBank(car);
  NumberNewCar(car);
  return car;
}

void TMechanic::ShowCurrentCar() {
  if (currentCar) currentCar->ShowForWorkshop();
}

int TMechanic::FindPartsBank(int modelNumber) const {
  for (unsigned int i = 0; i < partsBanks.GetCount(); ++i) {
    if (partsBanks[i] && partsBanks[i]->modelNumber == modelNumber) return int(i);
  }
  return -1;
}

void TMechanic::SelectPartsBank(TAuto* car) {
  if (!car || !car->model) return;
  const int index = FindPartsBank(car->model->modelNumber);
  if (index >= 0) {
    currentPartsBank = partsBanks[unsigned(index)];
    return;
  }
  auto* bank = new TPartsBank(car->model->modelNumber);
  // SetAt at index GetCount appends the bank. A model met for the first time also gets its yard
  // seeded from this car.
  partsBanks.SetAt(bank, partsBanks.GetCount());
  currentPartsBank = bank;
  SeedYard(car);
}

void TMechanic::ShowMessage(const TString& title, const TString& text) { messageBox.Message(title, text, 0); }
