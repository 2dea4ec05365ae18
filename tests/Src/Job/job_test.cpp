// The job record: what a job holds after loading, its phases, its pictures,
// the parts it allows and the customer's car it makes.
#include "Src/Job/job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "Src/Job/globjob.h"
#include "Src/auto.h"
#include "Src/texelpaint.h"
#include "engine/texture.h"
#include "job_fixture.h"

namespace {

using namespace jobtest;

// Loaded writes one.jpk holding the single plan and loads it, then returns the last job in
// AllJobs. Because it expects exactly one job, a test that calls it again must call DeleteAllJobs
// first.
class Jobs : public JobWorld {
 protected:
  // Loads one job written with the plan and gives it.
  TJob& Loaded(const TJobSpec& plan, const std::vector<TKitImage>& pictures = {}) {
    WriteJobFile("one.jpk", {plan}, pictures);
    LoadJobFile("one.jpk");
    EXPECT_EQ(AllJobs.GetCount(), 1u);
    return *AllJobs[AllJobs.GetCount() - 1];
  }
};

TEST_F(Jobs, AnEmptyJobKeepsTheDefaultsAndARandomPaintColour) {
  // The empty more callback makes the plan non-default, but no id is written because the default
  // id -1 is skipped. The test expects the loaded job to take 2047.
  TJob& job = Loaded({.more = [](TTagWriter&) {}});
  EXPECT_EQ(job.id, 2047);
  EXPECT_EQ(job.anxiety, 0);
  EXPECT_EQ(job.carBitmap, nullptr);
  EXPECT_TRUE(job.allowCustomParts);
  for (bool mode : job.legalModes) EXPECT_TRUE(mode);
  EXPECT_EQ(job.phaseCursor, 0);
  EXPECT_EQ(job.car, nullptr);
  bool fromTable = false;
  // The fixture fills PaintColorTable, so a random colour must equal one of its entries exactly.
  for (const TVector3& colour : PaintColorTable)
    fromTable |= colour.x == job.carColor.x && colour.y == job.carColor.y && colour.z == job.carColor.z;
  EXPECT_TRUE(fromTable);
  // A job built without loading has fileIndex -1, model 0 and a fee of 0.
  const TJob unloaded;
  EXPECT_EQ(unloaded.fileIndex, -1);
  EXPECT_EQ(unloaded.modelNumber, 0);
  EXPECT_FLOAT_EQ(unloaded.fee, 0.0f);
}

TEST_F(Jobs, EveryKeyOfTheJobIsRead) {
  TJob& job = Loaded({.id = 12, .fee = 640.25f, .more = [](TTagWriter& w) {
                        w.WriteInt(JOB_ANXIETY.GetId(), 3);
                        WriteVector3(w, JOB_CARCOLOR.GetId(), TVector3(0.25f, 0.5f, 0.75f));
                        WriteBitmap(w, JOB_CARBITMAP.GetId(), Solid(9, 8, 7, 2));
                        w.WriteInt(JOB_ALLOWCUSTOMPARTS.GetId(), 0);
                        // Any nonzero int counts as legal, so the value 7 reads as true.
                        const std::int32_t modes[4] = {1, 0, 7, 0};
                        w.WriteRaw(JOB_LEGALMODES.GetId(), modes, sizeof modes);
                        w.WriteInt(JOB_ILLEGALPART.GetId(), 5);
                      }});
  EXPECT_EQ(job.id, 12);
  EXPECT_EQ(job.modelNumber, kTestModel);
  EXPECT_EQ(job.anxiety, 3);
  EXPECT_FLOAT_EQ(job.fee, 640.25f);
  EXPECT_FLOAT_EQ(job.carColor.y, 0.5f);
  ASSERT_NE(job.carBitmap, nullptr);
  EXPECT_EQ(job.carBitmap->Width(), 2);
  EXPECT_FALSE(job.allowCustomParts);
  EXPECT_TRUE(job.legalModes[0]);
  EXPECT_FALSE(job.legalModes[1]);
  EXPECT_TRUE(job.legalModes[2]);
  EXPECT_FALSE(job.legalModes[3]);
}

// JOB_LEGALMODES is read for as many ints as the chunk holds, at most four,
// and the job's other keys are still read after it.
TEST_F(Jobs, LegalModesTakeNoMoreThanTheChunkHolds) {
  struct Case {
    const char* name;
    std::vector<std::int32_t> payload;
    bool modes[4];
  };
  // Two ints set only modes 0 and 1 and leave 2 and 3 at their default of true. Six ints set only
  // the first four modes. An empty chunk changes none of them.
  const Case cases[] = {
      {"two ints", {0, 0}, {false, false, true, true}},
      {"six ints", {0, 1, 0, 1, 0, 0}, {false, true, false, true}},
      {"empty", {}, {true, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DeleteAllJobs();
    TJob& job = Loaded({.more = [&](TTagWriter& w) {
      // The byte count is payload size times 4, one std::int32_t per mode.
      w.WriteRaw(JOB_LEGALMODES.GetId(), c.payload.data(), c.payload.size() * 4);
      w.WriteInt(JOB_ID.GetId(), 33);
    }});
    for (int mode = 0; mode < 4; ++mode) EXPECT_EQ(job.legalModes[mode], c.modes[mode]) << mode;
    EXPECT_EQ(job.id, 33);
  }
}

TEST_F(Jobs, ConditionsOutsideTheFourConditionsAreClamped) {
  // A condition of 9 is clamped to 3 and logged. -1 is kept, and -7 is raised to -1.
  TJob& job =
      Loaded({.id = 2, .start = {Stat(0, kHood, 9), Stat(0, kDoor, -1)}, .complete = {Stat(1, 2, -7)}});
  EXPECT_EQ(job.startConditions[0]->condition, 3);
  EXPECT_EQ(job.startConditions[1]->condition, -1);
  EXPECT_EQ(job.completeConditions[0]->condition, -1);
  EXPECT_TRUE(Logged("Job 2: condition 9 taken as 3"));
}

TEST_F(Jobs, NextPhaseCyclesThroughThePhasesOfOneType) {
  TJob job;
  // The phase types are 0, 1, 1, 2.
  for (int type : {0, 1, 1, 2}) job.phases.Add(new TJobPhase(Phase(type, "")));
  // The cursor rests just past the phase returned. The third call for type 1 starts at index 3,
  // wraps around and returns phase 1, leaving the cursor at 2. A type with no phase returns
  // nullptr and resets the cursor to 0.
  EXPECT_EQ(job.NextPhase(1), job.phases[1]);
  EXPECT_EQ(job.NextPhase(1), job.phases[2]);
  EXPECT_EQ(job.NextPhase(1), job.phases[1]);
  EXPECT_EQ(job.phaseCursor, 2);
  EXPECT_EQ(job.NextPhase(0), job.phases[0]);
  EXPECT_EQ(job.phaseCursor, 1);
  EXPECT_EQ(job.NextPhase(7), nullptr);
  EXPECT_EQ(job.phaseCursor, 0);
  EXPECT_EQ(job.NextPhase(2), job.phases[3]);
  EXPECT_EQ(job.NextPhase(2), job.phases[3]);
  TJob empty;
  EXPECT_EQ(empty.NextPhase(0), nullptr);
}

// The spoiler is the test model's only custom part. Turning custom parts off refuses it but still
// allows the hood.
TEST_F(Jobs, CustomPartsOnlyWhenTheJobAllowsThem) {
  TAutoData* model = FindAutoData(kTestModel, true);
  const TPartData& spoiler = *model->FindPartData(kSpoiler);
  const TPartData& hood = *model->FindPartData(kHood);
  TJob job;
  EXPECT_TRUE(job.IsPartAllowed(spoiler));
  job.allowCustomParts = false;
  EXPECT_FALSE(job.IsPartAllowed(spoiler));
  EXPECT_TRUE(job.IsPartAllowed(hood));
}

TEST_F(Jobs, PhasePicturesComeFromTheJobsFileBySlot) {
  // The file holds three pictures, 1, 2 and 3 pixels wide, with blue 10, 20 and 30. Slot i belongs
  // to phase i. Index 5 is past the pictures, so that slot gets a 1-pixel image with blue 0 and a
  // log line, while index -1 gives picture 0's pixels.
  TJob& job = Loaded(
      {.id = 1,
       .phases = {Phase(0, "a", 2), Phase(1, "b", 0), Phase(1, "c", 2), Phase(2, "d", 5), Phase(2, "e", -1)}},
      {Solid(10, 0, 0), Solid(20, 0, 0, 2), Solid(30, 0, 0, 3)});
  job.LoadPhaseImages();
  ASSERT_EQ(JobPhaseImages.GetCount(), 5u);
  const int widths[5] = {3, 1, 3, 1, 1};
  const int blues[5] = {30, 10, 30, 0, 10};
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(job.phases[i]->image, JobPhaseImages[i]) << i;
    EXPECT_EQ(JobPhaseImages[i]->Width(), widths[i]) << i;
    EXPECT_EQ(JobPhaseImages[i]->PixelAt(0, 0)[0], blues[i]) << i;
  }
  EXPECT_TRUE(Logged("Job 1: no picture 5 for phase 3"));
}

TEST_F(Jobs, ALaterJobOverwritesTheSlotsItUses) {
  // Job 1 fills slots 0 to 2. Job 2 then reuses slot 0 for picture 2 (blue 30), so both jobs'
  // first phases share that image. Slot 2 keeps job 1's object, showing blue 20.
  WriteJobFile("two.jpk",
               {{.id = 1, .phases = {Phase(0, "a", 0), Phase(0, "b", 1), Phase(0, "c", 1)}},
                {.id = 2, .phases = {Phase(0, "x", 2)}}},
               {Solid(10, 0, 0), Solid(20, 0, 0), Solid(30, 0, 0)});
  LoadJobFile("two.jpk");
  AllJobs[0]->LoadPhaseImages();
  TKitImage* third = JobPhaseImages[2];
  AllJobs[1]->LoadPhaseImages();
  ASSERT_EQ(JobPhaseImages.GetCount(), 3u);
  EXPECT_EQ(JobPhaseImages[0]->PixelAt(0, 0)[0], 30);
  EXPECT_EQ(AllJobs[0]->phases[0]->image, AllJobs[1]->phases[0]->image);
  EXPECT_EQ(JobPhaseImages[2], third);
  EXPECT_EQ(third->PixelAt(0, 0)[0], 20);
}

// A job with fileIndex -1 has no file to read pictures from, so no slot is made and its phase
// image stays null.
TEST_F(Jobs, AJobNotFromAFileHasNoPictures) {
  TJob job;
  job.phases.Add(new TJobPhase(Phase(0, "a")));
  job.LoadPhaseImages();
  EXPECT_EQ(JobPhaseImages.GetCount(), 0u);
  EXPECT_EQ(job.phases[0]->image, nullptr);
}

TEST_F(Jobs, TheJobCarIsPaintedInTheJobsColour) {
  TJob& job = Loaded({.id = 1, .more = [](TTagWriter& w) {
                        WriteVector3(w, JOB_CARCOLOR.GetId(), TVector3(0.8f, 0.2f, 0.4f));
                      }});
  // With no start conditions, the car has no parts. Pixels (0,0), (255,255) and (17,200) of the
  // paint texture must all equal one pixel painted with the job's colour.
  job.CreateCar();
  ASSERT_NE(job.car, nullptr);
  EXPECT_EQ(job.car->model->modelNumber, kTestModel);
  EXPECT_EQ(job.car->parts.GetCount(), 0u);
  const TTexture& paint = *job.car->GetPaintTexture();
  TKitImage expected(1, 1, paint.PixelType());
  PaintPixel(&expected, TVector3(0.8f, 0.2f, 0.4f), 0, 0);
  const std::size_t bytes = std::size_t(paint.BytesPerPixel());
  for (auto [x, y] : {std::pair{0, 0}, std::pair{255, 255}, std::pair{17, 200}}) {
    EXPECT_EQ(std::memcmp(paint.PixelAt(x, y), expected.PixelAt(0, 0), bytes), 0) << x << "," << y;
  }
  job.FreeCar();
  EXPECT_EQ(job.car, nullptr);
}

TEST_F(Jobs, TheJobCarTakesTheJobsBitmapScaledToItsPaint) {
  TKitImage bitmap(2, 2, 24);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* p = bitmap.PixelAt(x, y);
      p[0] = x ? 255 : 0, p[1] = y ? 255 : 0, p[2] = 0;
    }
  }
  TJob& job =
      Loaded({.id = 1, .more = [&](TTagWriter& w) { WriteBitmap(w, JOB_CARBITMAP.GetId(), bitmap); }});
  job.CreateCar();
  const TTexture& paint = *job.car->GetPaintTexture();
  // The bitmap is converted to the paint's pixel type so the corners can be compared byte for
  // byte. Each corner of the 2 x 2 bitmap lands on the matching corner of the paint.
  TKitImage expected(bitmap);
  ASSERT_TRUE(expected.Convert(paint.PixelType()));
  const std::size_t bytes = std::size_t(paint.BytesPerPixel());
  EXPECT_EQ(std::memcmp(paint.PixelAt(0, 0), expected.PixelAt(0, 0), bytes), 0);
  EXPECT_EQ(std::memcmp(paint.PixelAt(255, 255), expected.PixelAt(1, 1), bytes), 0);
  EXPECT_EQ(std::memcmp(paint.PixelAt(255, 0), expected.PixelAt(1, 0), bytes), 0);
}

