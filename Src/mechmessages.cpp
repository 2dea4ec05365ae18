// The mechanic's messages, completed jobs and skill advances.

#include <bit>

#include "Src/auto.h"
#include "Src/jukebox.h"
#include "Src/mechanic.h"
#include "Src/skills.h"
#include "base/tstring.h"

namespace {

// Serves as the plural test for part names: "Tires" counts as plural, "Hood" does not, and an
// empty name is singular.
bool EndsInS(const TString& text) {
  const int n = text.GetLength();
  return n > 0 && (text[n - 1] == 's' || text[n - 1] == 'S');
}

}  // namespace

void TMechanic::ShowNoCashMessage() { ShowMessage("* Bummer *", "You don't have the cash!"); }

void TMechanic::ShowCarLotFullMessage() {
  ShowMessage("* Car Lot Full *", "Your Car Lot is full. Auction some of your cars to make room.");
}

void TMechanic::ShowCarCompleteMessage() {
  // Nothing is shown without a current car, for developer ids (666 and up), or during a job.
  if (!currentCar || id > FirstDeveloperMechanicId - 1 || currentJob) return;
  if (JukeBox) JukeBox->PlayNextJingle();
  TString cost;
  // The cost is shown with two decimals; repairTime is divided by 1000 before it is formatted.
  cost.Format("%4.2f", double(currentCar->repairCost));
  const TString text = TString(
                           "Congratulations! You've fixed this baby up to Top Condition. And it only took "
                           "you ") +
                       FormatDuration(currentCar->repairTime / 1000, false) + ". You spent a total of $" +
                       cost + ".";
  ShowMessage("Car Complete", text);
}

void TMechanic::ShowAssemblyError() {
  // Only the first id in partCheck names the part; a check with no ids shows nothing.
  if (!currentCar || !currentCar->model || partCheck.count < 1) return;
  const TPartData* type = currentCar->model->LookupPartData(partCheck.ids[0]);
  const TString part = type ? type->name : TString();
  // The verb and the article follow the name: "Tires" gives " are " and "some", and a singular
  // name starting with a vowel gets "an".
  const bool plural = EndsInS(part);
  const char* verb = plural ? " are " : " is ";
  TString text;
  switch (partCheck.code) {
    case kCheckAlreadyOn:
      if (plural) {
        text = TString("There's already some ") + part + " on the car. Remove those first.";
      } else {
        text = "There's already a";
        if (part.GetLength() > 0 && IsVowel(part[0])) text += "n";
        text += TString(" ") + part + " on the car. Remove that first.";
      }
      break;
    case kCheckMissingAttachDeps:
      text = TString("You can't attach that part until the ") + part + verb + "attached.";
      break;
    case kCheckHasDependants:
      text = TString("You can't remove that part until the ") + part + verb + "taken off.";
      break;
    case kCheckBroken:
      text = "That part's too messed up. It won't last ten minutes. You'll have to scrap it.";
      break;
    case kCheckConflict:
      text = TString("That part replaces the ") + part + ", which" + verb + "already attached.";
      break;
    // Any other check code shows no message.
    default:
      return;
  }
  ShowMessage("Assembly Error!", text);
}

bool TMechanic::IsJobCompleted(int n) const {
  if (n < 0 || n >= CompletedJobBits) return false;
  // Bit n lives in word n / 32 at position n % 32; e.g. job 37 is bit 5 of word 1.
  return (completedJobs[n / 32] >> (n % 32) & 1u) != 0;
}

int TMechanic::CompletedJobCount() const {
  int count = 0;
  // popcount counts the set bits of each of the 64 words.
  for (std::uint32_t word : completedJobs) count += std::popcount(word);
  return count;
}

bool TMechanic::ExpectsJobOffer() const { return autoJobRequest && !jobOffersHeld; }

void TMechanic::MarkJobCompleted(int n) {
  // An out-of-range n sets no bit, yet the count logic below still runs.
  if (n >= 0 && n < CompletedJobBits) completedJobs[n / 32] |= 1u << (n % 32);
  // Once the automatic request is off, completing a job shows nothing and changes nothing more
  // here.
  if (!autoJobRequest) return;
  const int count = CompletedJobCount();
  // The first completed job shows two messages in turn; counts 2 and 3 change nothing.
  if (count == 1) {
    ShowMessage("Congratulations", "Way to go. You've just completed your first job as a Hobwright.");
    ShowMessage("The Future",
                "With any luck, more jobs will roll in until you can afford to buy your own cars.");
  } else if (count > 3) {
    // The game stops offering jobs by itself from the fourth one on.
    autoJobRequest = false;
  }
}

void TMechanic::CheckSkillAdvance() {
  const int jobs = CompletedJobCount();
  const int carCount = CarCount();
  // AdvanceSkill moves only one level above the current one, so the tests run in rising level
  // order. E.g. a level-0 mechanic with exactly 9 jobs and 15000 cash rises to level 2 in one
  // call. With 15000 cash and no jobs, it stays at 0.
  if (jobs == 9) AdvanceSkill(1);
  if (jobs == 20) AdvanceSkill(2);
  if (cash >= 15000.0f) AdvanceSkill(2);
  if (carCount > 4) AdvanceSkill(2);
  if (cash >= 35000.0f) AdvanceSkill(3);
  if (carCount > 10) AdvanceSkill(3);
  if (cash >= 120000.0f) AdvanceSkill(4);
}

void TMechanic::AdvanceSkill(int level) {
  // The level must be exactly one above the current index and below SkillLevelCount; repeated or
  // skipped levels are ignored.
  if (level != skillLevel->index + 1 || level >= SkillLevelCount) return;
  const TSkillLevel* old = skillLevel;
  skillLevel = GetSkillLevel(old->index + 1);
  ShowMessage("Skill Advance", TString("Congratulations! You just moved up from ") + old->name +
                                   " skill to the " + skillLevel->name + " skill level!");
  // The cars message is skipped on the advance into level 1.
  if (skillLevel->index != 1) {
    ShowMessage("Available Cars",
                "You'll have access to more cars in the Auction, and there may be new jobs to complete.");
  }
}
