// The job dialog over the workshop: its three dialogs, the texts they set,
// the buttons they show and what they answer.

#include "Src/Job/jobdialog.h"

#include "Src/Job/jobscreen_fixture.h"

namespace {

TEST(JobDialog, DifficultyByFee) {
  const struct {
    float fee;
    const char* difficulty;
  } cases[] = {{0.0f, "Easy"},   {249.99f, "Easy"}, {250.0f, "Medium"},  {549.0f, "Medium"},
               {550.0f, "Hard"}, {1049.0f, "Hard"}, {1050.0f, "Expert"}, {99999.0f, "Expert"}};
  for (const auto& c : cases) EXPECT_STREQ(TJobDialog::Difficulty(c.fee), c.difficulty) << c.fee;
}

class JobDialogTest : public JobScreenTest {
 protected:
  // The engine is the game's one job dialog.
  static TJobDialog& Dialog() { return *JobEngine; }
};

TEST_F(JobDialogTest, RequestShowsThePhaseWithTheFeeAndCancelWhenItMayBeDeclined) {
  SignInAs(1, 1234.56f, false);
  TJob* job = FindJob(0);
  ASSERT_NE(job, nullptr);
  job->LoadPhaseImages();
  Frame();
  const int under = FrontPixel(450, 380);
  Click(plat::NowMs() + 200, kSecondX, kButtonY);
  EXPECT_FALSE(JobEngine->Request(*job, false));
  ASSERT_EQ(DialogsSeen().size(), 1u);
  const TDialogSeen& seen = DialogsSeen()[0];
  EXPECT_EQ(seen.title, "Job Request");
  EXPECT_EQ(seen.buttons, (std::vector<const TUIElement*>{&JobEngine->okButton, &JobEngine->cancelButton}));
  EXPECT_EQ(seen.frameCorner, JobEngine->background->Row(3)[3]);
  const TKitImage* picture = job->phases[0]->image;
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(seen.pictureCentre, picture->Row(37)[37]);
  EXPECT_EQ(std::string(JobEngine->feeText.GetText()), "$240.00");
  EXPECT_EQ(std::string(JobEngine->difficultyText.GetText()), "Easy");
  EXPECT_EQ(std::string(JobEngine->hintText.GetText()), "Hit OK to begin the job.");
  // Closed: the workshop has its targets and its screen back.
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
  EXPECT_EQ(EventDispatcher.keyboardTarget, WorkShop);
  EXPECT_EQ(FrontPixel(450, 380), under);
}

TEST_F(JobDialogTest, AnAutomaticRequestHasOnlyOk) {
  SignInAs();
  TJob* job = FindJob(0);
  ASSERT_NE(job, nullptr);
  Click(plat::NowMs() + 200, kOkX, kButtonY);
  EXPECT_TRUE(JobEngine->Request(*job, true));
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].buttons, (std::vector<const TUIElement*>{&JobEngine->okButton}));
}

// A job whose file gives it no request phase shows an empty request instead
// of failing; without update or completion phases those dialogs show nothing.
TEST_F(JobDialogTest, AJobWithoutPhasesShowsAnEmptyRequestAndNoOtherDialog) {
  SignInAs();
  TJob bare;
  bare.fee = 1050.0f;
  Click(plat::NowMs() + 200, kOkX, kButtonY);
  EXPECT_TRUE(JobEngine->Request(bare, true));
  ASSERT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Request");
  EXPECT_EQ(std::string(JobEngine->difficultyText.GetText()), "Expert");
  EXPECT_TRUE(Dialog().Update(bare, true));
  EXPECT_TRUE(Dialog().Update(bare, false));
  JobEngine->Complete(bare);
  Frame();
  EXPECT_EQ(DialogsSeen().size(), 1u);
  EXPECT_EQ(EventDispatcher.defaultTarget, WorkShop);
}

TEST_F(JobDialogTest, UpdateOffersRestartOrCancelAndAnswersOk) {
  SignInAs();
  TJob* job = FindJob(0);
  ASSERT_NE(job, nullptr);
  job->LoadPhaseImages();
  Click(plat::NowMs() + 200, kSecondX, kButtonY);
  EXPECT_FALSE(Dialog().Update(*job, true));
  OpenDialogSeen() = false;
  Click(plat::NowMs() + 200, kOkX, kButtonY);
  EXPECT_TRUE(Dialog().Update(*job, false));
  ASSERT_EQ(DialogsSeen().size(), 2u);
  EXPECT_EQ(DialogsSeen()[0].title, "Job Update");
  EXPECT_EQ(DialogsSeen()[0].buttons,
            (std::vector<const TUIElement*>{&JobEngine->okButton, &JobEngine->restartButton}));
  EXPECT_EQ(DialogsSeen()[1].buttons,
            (std::vector<const TUIElement*>{&JobEngine->okButton, &JobEngine->cancelButton}));
  EXPECT_EQ(std::string(JobEngine->hintText.GetText()),
            "Hit OK to continue or CANCEL to give up on this job.");
  // The two update phases take turns.
  EXPECT_EQ(job->phaseCursor, 3);
}

}  // namespace
