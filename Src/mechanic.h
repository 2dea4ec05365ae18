#pragma once
// The mechanic: the player's profile (name, cash, skill, cars, parts banks,
// decals, completed jobs, working time) and every action the player takes on
// money, cars and parts. Each mechanic is saved in its own tagged file,
// "Data\Mechanics\<id>.mek".
//
// The units: mechanic.cpp (lifetime, lists, banks), mechsave.cpp (the file),
// mechmoney.cpp (money and cars), mechparts.cpp (parts, yard, decals, time),
// mechmessages.cpp (messages, jobs and skill). The money of a job is in
// Src/Job/jobmoney.h.

#include <cstdint>

#include "Src/messagebox.h"
#include "Src/partcheck.h"
#include "Src/textarea.h"
#include "base/ptrarray.h"
#include "base/serializable.h"
#include "base/tstring.h"

class TAuto;
class TDecal;
class TDecalData;
class TJob;
class TPart;
class TPartsBank;
class TVSound;
struct TSkillLevel;

// Ids from this one up belong to developer mechanics, never auto-saved.
constexpr int FirstDeveloperMechanicId = 666;
// The car lot's room.
constexpr int MaxCarLotCars = 12;
// Completed-job bits: 64 ints, bit n in int n / 32.
constexpr int CompletedJobWords = 64;
constexpr int CompletedJobBits = CompletedJobWords * 32;

class TMechanic : public TSerializable {
 public:
  TMechanic(const TString& name, int id, float cash, int skillIndex);
  // Deletes the cars, banks and decals it owns.
  ~TMechanic() override;
  TMechanic(const TMechanic&) = delete;
  TMechanic& operator=(const TMechanic&) = delete;

  // Profile and file (mechanic.cpp, mechsave.cpp).
  void Reset(const TString& newName, int newId, float newCash, int skillIndex);
  void Clear();
  void LoadSounds();
  // Reads the profile file of the id. False, with the id kept and the
  // mechanic marked unreadable, when the file cannot be read as a profile
  // or names a car model or part type the game cannot load (missingContent
  // then says which).
  bool Load();
  // Writes the profile file; false when it was not written (an unreadable
  // profile is never saved over). A file that cannot be written keeps its
  // previous contents, and the reason goes to the log and to the player.
  bool Save();
  // Saves outside a job only: during one the file keeps the profile from
  // before it. False when nothing was written.
  bool SaveOutsideJob();
  // SaveOutsideJob, for a player's mechanic only (never a developer's).
  bool AutoSave();
  void Load(TTagReader& reader) override;
  using TSerializable::Save;
  void Save(TTagWriter& writer) override;

  // Cars in the car lot (its empty slots not counted).
  int CarCount() const;
  TAuto* AddNewCar(int modelNumber);
  // Gives a car that comes in the career counter's number, or, when another
  // car holds that one (the counter stops at its largest value), the nearest
  // number no other car holds; then counts the car.
  void NumberNewCar(TAuto* car);
  // A car that shares its number with a later car in the lot takes a number
  // no car holds: the later one was numbered last, so it keeps the number.
  void SeparateCarNumbers();
  // The counter's number when no car but this one holds it, otherwise the
  // nearest above it, or below it when none above is free.
  int FreeCarNumber(const TAuto* car) const;
  void ShowCurrentCar();
  int FindPartsBank(int modelNumber) const;
  void SelectPartsBank(TAuto* car);

  // Money and cars (mechmoney.cpp).
  bool CanAfford(int dollars) const;
  bool Spend(int dollars, bool playSound);
  void AddRepairCost(int dollars);
  void DrawCash();
  void DrawName();
  void BuyCar(TAuto* car, int price);
  void SellCurrentCar(int price);

  // Parts, yard, decals and time (mechparts.cpp).
  bool RemovePart(TPart* part);
  bool AttachPart(TPart* part);
  bool RepairPart(TPart* part);
  void RepairAll(int region);
  bool ScrapPart(TPart* part);
  void MoveToYard(TPart* part);
  bool BuyYardPart(TPart* part);
  void SeedYard(TAuto* car);
  void RefreshYard();
  bool UseDecal(TDecal* decal);
  bool BuyDecal(TDecalData* decalType);
  void UpdateWorkTime();
  void AddCarWorkTime();

  // Messages, jobs and skill (mechmessages.cpp).
  void ShowNoCashMessage();
  void ShowCarLotFullMessage();
  void ShowCarCompleteMessage();
  void ShowAssemblyError();
  // The game offers a job by itself: the automatic job request is on and
  // the jobs are not held back for their cars.
  bool ExpectsJobOffer() const;
  bool IsJobCompleted(int n) const;
  int CompletedJobCount() const;
  void MarkJobCompleted(int n);
  void CheckSkillAdvance();
  void AdvanceSkill(int level);

  // The one modal message of the game model: the message box with button 0.
  virtual void ShowMessage(const TString& title, const TString& text);
  // The message box shows all of the text, nothing cut.
  bool MessageShowsWhole(const TString& text) const { return messageBox.ShowsWhole(text); }

  TString name;
  int id = 0;
  float cash = 0.0f;
  const TSkillLevel* skillLevel = nullptr;
  int totalWorkTime = 0;
  std::int32_t lastWorkTimeTick = 0;
  TTextArea cashArea{515, 49, 635, 82};
  TPartCheck partCheck{};
  TMessageBox messageBox;
  std::uint32_t completedJobs[CompletedJobWords] = {};
  TVSound* rattleSound = nullptr;
  TVSound* flushSound = nullptr;
  TVSound* repairSound = nullptr;
  TVSound* cashRegisterSound = nullptr;
  TPtrArray<TDecal> decals{0, TPtrArray<TDecal>::KeepItem, 16};
  TAuto* currentCar = nullptr;
  int careerCarCounter = 0;
  TPtrArray<TAuto> cars{0, TPtrArray<TAuto>::KeepItem, 16};
  TJob* currentJob = nullptr;
  bool autoJobRequest = true;
  // The jobs left wait for job or car files that cannot be read, or for a
  // disk that takes the profile: none is offered by itself for the rest of
  // the session, yet the profile keeps its request, so they come once the
  // files are mended. Never saved.
  bool jobOffersHeld = false;
  TPartsBank* currentPartsBank = nullptr;
  TPtrArray<TPartsBank> partsBanks{0, TPtrArray<TPartsBank>::KeepItem, 16};

  // Set when Load could not read the profile file; Save then refuses.
  bool unreadable = false;
  // What the profile that Load refused names and the game cannot load
  // (FindMissingContent); empty otherwise.
  TString missingContent;

 private:
  void PlaySound(TVSound* sound);
  void GiveSoundsBack();
};

// The signed-in mechanic; null before sign-in.
extern TMechanic* CurrentMechanic;

// "Data\Mechanics\<id>.mek"; the folder is made on the way.
TString MechanicFilePath(int id);

// Removes what saves killed part-way left in the profile folder; for the
// start, before anything is saved.
void RemoveStaleSaveFiles();
