// The sample job files, loaded through the game's job loader: the jobs the
// game offers first, their stories and pictures, and customer cars that a
// player can put right within the fee.

#include "tools/sampledata/jobs.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/auto.h"
#include "Src/autodata.h"
#include "Src/mechanic.h"
#include "Src/part.h"
#include "Src/partcheck.h"
#include "Src/partdata.h"
#include "engine/jobrecords.h"
#include "gamedata_fixture.h"
#include "tools/sampledata/carkit.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/workshopart.h"

namespace {

class SampleJobs : public SampleGameData {
 protected:
  void SetUp() override {
    SampleGameData::SetUp();
    LoadAllJobs();
  }
  void TearDown() override {
    DeleteAllJobs();
    SampleGameData::TearDown();
  }
};

// A mechanic whose messages go nowhere.
class TQuietMechanic : public TMechanic {
 public:
  using TMechanic::TMechanic;
  void ShowMessage(const TString&, const TString&) override {}
};

// What a player does to a part that fails a condition: takes off whatever
// is in the way, puts a new part on, then everything taken off back on.
// Returns the catalog price of the new part.
float ReplacePart(TAuto& car, int id) {
  float spent = 0.0f;
  std::vector<int> putBack;
  const std::function<void(int)> takeOff = [&](int partId) {
    TPart* part = car.FindPart(partId);
    if (!part) return;
    TPartCheck check;
    if (!car.CanRemove(*part, check)) {
      const std::vector<int> blocking(check.ids, check.ids + check.count);
      for (int blocker : blocking) {
        if (!car.FindPart(blocker)) continue;
        takeOff(blocker);
        putBack.push_back(blocker);
      }
    }
    ASSERT_TRUE(car.CanRemove(*car.FindPart(partId), check));
    car.RemovePart(car.FindPart(partId));
  };
  takeOff(id);
  TPartCheck check;
  EXPECT_TRUE(car.CanAttach(id, check)) << "part " << id << " cannot go back on, code " << check.code;
  car.AddPart(id, 3.0f, 0.0f, 999999, true);
  spent += car.model->FindPartData(id)->costMax;
  for (auto it = putBack.rbegin(); it != putBack.rend(); ++it) {
    EXPECT_TRUE(car.CanAttach(*it, check));
    car.AddPart(*it, 3.0f, 0.0f, 999999, true);
  }
  return spent;
}

TEST_F(SampleJobs, TheGameLoadsThreeJobsFromTheTwoFiles) {
  ASSERT_EQ(AllJobs.GetCount(), 3u);
  ASSERT_EQ(JobFileNames.GetCount(), 2u);
  const struct {
    int id, model, file;
  } expected[] = {
      {0, sampledata::kMustangModel, 0}, {1, sampledata::kCabModel, 1}, {2, sampledata::kCabModel, 1}};
  for (unsigned int i = 0; i < 3; ++i) {
    EXPECT_EQ(AllJobs[i]->id, expected[i].id);
    EXPECT_EQ(AllJobs[i]->modelNumber, expected[i].model);
    EXPECT_EQ(AllJobs[i]->fileIndex, expected[i].file);
    EXPECT_NE(FindJob(expected[i].id), nullptr);
  }
}

TEST_F(SampleJobs, ANewMechanicIsOfferedTheTutorialThenTheCabJobs) {
  TQuietMechanic novice("Ann", 1, 500.0f, 0);
  TJob* first = ChooseNextJob(novice);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->id, 0);
  // The cab asks for a "Novice".
  novice.MarkJobCompleted(0);
  EXPECT_EQ(ChooseNextJob(novice), nullptr);
  TQuietMechanic handy("Bo", 2, 500.0f, 1);
  handy.MarkJobCompleted(0);
  TJob* next = ChooseNextJob(handy);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->modelNumber, sampledata::kCabModel);
}

TEST_F(SampleJobs, EveryJobTellsItsStoryWithPictures) {
  for (TJob* job : AllJobs) {
    SCOPED_TRACE(job->id);
    std::set<int> types;
    for (TJobPhase* phase : job->phases) {
      types.insert(phase->type);
      EXPECT_GT(phase->text.GetLength(), 20);
    }
    EXPECT_EQ(types, (std::set<int>{TJobPhase::Request, TJobPhase::Update, TJobPhase::Completion}));
    job->LoadPhaseImages();
    for (unsigned int i = 0; i < job->phases.GetCount(); ++i) {
      TKitImage* image = job->phases[i]->image;
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->Width(), 75);
      EXPECT_EQ(image->Height(), 75);
      EXPECT_EQ(image->PixelType(), VideoSystem->GetDevice()->Lock(2)->PixelType());
      VideoSystem->GetDevice()->Unlock();
      // Pictures differ from phase to phase.
      if (i > 0) {
        const TKitImage* before = job->phases[i - 1]->image;
        EXPECT_NE(0, std::memcmp(image->Pixels(), before->Pixels(), image->PixelBytes()));
      }
    }
    // Shown one after another on the screen, to look at.
    TKitImage sheet(75 * job->phases.GetCount(), 75, plat::kPixelPalette8);
    std::copy(GetSharedPalette(), GetSharedPalette() + 768, sheet.Palette());
    for (unsigned int i = 0; i < job->phases.GetCount(); ++i)
      for (int y = 0; y < 75; ++y)
        std::copy(job->phases[i]->image->Row(y), job->phases[i]->image->Row(y) + 75, sheet.Row(y) + 75 * i);
    Keep(sheet, "job" + std::to_string(job->id));
  }
}

