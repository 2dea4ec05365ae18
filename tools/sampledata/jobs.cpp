/*
 * Writes the sample job files: each job is a JobSpec literal that WriteJobFile turns into one
 * chunk of a tagged file, with one picture drawn for each phase. While the jobs are written, the
 * phase pictures collect in an owning pointer array, which each phase is written with, and all
 * bitmaps follow the last job chunk in the order they were drawn. MakeJobs creates the Jobs
 * folder, then writes the tutorial file and then the cab file, skipping the second when the first
 * fails.
 */
#include "tools/sampledata/jobs.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "base/ptrarray.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "engine/jobrecords.h"
#include "engine/records.h"
#include "platform/kit/kitformats.h"
#include "platform/kit/kitimage.h"
#include "tools/sampledata/carkit.h"
#include "tools/sampledata/cars.h"
#include "tools/sampledata/jobpictures.h"
#include "tools/sampledata/palette.h"

namespace sampledata {
namespace {

// One step of a job's story: its TJobPhase type and text, and the scene and caption of its
// picture.
struct PhaseSpec {
  int type;
  const char* text;
  PhaseScene scene;
  const char* caption;
};

// legalModes are written in order as four raw 0/1 ints; start lists the conditions the car begins
// in, complete those that end the job.
struct JobSpec {
  int id;
  int model;
  int anxiety;
  float fee;
  int paint;  // entry of the paint colours
  bool legalModes[4];
  bool allowCustomParts;
  std::vector<PhaseSpec> phases;
  std::vector<TJobStat> start;
  std::vector<TJobStat> complete;
};

// Part and Region build the same stat with a different type: subject is a part id or a region
// index, together with its condition.
TJobStat Part(int id, int condition) {
  TJobStat stat;
  stat.type = TJobStat::PartCondition;
  stat.subject = id;
  stat.condition = condition;
  return stat;
}

TJobStat Region(int region, int condition) {
  TJobStat stat;
  stat.type = TJobStat::RegionCondition;
  stat.subject = region;
  stat.condition = condition;
  return stat;
}

// An 8-bit picture on the game palette, as the rest of the art.
std::unique_ptr<TKitImage> PaletteImage(const Canvas& canvas) {
  // All 256 palette entries are copied as r, g, b triples, so the image carries the full game
  // palette whatever colours the picture uses.
  auto image = std::make_unique<TKitImage>(canvas.Width(), canvas.Height(), plat::kPixelPalette8);
  const Palette& palette = GamePalette();
  for (int i = 0; i < 256; ++i) {
    image->Palette()[i * 3] = palette[static_cast<std::size_t>(i)].r;
    image->Palette()[i * 3 + 1] = palette[static_cast<std::size_t>(i)].g;
    image->Palette()[i * 3 + 2] = palette[static_cast<std::size_t>(i)].b;
  }
  // The indices come row by row, so pixel (x, y) is entry y * width + x.
  const std::vector<std::uint8_t> indices = canvas.ToIndices(palette, false);
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x)
      *image->PixelAt(x, y) = indices[static_cast<std::size_t>(y * canvas.Width() + x)];
  return image;
}

bool WriteJobFile(const std::string& path, const std::vector<JobSpec>& jobs, const std::string& fontFolder) {
  // The array deletes its images when it goes out of scope, after they have been written.
  TPtrArray<TKitImage> pictures(0, TPtrArray<TKitImage>::DeleteItem);
  TTagWriter writer;
  writer.Open(TString(path.c_str()), JOBFILE.GetId());
  for (const JobSpec& job : jobs) {
    // Paint channels 0 to 255 become 0 to 1 for the vector: 255 gives 1.0 and 51 gives 0.2.
    const Rgb paint = PaintColours()[static_cast<std::size_t>(job.paint)];
    writer.BeginChunk(static_cast<std::uint32_t>(JOBDATA.GetId()));
    writer.WriteInt(JOB_ID.GetId(), job.id);
    writer.WriteInt(JOB_CARID.GetId(), job.model);
    writer.WriteInt(JOB_ANXIETY.GetId(), job.anxiety);
    writer.WriteFloat(JOB_FEE.GetId(), job.fee);
    WriteVector3(writer, JOB_CARCOLOR.GetId(),
                 TVector3(paint.r / 255.0f, paint.g / 255.0f, paint.b / 255.0f));
    writer.WriteInt(JOB_ALLOWCUSTOMPARTS.GetId(), job.allowCustomParts ? 1 : 0);
    // The raw type bit is OR'ed into the tag id, and the four mode flags follow as plain ints
    // inside that chunk.
    writer.BeginChunk(static_cast<std::uint32_t>(JOB_LEGALMODES.GetId()) | TagTypeRaw);
    for (bool legal : job.legalModes) writer.AppendInt(legal ? 1 : 0);
    writer.EndChunk();
    for (const PhaseSpec& plan : job.phases) {
      // release hands the image to the array, and the phase points at that last entry.
      pictures.Add(
          PaletteImage(DrawPhasePicture(plan.scene, ToColour(paint), fontFolder, plan.caption)).release());
      TJobPhase phase;
      phase.type = plan.type;
      phase.text = plan.text;
      phase.image = pictures[pictures.GetCount() - 1];
      WriteJobPhase(writer, JOB_PHASE.GetId(), phase, pictures);
    }
    for (const TJobStat& stat : job.start) WriteJobStat(writer, JOB_STARTSTAT.GetId(), stat);
    for (const TJobStat& stat : job.complete) WriteJobStat(writer, JOB_COMPLETESTAT.GetId(), stat);
    writer.EndChunk();
  }
  // Bitmaps for the phases of every job in the file come after all job chunks, in the order the
  // phases were written.
  for (TKitImage* picture : pictures) WriteBitmap(writer, JOBPHASEIMAGE.GetId(), *picture);
  // Only Close's result decides success; a failure prints the path and returns false.
  if (writer.Close()) return true;
  std::fprintf(stderr, "sampledata: cannot write %s\n", path.c_str());
  return false;
}

// The first job: Mrs. Hollis's Mustang turns over no more. A dead starter
// motor, the one part the player must buy and fit in the engine bay.
std::vector<JobSpec> TutorialJobs() {
  // Fields in declaration order: id 0, model, anxiety 1, fee 240 (the sum named in the request
  // text), paint entry 17, the first two modes legal, no custom parts, phases and stats filled
  // below.
  JobSpec job{0, kMustangModel, 1, 240.0f, 17, {true, true, false, false}, false, {}, {}, {}};
  job.phases = {
      {TJobPhase::Request,
       "Mrs. Hollis here. My Mustang just clicks when I turn the key. Could you have a look at the engine? "
       "Here is $240 for the parts.",
       PhaseScene::Phone, "CALL"},
      {TJobPhase::Update,
       "Choose the ENGINE view above the car to work in the engine bay. A broken part looks dark and rusty: "
       "take it off with the air ratchet, one bolt at a time.",
       PhaseScene::Wrench, "TIP"},
      {TJobPhase::Update,
       "Buy a new starter motor in the catalog, drag it from the parts bin onto the engine, then tighten its "
       "bolts with the air ratchet.",
       PhaseScene::Clock, "TIP"},
      {TJobPhase::Completion, "She starts first time! Mrs. Hollis pays up and drives off with a wave.",
       PhaseScene::Handshake, "PAID"},
  };
  // At the start, the starter part is at condition 0; it must reach 3 to finish, along with region
  // 1 at 2.
  job.start = {Region(0, 3), Part(kStarter, 0)};
  job.complete = {Part(kStarter, 3), Region(1, 2)};
  return {job};
}

// The cab company's jobs: a crumpled front end, then bald tyres and a bent
// wheel.
std::vector<JobSpec> CabJobs() {
  // Job 1: anxiety 2, fee 780, paint entry 5, modes 0 and 2 legal, custom parts allowed.
  JobSpec frontEnd{1, kCabModel, 2, 780.0f, 5, {true, false, true, false}, true, {}, {}, {}};
  frontEnd.phases = {
      {TJobPhase::Request,
       "Dispatch, Pellmoor Cabs. Car 702 met a lamp post: bumper, left fender and headlight. We need her "
       "back on "
       "the rank by tonight.",
       PhaseScene::Phone, "CALL"},
      {TJobPhase::Update,
       "Work in the BODY view. The fender comes off only after the bumper and the headlight. Mind the budget.",
       PhaseScene::Wrench, "TIP"},
      {TJobPhase::Update, "Dispatch again: the night shift is waiting for 702. How is she coming?",
       PhaseScene::Clock, "WAIT"},
      {TJobPhase::Completion, "702 is back on the rank with a straight nose. Dispatch sends the fee over.",
       PhaseScene::Handshake, "PAID"},
  };
  // The three damaged parts start at different conditions (0, 1 and -1) and must all reach 2.
  frontEnd.start = {Region(0, 3), Part(kFrontBumper, 0), Part(kLeftFender, 1), Part(kLeftHeadlight, -1)};
  frontEnd.complete = {Part(kFrontBumper, 2), Part(kLeftFender, 2), Part(kLeftHeadlight, 2), Region(2, 2)};

  // Job 2 shares the model and paint with job 1; modes 0 and 3 are legal.
  JobSpec tyres{2, kCabModel, 1, 460.0f, 5, {true, false, false, true}, true, {}, {}, {}};
  tyres.phases = {
      {TJobPhase::Request,
       "Dispatch, Pellmoor Cabs. Car 714 skids at every corner: the front tyres are bald and the rear left wheel "
       "is bent.",
       PhaseScene::Phone, "CALL"},
      {TJobPhase::Update,
       "Choose the CHASSIS & INTERIOR view above the car to reach the wheels. Each tyre comes off before its "
       "wheel.",
       PhaseScene::Wrench, "TIP"},
      {TJobPhase::Completion, "714 grips like new. The driver stops by with the money.",
       PhaseScene::Handshake, "PAID"},
  };
  tyres.start = {Region(0, 3), Part(kFrontLeftTyre, 1), Part(kFrontRightTyre, 1), Part(kRearLeftWheel, 0)};
  tyres.complete = {Part(kFrontLeftTyre, 2), Part(kFrontRightTyre, 2), Part(kRearLeftWheel, 2), Region(3, 2)};
  // Both jobs go into one file, job 1 first.
  return {frontEnd, tyres};
}

}  // namespace

bool MakeJobs(const std::string& dataFolder, const std::string& fontFolder) {
  const std::string folder = dataFolder + "/Jobs";
  std::error_code error;
  // A failure to create the folder is kept only in error; the writes that follow then fail and
  // report it.
  std::filesystem::create_directories(folder, error);
  // && stops after the tutorial file when it cannot be written, so cab.jpk is never tried.
  return WriteJobFile(folder + "/tutorial.jpk", TutorialJobs(), fontFolder) &&
         WriteJobFile(folder + "/cab.jpk", CabJobs(), fontFolder);
}

}  // namespace sampledata
