#pragma once
// A small world for the jobs: a data folder in a fresh working folder, car
// models and job files written with the game's own tag writer, and the log
// lines the code writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "Src/Job/globjob.h"
#include "Src/Job/job.h"
#include "Src/game_globals.h"
#include "Src/globauto.h"
#include "Src/mechanic.h"
#include "Src/paintcolors.h"
#include "base/debugger.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"
#include "common/temp_folder.h"
#include "engine/jobrecords.h"
#include "engine/records.h"
#include "platform/kit/kitimage.h"

namespace jobtest {

struct TPartType {
  int id;
  const char* name;
  int region;
  std::vector<int> attach{};
  std::vector<int> remove{};
  bool custom = false;
  int special = 0;
  int mutex = 0;
};

// The test car: a frame that everything hangs on, an engine, two body
// panels, a custom spoiler, an interior seat and an always-perfect badge.
enum : int { kFrame = 1, kEngine = 2, kHood = 3, kDoor = 4, kSpoiler = 5, kSeat = 6, kBadge = 7 };
constexpr int kTestModel = 7;
constexpr int kEasyModel = 8;
constexpr int kUnknownModel = 99;

inline std::vector<TPartType> TestPartTypes() {
  return {
      {kFrame, "Frame", 1, {}, {kEngine, kHood, kDoor, kSpoiler, kSeat}},
      {kEngine, "Engine", 1, {kFrame}, {}},
      {kHood, "Hood", 2, {kFrame}, {}},
      {kDoor, "Door", 2, {kFrame}, {}},
      {kSpoiler, "Spoiler", 2, {kFrame}, {}, true},
      {kSeat, "Seat", 3, {kFrame}, {}},
      {kBadge, "Badge", 3, {}, {}, false, 4},
  };
}

inline void WriteIds(TTagWriter& writer, const TTagKey& key, const std::vector<int>& ids) {
  if (!ids.empty()) writer.WriteRaw(key.GetId(), ids.data(), ids.size() * sizeof(int));
}

inline void WriteCarModel(const std::string& path, int number, const char* name, int minSkill,
                          const std::vector<TPartType>& types) {
  TTagWriter writer;
  writer.Open(TString(path.c_str()), CARFILE.GetId());
  writer.BeginChunk(std::uint32_t(CARDATA.GetId()));
  writer.WriteInt(CD_ID.GetId(), number);
  writer.WriteString(CD_NAME.GetId(), name);
  writer.WriteInt(CD_MINSKILL.GetId(), minSkill);
  for (const TPartType& type : types) {
    writer.BeginChunk(std::uint32_t(CD_PARTDATA.GetId()));
    writer.WriteInt(PD_ID.GetId(), type.id);
    writer.WriteString(PD_NAME.GetId(), type.name);
    writer.WriteInt(PD_CUSTOM.GetId(), type.custom);
    writer.WriteInt(PD_REGION.GetId(), type.region);
    writer.WriteFloat(PD_COSTMIN.GetId(), 5.0f);
    writer.WriteFloat(PD_COSTMAX.GetId(), 50.0f);
    WriteIds(writer, PD_ATTACHDEP, type.attach);
    WriteIds(writer, PD_REMOVEDEP, type.remove);
    writer.WriteInt(PD_MUTEXCSET.GetId(), type.mutex);
    writer.WriteInt(PD_SPECIAL.GetId(), type.special);
    writer.EndChunk();
  }
  writer.EndChunk();
  ASSERT_TRUE(writer.Close()) << path;
}

// One job as a job file holds it; fields left unset are not written.
struct TJobSpec {
  int id = -1;
  int model = kTestModel;
  float fee = 100.0f;
  std::vector<TJobPhase> phases{};
  std::vector<TJobStat> start{};
  std::vector<TJobStat> complete{};
  // Extra chunks after the others.
  std::function<void(TTagWriter&)> more{};
};

inline void WriteJob(TTagWriter& writer, const TJobSpec& job) {
  writer.BeginChunk(std::uint32_t(JOBDATA.GetId()));
  if (job.id >= 0) writer.WriteInt(JOB_ID.GetId(), job.id);
  writer.WriteInt(JOB_CARID.GetId(), job.model);
  writer.WriteFloat(JOB_FEE.GetId(), job.fee);
  // Phases name their picture by the index the test gives, not by an image.
  for (const TJobPhase& phase : job.phases) {
    writer.BeginChunk(std::uint32_t(JOB_PHASE.GetId()));
    writer.WriteInt(JP_TYPE.GetId(), phase.type);
    writer.WriteString(JP_TEXT.GetId(), phase.text);
    writer.WriteInt(JP_IMAGEINDEX.GetId(), phase.imageIndex);
    writer.EndChunk();
  }
  for (const TJobStat& stat : job.start) WriteJobStat(writer, JOB_STARTSTAT.GetId(), stat);
  for (const TJobStat& stat : job.complete) WriteJobStat(writer, JOB_COMPLETESTAT.GetId(), stat);
  if (job.more) job.more(writer);
  writer.EndChunk();
}

// A 1 x 1 24-bit picture of one colour (B, G, R), or a wider one of it.
inline TKitImage Solid(std::uint8_t b, std::uint8_t g, std::uint8_t r, int width = 1) {
  TKitImage image(width, 1, 24);
  for (int x = 0; x < width; ++x) {
    std::uint8_t* p = image.PixelAt(x, 0);
    p[0] = b, p[1] = g, p[2] = r;
  }
  return image;
}

inline TJobPhase Phase(int type, const char* text, int imageIndex = 0) {
  TJobPhase phase;
  phase.type = type;
  phase.text = text;
  phase.imageIndex = imageIndex;
  return phase;
}

inline TJobStat Stat(int type, int subject, int condition) {
  TJobStat stat;
  stat.type = type;
  stat.subject = subject;
  stat.condition = condition;
  return stat;
}

// The messages a mechanic shows, kept instead of shown.
class TTestMechanic : public TMechanic {
 public:
  TTestMechanic(const char* name, int id, float cash, int skill) : TMechanic(name, id, cash, skill) {}
  void ShowMessage(const TString& title, const TString& text) override {
    messages.push_back(std::string(title.GetText()) + ": " + text.GetText());
  }
  std::vector<std::string> messages;
};

inline std::vector<std::string>& LogLines() {
  static std::vector<std::string> lines;
  return lines;
}

inline void CaptureJobLog(int level, TDebugger* log) {
  if (level == 1) FAIL() << "fatal line: " << log->line;
  if (level == 0) LogLines().push_back(log->line);
}

// A working folder holding Data\Cars with the two test models made known,
// Data\Jobs and Data\Mechanics; everything loaded goes away with it.
class JobWorld : public ::testing::Test {
 protected:
  JobWorld() {
    ResetGameGlobals();
    LogLines().clear();
    CreateDebugger(CaptureJobLog);
    for (const char* sub : {"Data/Cars", "Data/Jobs", "Data/Mechanics"})
      std::filesystem::create_directories(folder.Path() + "/" + sub);
    WriteCarModel(folder / "Data/Cars/test.car", kTestModel, "Testa", 2, TestPartTypes());
    WriteCarModel(folder / "Data/Cars/easy.car", kEasyModel, "Easy", 0, {{1, "Body", 2, {}, {}}});
    AllAutoData.Add(new TAutoData("Data\\Cars\\test.car"));
    AllAutoData.Add(new TAutoData("Data\\Cars\\easy.car"));
    for (int i = 0; i < PaintColorCount; ++i)
      PaintColorTable[i] = TVector3(float(i) / 32.0f, 0.5f, 1.0f - float(i) / 32.0f);
  }
  ~JobWorld() override {
    DeleteAllJobs();
    DeleteAllAutoData();
    DestroyDebugger();
    DebugOutputCallback = DefaultDebugOutput;
  }

  // Writes Data\Jobs\<name>: the jobs, then the phase pictures.
  void WriteJobFile(const std::string& name, const std::vector<TJobSpec>& jobs,
                    const std::vector<TKitImage>& pictures = {}) {
    TTagWriter writer;
    writer.Open(TString((folder / ("Data/Jobs/" + name)).c_str()), JOBFILE.GetId());
    for (const TJobSpec& job : jobs) WriteJob(writer, job);
    for (const TKitImage& picture : pictures) WriteBitmap(writer, JOBPHASEIMAGE.GetId(), picture);
    ASSERT_TRUE(writer.Close());
  }

  static bool Logged(const std::string& text) {
    for (const std::string& line : LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  WorkingFolder folder;
};

}  // namespace jobtest