// The view a text names just before the word "view" ending at `at`, as
// its button's label; -1 when what stands there is no label.
int LabelledView(const std::string& text, std::size_t at) {
  for (int view = 0; view < static_cast<int>(sampledata::kViewLabels.size()); ++view) {
    const std::string named = std::string(sampledata::kViewLabels[static_cast<std::size_t>(view)]) + " ";
    if (at >= named.size() && text.compare(at - named.size(), named.size(), named) == 0) return view;
  }
  return -1;
}

// The buttons carry names, not numbers: a text that sends the player to a
// view names its button, and the job lets the player into that view.
TEST_F(SampleJobs, TextsNameViewsByTheirButtonsLabels) {
  int named = 0;
  for (TJob* job : AllJobs) {
    for (TJobPhase* phase : job->phases) {
      const std::string text = phase->text.GetText();
      SCOPED_TRACE(text);
      std::string lower = text;
      for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (std::size_t at = lower.find("view"); at != std::string::npos; at = lower.find("view", at + 1)) {
        const bool word = (at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]))) &&
                          (at + 4 == lower.size() || !std::isalpha(static_cast<unsigned char>(lower[at + 4])));
        if (!word) continue;
        std::size_t after = at + 4;
        while (after < lower.size() && (lower[after] == ' ' || lower[after] == '#')) ++after;
        EXPECT_FALSE(after < lower.size() && std::isdigit(static_cast<unsigned char>(lower[after])))
            << "a view by number at " << at;
        const int view = LabelledView(text, at);
        EXPECT_GE(view, 0) << "\"view\" at " << at << " follows no button's label";
        if (view < 0) continue;
        EXPECT_TRUE(job->legalModes[view]) << "job " << job->id << " disables the view it names";
        ++named;
      }
    }
  }
  // The tips do send the player somewhere: the tutorial's and the cab jobs'.
  EXPECT_GE(named, 3);
}

TEST_F(SampleJobs, EachCustomerCarCanBePutRightWithinTheFee) {
  for (TJob* job : AllJobs) {
    SCOPED_TRACE(job->id);
    job->CreateCar();
    ASSERT_NE(job->car, nullptr);
    TAuto& car = *job->car;
    EXPECT_FALSE(job->IsComplete());
    float spent = 0.0f;
    for (TJobStat* stat : job->completeConditions) {
      if (stat->type != TJobStat::PartCondition || stat->Evaluate(car)) continue;
      const TPartData* type = car.model->FindPartData(stat->subject);
      // The player can reach the part in a view the job allows.
      EXPECT_TRUE(job->legalModes[type->region]) << type->name.GetText();
      if (car.FindPart(stat->subject)) {
        spent += ReplacePart(car, stat->subject);
      } else {
        TPartCheck check;
        ASSERT_TRUE(car.CanAttach(stat->subject, check)) << type->name.GetText();
        car.AddPart(stat->subject, 3.0f, 0.0f, 999999, true);
        spent += type->costMax;
      }
    }
    EXPECT_TRUE(job->IsComplete());
    EXPECT_LE(spent, job->fee);
    job->FreeCar();
  }
}

TEST_F(SampleJobs, TheTutorialCarWillNotStartUntilItsStarterIsReplaced) {
  TJob* tutorial = FindJob(0);
  ASSERT_NE(tutorial, nullptr);
  tutorial->CreateCar();
  TAuto& car = *tutorial->car;
  ASSERT_NE(car.FindPart(sampledata::kStarter), nullptr);
  EXPECT_EQ(car.FindPart(sampledata::kStarter)->condition, 0);
  car.StartEngine();
  EXPECT_TRUE(car.falseStart);
  car.StopEngine();
  ReplacePart(car, sampledata::kStarter);
  car.StartEngine();
  EXPECT_TRUE(car.running);
  car.StopEngine();
  EXPECT_TRUE(tutorial->IsComplete());
  tutorial->FreeCar();
}

}  // namespace