TEST_F(Jobs, StartConditionsPrepareTheCarInOrder) {
  // The hood is listed before the frame it attaches to, and the test expects it absent. The seat,
  // listed after the frame, is present with condition 3, giving two parts in all.
  TJob& job = Loaded({.id = 1, .start = {Stat(0, kHood, 3), Stat(0, kFrame, -1), Stat(0, kSeat, 3)}});
  job.CreateCar();
  const TAuto& car = *job.car;
  EXPECT_EQ(car.FindPart(kHood), nullptr);
  ASSERT_NE(car.FindPart(kSeat), nullptr);
  ASSERT_NE(car.FindPart(kFrame), nullptr);
  EXPECT_EQ(car.FindPart(kSeat)->condition, 3);
  EXPECT_EQ(car.parts.GetCount(), 2u);
}

TEST_F(Jobs, IsCompleteWhenEveryCompleteConditionHolds) {
  TJob& job =
      Loaded({.id = 1, .start = {Stat(0, kHood, 3)}, .complete = {Stat(0, kHood, 3), Stat(0, kSeat, -1)}});
  // Without a car the job is not complete. The hood condition is already met at creation, so the
  // job completes only once a seat is added. A job with no conditions counts as complete.
  EXPECT_FALSE(job.IsComplete());
  job.CreateCar();
  EXPECT_FALSE(job.IsComplete());
  job.car->AddPart(kSeat, 3.0f, 0.0f, 999, false);
  EXPECT_TRUE(job.IsComplete());
  TJob free;
  EXPECT_TRUE(free.IsComplete());
}

}  // namespace
