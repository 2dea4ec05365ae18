/*
 * Turns a JOBDATA chunk into a job and serves that job while it runs. Load fills the fields and
 * the phase and condition lists, then clamps every condition into -1..3. CreateCar builds the
 * customer's car from the model number, the paint and the start conditions, and IsComplete checks
 * the complete conditions against that car. LoadPhaseImages writes into the shared JobPhaseImages
 * slots, so the slots hold the pictures of whichever job called it last. NextPhase keeps one
 * cursor per job, so repeated calls step through the phases.
 */
#include "Src/Job/job.h"

#include <algorithm>
#include <map>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/auto.h"
#include "Src/paintcolors.h"
#include "Src/partdata.h"
#include "Src/pastefuncs.h"
#include "Src/texelpaint.h"
#include "Src/videosys.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagreader.h"
#include "engine/records.h"
#include "engine/texture.h"
#include "platform/kit/kitimage.h"

namespace {

constexpr const char* kSource = "Src\\Job\\job";

int Id(const TTagKey& key) { return key.GetId(); }

// A condition from a file outside -1..3 would name no condition a part can
// have: a start condition would set it on a part, a complete condition could
// never be met.
void ClampCondition(TJobStat& stat, int jobId) {
  // Example: a condition of 5 becomes 3 and one of -4 becomes -1, and each change is logged with
  // the job's id.
  const int clamped = std::clamp(stat.condition, -1, 3);
  if (clamped == stat.condition) return;
  if (InfoLog) {
    InfoLog->Begin(kSource, __LINE__)
        .Append("Job ")
        .Append(jobId)
        .Append(": condition ")
        .Append(stat.condition)
        .Append(" taken as ")
        .Append(clamped)
        .End();
  }
  stat.condition = clamped;
}

// Pictures are shown in the display's pixel type once there is a display.
void ToDisplayType(TKitImage& image) {
  // Without a video system the picture keeps the pixel type it was read in.
  if (VideoSystem) image.Convert(VideoSystem->GetPixelFormat());
}

}  // namespace

// A JOB_CARCOLOR chunk read by Load replaces this random colour.
TJob::TJob() : carColor(RandomPaintColor()) {}

TJob::~TJob() = default;

void TJob::Load(TTagReader& reader) {
  // A scalar key read twice keeps the last value, while a repeated phase or condition chunk is
  // appended. Only the scalar branches and the final else call Skip themselves.
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == Id(JOB_ID)) {
      reader.ReadInt(id);
      reader.Skip();
    } else if (key == Id(JOB_CARID)) {
      reader.ReadInt(modelNumber);
      reader.Skip();
    } else if (key == Id(JOB_ANXIETY)) {
      reader.ReadInt(anxiety);
      reader.Skip();
    } else if (key == Id(JOB_FEE)) {
      reader.ReadFloat(fee);
      reader.Skip();
    } else if (key == Id(JOB_CARCOLOR)) {
      ReadVector3(reader, carColor);
    } else if (key == Id(JOB_CARBITMAP) && reader.HasChildren()) {
      // Reached only when the chunk has children; a childless JOB_CARBITMAP falls to the final
      // Skip and leaves carBitmap as it was.
      carBitmap = ReadBitmap(reader);
    } else if (key == Id(JOB_ALLOWCUSTOMPARTS)) {
      reader.ReadBool(allowCustomParts);
      reader.Skip();
    } else if (key == Id(JOB_LEGALMODES)) {
      // As many modes as the payload holds, at most four; the rest of a
      // longer payload is dropped.
      const int held = static_cast<int>(std::min<std::uint32_t>(reader.GetLength() / 4, kLegalModeCount));
      // Example: a 12-byte payload gives held 3, so modes 0..2 are read and mode 3 stays true; a
      // 20-byte payload still reads only 4.
      for (int mode = 0; mode < held; ++mode) reader.ReadBool(legalModes[mode]);
      reader.Skip();
    } else if (key == Id(JOB_PHASE)) {
      // The list was built with DeleteItem, so the phase is deleted with the job.
      auto* phase = new TJobPhase;
      ReadJobPhase(reader, *phase);
      phases.Add(phase);
    } else if (key == Id(JOB_STARTSTAT) || key == Id(JOB_COMPLETESTAT)) {
      auto* stat = new TJobStat;
      // Both kinds share one reader, and the key picks the list the record joins.
      ReadJobStat(reader, *stat);
      (key == Id(JOB_STARTSTAT) ? startConditions : completeConditions).Add(stat);
    } else {
      reader.Skip();
    }
  }
  // Clamping runs after the loop so the log names the job's id, whether JOB_ID came before or
  // after the conditions.
  for (TJobStat* stat : startConditions) ClampCondition(*stat, id);
  for (TJobStat* stat : completeConditions) ClampCondition(*stat, id);
}

void TJob::CreateCar() {
  // Any earlier car of this job is destroyed here.
  car = std::make_unique<TAuto>(modelNumber);
  TTexture* paint = car->GetPaintTexture();
  // The bitmap is used only when it converts to the paint's pixel type and resizes to its size,
  // and this happens on a local copy. If either step fails, nothing is painted, and the colour
  // fill is not tried instead.
  if (paint && carBitmap && carBitmap->IsOk()) {
    TKitImage picture(*carBitmap);
    if (picture.Convert(paint->PixelType()) && picture.Resize(paint->Width(), paint->Height()))
      BlitBitmap(paint, TPoint{0, 0}, &picture, kPitchPictures);
  } else if (paint) {
    for (int y = 0; y < paint->Height(); ++y) {
      for (int x = 0; x < paint->Width(); ++x) PaintPixel(paint, carColor, x, y);
    }
  }
  // Applied in list order after the paint.
  for (const TJobStat* stat : startConditions) stat->Apply(*car);
}

void TJob::FreeCar() { car.reset(); }

void TJob::LoadPhaseImages() {
  // A job with fileIndex -1 or an index past the list leaves its phases' image pointers untouched.
  if (fileIndex < 0 || static_cast<unsigned int>(fileIndex) >= JobFileNames.GetCount()) return;
  const int count = static_cast<int>(phases.GetCount());
  while (static_cast<int>(JobPhaseImages.GetCount()) < count) JobPhaseImages.Add(new TKitImage(1, 1, 24));

  // Phase i shows the d-th JOBPHASEIMAGE of the file (counted from 0, a
  // negative d meaning the first). One walk over the file serves every
  // phase, however the phases order their pictures.
  std::map<int, std::vector<int>> wanted;
  // Example: phases with imageIndex 2, 0, 2 give wanted {0: [1], 2: [0, 2]}. The file's picture 0
  // fills slot 1, and picture 2 fills slot 0 and is copied into slot 2.
  for (int i = 0; i < count; ++i) wanted[std::max(phases[i]->imageIndex, 0)].push_back(i);
  std::vector<bool> found(count, false);

  TTagReader reader;
  // If the file does not open, every phase gets the blank picture below.
  if (reader.Open(*JobFileNames[fileIndex], JOBFILE.GetId())) {
    int n = 0;
    // The walk stops once every wanted picture is read, once n passes the largest wanted index, or
    // when the file has no more JOBPHASEIMAGE chunks.
    while (!wanted.empty() && n <= wanted.rbegin()->first && reader.FindNext(Id(JOBPHASEIMAGE))) {
      const auto it = wanted.find(n++);
      if (it == wanted.end()) {
        reader.Skip();
        continue;
      }
      const std::vector<int>& slots = it->second;
      TKitImage& first = *JobPhaseImages[slots[0]];
      ReadBitmapInto(reader, first);
      ToDisplayType(first);
      for (int slot : slots) {
        if (slot != slots[0]) *JobPhaseImages[slot] = first;
        found[slot] = true;
      }
      // Erasing the entry lets the walk end as soon as nothing is wanted.
      wanted.erase(it);
    }
    reader.Close();
  }
  for (int i = 0; i < count; ++i) {
    TKitImage& slot = *JobPhaseImages[i];
    if (!found[i]) {
      // No picture in the file: a blank one rather than an earlier job's.
      if (InfoLog) {
        InfoLog->Begin(kSource, __LINE__)
            .Append("Job ")
            .Append(id)
            .Append(": no picture ")
            .Append(phases[i]->imageIndex)
            .Append(" for phase ")
            .Append(i)
            .End();
      }
      slot.Create(1, 1, 24);
      ToDisplayType(slot);
    }
    phases[i]->image = &slot;
  }
}

bool TJob::IsComplete() const {
  // A job with no complete conditions is complete at once, even without a car.
  if (completeConditions.GetCount() == 0) return true;
  if (!car) return false;
  for (const TJobStat* stat : completeConditions) {
    if (!stat->Evaluate(*car)) return false;
  }
  return true;
}

TJobPhase* TJob::NextPhase(int type) {
  const int count = static_cast<int>(phases.GetCount());
  // A single cursor serves all types. Example: with phases of type U, R, U, C and the cursor at 0,
  // NextPhase(U) returns phase 0 and sets the cursor to 1. The next call returns phase 2 with the
  // cursor at 3, and the call after that wraps from 3 to phase 0.
  const int start = phaseCursor >= 0 && phaseCursor < count ? phaseCursor : 0;
  for (int n = 0; n < count; ++n) {
    const int index = (start + n) % count;
    if (phases[index]->type == type) {
      phaseCursor = index + 1;
      return phases[index];
    }
  }
  // Reached too when there are no phases, since the loop then never runs.
  phaseCursor = 0;
  return nullptr;
}

// A custom part is refused only when the job disallows custom parts.
bool TJob::IsPartAllowed(const TPartData& partType) const { return allowCustomParts || !partType.custom; }
