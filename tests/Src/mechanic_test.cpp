/*
 * Tests that mechanic profiles go to disk and come back: what a new mechanic holds, the exact
 * bytes of a save, field-by-field round trips, and how loading treats files that are missing,
 * broken, oddly sized or out of range. TBytes builds chunks byte by byte, ProfileFile wraps them
 * in the outer records of a profile, and WriteBytes puts them where Load looks, while MechanicKeys
 * lists a saved file's keys in order. Failing saves, stale temporary files, decals of unregistered
 * types and the summary row come last.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "Src/Job/job.h"
#include "Src/file_size_limit.h"
#include "Src/frameclock.h"
#include "Src/mechanic_fixture.h"
#include "Src/mechsummary.h"
#include "base/tagreader.h"
#include "base/tagwriter.h"

namespace {

// Little-endian chunks built by hand, with the key ids of the format.
class TBytes {
 public:
  // Each value is written low byte first: 0x20000578 becomes 78 05 00 20. Every builder returns
  // *this so calls chain.
  TBytes& U32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes.push_back(std::uint8_t(v >> (8 * i)));
    return *this;
  }
  // A typed chunk is a header word with the kind in the top bits over the id, a length word, then
  // the payload. Int(1400, 7) adds 0x20000578, 4 and 7, twelve bytes in all; a negative value goes
  // in as its two's-complement bits.
  TBytes& Int(std::uint32_t id, std::int32_t v) { return U32(0x20000000u | id).U32(4).U32(std::uint32_t(v)); }
  // The float's bits go in unchanged, so NaN and the infinities can be written exactly as they
  // are.
  TBytes& Float(std::uint32_t id, float v) {
    return U32(0x40000000u | id).U32(4).U32(std::bit_cast<std::uint32_t>(v));
  }
  // The length is the byte count with no terminator after the text, so "Ann" takes 8 header bytes
  // plus 3.
  TBytes& String(std::uint32_t id, const std::string& s) {
    U32(0x60000000u | id).U32(std::uint32_t(s.size()));
    bytes.insert(bytes.end(), s.begin(), s.end());
    return *this;
  }
  // The record's length is the byte size of its children, so records nest by passing one finished
  // TBytes into another; the children are copied at the call, so later changes to them are not
  // seen.
  TBytes& Record(std::uint32_t id, const TBytes& children) {
    U32(0x80000000u | id).U32(std::uint32_t(children.bytes.size()));
    bytes.insert(bytes.end(), children.bytes.begin(), children.bytes.end());
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

// A missing file gives an empty vector, since the failed stream ends the iterator range at once.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Makes the parent folders first, so a case can write a profile before any save has made the
// folder.
void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Lays out a profile as the loader reads it: outer record 3 holding an int key 0 with value 1,
// then record 102 holding the given keys.
std::vector<std::uint8_t> ProfileFile(const TBytes& mechanicChildren) {
  TBytes root;
  root.Int(0, 1).Record(102, mechanicChildren);
  TBytes file;
  file.Record(3, root);
  return file.bytes;
}

// The ids of the MECHANIC record's children, in file order.
std::vector<int> MechanicKeys(const std::string& path) {
  std::vector<int> keys;
  TTagReader reader;
  // Open must return exactly 1; a file that does not open as a mechanic file, or has no MECHANIC
  // record, gives an empty list.
  if (reader.Open(path.c_str(), MECHANICFILE.GetId()) != 1 || !reader.FindFromStart(MECHANIC.GetId()))
    return keys;
  while (reader.Next()) {
    keys.push_back(reader.GetChunkId());
    // Skipping each chunk's body keeps the list to the MECHANIC record's own keys, one entry per
    // car, bank or decal record.
    reader.Skip();
  }
  return keys;
}

using MechanicProfileTest = MechanicTest;

TEST_F(MechanicProfileTest, ANewMechanicStartsEmpty) {
  // The clock is set before construction so the last-work tick is seen to take its value from it.
  GameClock = 4321;
  TTestMechanic m("Ann", 3, 5000.0f, 4);
  EXPECT_STREQ(m.name.GetText(), "Ann");
  EXPECT_EQ(m.id, 3);
  EXPECT_FLOAT_EQ(m.cash, 5000.0f);
  // Skill 4, as given to the constructor, is the level named "Vantrel".
  EXPECT_STREQ(m.skillLevel->name.GetText(), "Vantrel");
  EXPECT_EQ(m.lastWorkTimeTick, 4321);
  EXPECT_EQ(m.totalWorkTime, 0);
  EXPECT_EQ(m.careerCarCounter, 0);
  EXPECT_TRUE(m.autoJobRequest);
  EXPECT_EQ(m.CompletedJobCount(), 0);
  // The cash area sits at fixed screen coordinates, checked here by two of its edges.
  EXPECT_EQ(m.cashArea.rect.left, 515);
  EXPECT_EQ(m.cashArea.rect.bottom, 82);
  EXPECT_EQ(m.partCheck.code, 0);
  EXPECT_EQ(m.partCheck.count, 0);
  EXPECT_EQ(m.currentCar, nullptr);
  EXPECT_EQ(m.CarCount(), 0);
}

TEST_F(MechanicProfileTest, TheFilePathMakesTheMechanicsFolder) {
  // The returned path uses backslashes while the tests read with forward slashes; asking for it
  // also creates the folder on disk.
  EXPECT_STREQ(MechanicFilePath(12).GetText(), "Data\\Mechanics\\12.mek");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "Data/Mechanics"));
}

TEST_F(MechanicProfileTest, GoldenProfileBytes) {
  TTestMechanic m("Ann", 7, 1234.5f, 2);
  m.careerCarCounter = 3;
  m.totalWorkTime = 3661;
  m.MarkJobCompleted(37);
  m.messages.clear();
  // A bank for model 1 with no parts, saved as a record holding only key 1300 with its model
  // number.
  m.partsBanks.Add(new TPartsBank(1));
  ASSERT_TRUE(m.Save());

  // The expected bytes follow Save's order: name, id, cash, skill, 1406 with 0 and 1404 with the
  // counter 3, work time 3661, the bank record, the completed-jobs chunk, then 1412.
  TBytes bank;
  bank.Int(1300, 1);
  TBytes jobs;
  // The completed-jobs chunk has no kind bits in its header and is 256 bytes long: 64 words of 32
  // bits, 2048 jobs. Job 37 is word 37 / 32 = 1, bit 37 % 32 = 5, so word 1 holds 32 and every
  // other word 0.
  jobs.U32(1411).U32(256);
  for (int i = 0; i < 64; ++i) jobs.U32(i == 1 ? 1u << 5 : 0u);
  TBytes mechanic;
  mechanic.String(1401, "Ann").Int(1400, 7).Float(1403, 1234.5f).Int(1402, 2).Int(1406, 0).Int(1404, 3);
  mechanic.Int(1405, 3661).Record(1407, bank);
  mechanic.bytes.insert(mechanic.bytes.end(), jobs.bytes.begin(), jobs.bytes.end());
  // 1412 carries the automatic job request, which a new mechanic has on.
  mechanic.Int(1412, 1);
  // The whole file must match byte for byte, so any change of key order, encoding or default
  // values fails here.
  EXPECT_EQ(ReadBytes(MechanicFile(7)), ProfileFile(mechanic));
  // The log shows the path in its backslash form.
  EXPECT_TRUE(std::any_of(TLogCapture::Lines().begin(), TLogCapture::Lines().end(), [](const std::string& l) {
    return l.find("Saving Mechanic \"Ann\" to Disk: Data\\Mechanics\\7.mek") != std::string::npos;
  }));
}

// Every field of two mechanics, the cars, banks and decals with them.
void ExpectSameProfile(const TMechanic& a, const TMechanic& b) {
  EXPECT_STREQ(a.name.GetText(), b.name.GetText());
  EXPECT_EQ(a.id, b.id);
  // Cash and costs are compared exactly, so a save and load must keep every bit of each float.
  EXPECT_EQ(a.cash, b.cash);
  // Skill levels are compared by pointer, so both mechanics must point at the same level object.
  EXPECT_EQ(a.skillLevel, b.skillLevel);
  EXPECT_EQ(a.totalWorkTime, b.totalWorkTime);
  EXPECT_EQ(a.careerCarCounter, b.careerCarCounter);
  EXPECT_EQ(a.autoJobRequest, b.autoJobRequest);
  // The job bits are compared as raw memory over the whole array, set words and empty ones alike.
  EXPECT_EQ(0, std::memcmp(a.completedJobs, b.completedJobs, sizeof a.completedJobs));
  // Parts are compared by position, so loading must keep their order; an ASSERT inside the lambda
  // only leaves the lambda, and the outer loop goes on.
  auto sameParts = [](const TPtrArray<TPart>& x, const TPtrArray<TPart>& y) {
    ASSERT_EQ(x.GetCount(), y.GetCount());
    for (unsigned int i = 0; i < x.GetCount(); ++i) {
      EXPECT_EQ(x[i]->partData, y[i]->partData);
      EXPECT_EQ(x[i]->condition, y[i]->condition);
      EXPECT_EQ(x[i]->valueWiggle, y[i]->valueWiggle);
    }
  };
  // Counts must agree before items are compared pair by pair, and SCOPED_TRACE names the index
  // that differs.
  ASSERT_EQ(a.cars.GetCount(), b.cars.GetCount());
  for (unsigned int i = 0; i < a.cars.GetCount(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    const TAuto& x = *a.cars[i];
    const TAuto& y = *b.cars[i];
    EXPECT_EQ(x.model, y.model);
    EXPECT_EQ(x.careerNumber, y.careerNumber);
    EXPECT_EQ(x.repairTime, y.repairTime);
    EXPECT_EQ(x.repairCost, y.repairCost);
    EXPECT_EQ(x.purchaseCost, y.purchaseCost);
    EXPECT_EQ(x.finished, y.finished);
    sameParts(x.parts, y.parts);
  }
  ASSERT_EQ(a.partsBanks.GetCount(), b.partsBanks.GetCount());
  for (unsigned int i = 0; i < a.partsBanks.GetCount(); ++i) {
    SCOPED_TRACE("bank " + std::to_string(i));
    EXPECT_EQ(a.partsBanks[i]->modelNumber, b.partsBanks[i]->modelNumber);
    sameParts(a.partsBanks[i]->binParts, b.partsBanks[i]->binParts);
    sameParts(a.partsBanks[i]->yardParts, b.partsBanks[i]->yardParts);
  }
  ASSERT_EQ(a.decals.GetCount(), b.decals.GetCount());
  for (unsigned int i = 0; i < a.decals.GetCount(); ++i) {
    EXPECT_EQ(a.decals[i]->type, b.decals[i]->type);
    EXPECT_EQ(a.decals[i]->copies, b.decals[i]->copies);
  }
}

// A null or unknown car gives -1.
int IndexOf(const TMechanic& m, const TAuto* car) {
  for (unsigned int i = 0; i < m.cars.GetCount(); ++i) {
    if (m.cars[i] == car) return int(i);
  }
  return -1;
}

// Builds a profile that uses every saved section: three cars of two models, changed costs and
// times, a removed part, two banks, two decals with one used, set job bits and the automatic
// request turned off.
TEST_F(MechanicProfileTest, ARichProfileComesBackFieldByField) {
  TTestMechanic saved("Bea", 4, 777.25f, 3);
  saved.AddNewCar(1);
  TAuto* second = saved.AddNewCar(2);
  saved.AddNewCar(1);
  saved.cars[0]->repairTime = 65000;
  saved.cars[0]->repairCost = 12.5f;
  saved.cars[0]->purchaseCost = 900.0f;
  saved.cars[2]->finished = true;
  ASSERT_GT(saved.cars[0]->parts.GetCount(), 0u);
  saved.currentCar = saved.cars[0];
  saved.SelectPartsBank(saved.cars[0]);
  // The first car and its bank are made current before its last part is removed; the second car is
  // then made current, so the saved current car is the one at index 1.
  ASSERT_TRUE(saved.RemovePart(saved.cars[0]->parts[saved.cars[0]->parts.GetCount() - 1]));
  saved.currentCar = second;
  saved.SelectPartsBank(second);
  saved.BuyDecal(FindDecalData(4));
  saved.BuyDecal(FindDecalData(9));
  saved.UseDecal(saved.decals[1]);
  saved.totalWorkTime = 9000;
  saved.autoJobRequest = false;
  // Bits 0, 37 and 2047 are the first, a middle and the last of the 2048 job bits; 2047 is word
  // 63, bit 31.
  for (int bit : {0, 37, 2047}) saved.completedJobs[bit / 32] |= 1u << (bit % 32);
  ASSERT_EQ(saved.partsBanks.GetCount(), 2u);
  ASSERT_TRUE(saved.Save());

  // One entry per record, in the fixed file order: scalar keys, the last car's number, banks,
  // cars, decals, the job bits, then the automatic request.
  const std::vector<int> expectedKeys = {MECH_NAME.GetId(),          MECH_ID.GetId(),
                                         MECH_CASH.GetId(),          MECH_SKILLINDEX.GetId(),
                                         MECH_NUMCURAUTOS.GetId(),   MECH_TOTALCAREERAUTOS.GetId(),
                                         MECH_TOTALWORKTIME.GetId(), MECH_LASTAUTONUM.GetId(),
                                         MECH_PARTSBANK.GetId(),     MECH_PARTSBANK.GetId(),
                                         MECH_AUTO.GetId(),          MECH_AUTO.GetId(),
                                         MECH_AUTO.GetId(),          MECH_DECAL.GetId(),
                                         MECH_DECAL.GetId(),         MECH_COMPLETEDJOBS.GetId(),
                                         MECH_AUTOJOBREQUEST.GetId()};
  EXPECT_EQ(MechanicKeys(MechanicFile(4)), expectedKeys);

  // A default mechanic given only the id, so every other field has to come from the file.
  TTestMechanic loaded;
  loaded.id = 4;
  ASSERT_TRUE(loaded.Load());
  ExpectSameProfile(saved, loaded);
  // The current car comes back by its position, and its model 2 bank with it.
  EXPECT_EQ(IndexOf(loaded, loaded.currentCar), 1);
  ASSERT_NE(loaded.currentPartsBank, nullptr);
  EXPECT_EQ(loaded.currentPartsBank->modelNumber, 2);
  EXPECT_FALSE(loaded.unreadable);
}

// With a job under way the last car's number is not written, so after loading the car is kept but
// there is no current car or bank.
TEST_F(MechanicProfileTest, ASaveDuringAJobForgetsTheJobCar) {
  TTestMechanic m("Cid", 5, 100.0f, 0);
  m.AddNewCar(1);
  TJob job;
  m.currentJob = &job;
  ASSERT_TRUE(m.Save());
  // Cleared before the job on the stack goes out of scope.
  m.currentJob = nullptr;
  const std::vector<int> keys = MechanicKeys(MechanicFile(5));
  EXPECT_EQ(std::count(keys.begin(), keys.end(), MECH_LASTAUTONUM.GetId()), 0);
  TTestMechanic loaded;
  loaded.id = 5;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.CarCount(), 1);
  EXPECT_EQ(loaded.currentCar, nullptr);
  EXPECT_EQ(loaded.currentPartsBank, nullptr);
}

TEST_F(MechanicProfileTest, CompletedJobBit37LivesInInt1Bit5) {
  TTestMechanic m("Dee", 6, 0.0f, 0);
  m.MarkJobCompleted(37);
  // 37 / 32 = 1 and 37 % 32 = 5, so word 1 holds 32.
  EXPECT_EQ(m.completedJobs[1], 1u << 5);
  ASSERT_TRUE(m.Save());
  TTestMechanic loaded;
  loaded.id = 6;
  ASSERT_TRUE(loaded.Load());
  EXPECT_TRUE(loaded.IsJobCompleted(37));
  EXPECT_EQ(loaded.CompletedJobCount(), 1);
}

TEST_F(MechanicProfileTest, AnUnreadableProfileKeepsItsIdAndIsNeverSavedOver) {
  // Bytes that are no profile at all.
  const std::vector<std::uint8_t> garbage = {'n', 'o', 't', ' ', 'a', ' ', 'p', 'r', 'o', 'f', 'i', 'l', 'e'};
  TTestMechanic good("Eve", 8, 50.0f, 1);
  ASSERT_TRUE(good.Save());
  std::vector<std::uint8_t> truncated = ReadBytes(MechanicFile(8));
  // Half of a good save, cut off inside its records.
  truncated.resize(truncated.size() / 2);

  struct TCase {
    const char* what;
    bool write;
    std::vector<std::uint8_t> bytes;
  };
  // Three ways a load fails: no file, a file of other bytes, and a cut save; only the last two
  // write anything.
  const TCase cases[] = {{"missing", false, {}}, {"garbage", true, garbage}, {"truncated", true, truncated}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts with no file at id 9, so one case cannot feed the next.
    std::filesystem::remove(MechanicFile(9));
    if (c.write) WriteBytes(MechanicFile(9), c.bytes);
    TTestMechanic m("Someone", 9, 10.0f, 3);
    // A failed load resets the mechanic to defaults ("Mechanic", no cash, skill 0) yet keeps the
    // id it was given and marks it unreadable.
    EXPECT_FALSE(m.Load());
    EXPECT_EQ(m.id, 9);
    EXPECT_TRUE(m.unreadable);
    EXPECT_STREQ(m.name.GetText(), "Mechanic");
    EXPECT_EQ(m.cash, 0.0f);
    EXPECT_EQ(m.skillLevel->index, 0);
    // An unreadable mechanic refuses both kinds of save, so the file stays byte for byte as
    // written, or stays absent.
    EXPECT_FALSE(m.Save());
    EXPECT_FALSE(m.AutoSave());
    if (c.write) {
      EXPECT_EQ(ReadBytes(MechanicFile(9)), c.bytes);
    } else {
      EXPECT_FALSE(std::filesystem::exists(MechanicFile(9)));
    }
  }
  // A new profile made on the same row may be saved again.
  TTestMechanic fresh("Fay", 9, 5000.0f, 4);
  EXPECT_TRUE(fresh.Save());
}

TEST_F(MechanicProfileTest, TheRowsIdWinsOverTheIdInTheFile) {
  TTestMechanic m("Gus", 10, 1.0f, 0);
  ASSERT_TRUE(m.Save());
  // The copy holds id 10 inside; loaded as 11 it keeps 11, while its name comes from the file.
  std::filesystem::copy_file(MechanicFile(10), MechanicFile(11));
  TTestMechanic loaded;
  loaded.id = 11;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.id, 11);
  EXPECT_STREQ(loaded.name.GetText(), "Gus");
}

// A car record written by hand: the given keys, then one part.
TBytes Car(bool withId, int model, int careerNumber, int partId, int condition) {
  TBytes part;
  // The part's key 1201 takes the same number as the car's model, and its last key is a float 0.
  part.Int(1200, partId).Int(1201, model).Int(1202, condition).Float(1203, 0.0f);
  TBytes car;
  // Key 1505 holds the career number and 1501 is written as 0.
  car.Int(1501, 0).Int(1505, careerNumber).Record(1506, part);
  // When present, the car id follows the part record, so these cars name their model only after
  // their parts.
  if (withId) car.Int(1500, model);
  return car;
}

TEST_F(MechanicProfileTest, ACarWithoutCarIdIsSkippedWithALogLine) {
  TBytes mechanic;
  // The first car has no car id and is dropped; the second, career number 1, is kept, and model 1
  // is the Mustang.
  mechanic.String(1401, "Hal")
      .Int(1400, 12)
      .Record(1408, Car(false, 1, 0, 1, 2))
      .Record(1408, Car(true, 1, 1, 1, 2));
  WriteBytes(MechanicFile(12), ProfileFile(mechanic));
  TTestMechanic m;
  m.id = 12;
  ASSERT_TRUE(m.Load());
  ASSERT_EQ(m.CarCount(), 1);
  EXPECT_EQ(m.cars[0]->careerNumber, 1);
  EXPECT_EQ(m.cars[0]->model, Mustang());
  EXPECT_TRUE(std::any_of(TLogCapture::Lines().begin(), TLogCapture::Lines().end(), [](const std::string& l) {
    return l.find("Skipping car without CAR_ID") != std::string::npos;
  }));
}

// The look-over before loading walks the profile as loading does: the parts
// of a car that loading skips for want of a CAR_ID are not looked at, and
// those of a car it reads are.
TEST_F(MechanicProfileTest, TheLookOverTakesTheCarsAndPartsThatLoadingTakes) {
  // A part id that no model has.
  constexpr int kUnknownPart = 9999;
  TBytes skipped;
  // The unknown part is only in the car without an id, so loading succeeds and names no missing
  // content.
  skipped.Int(1400, 13).Record(1408, Car(false, 1, 0, kUnknownPart, 2)).Record(1408, Car(true, 1, 1, 1, 2));
  WriteBytes(MechanicFile(13), ProfileFile(skipped));
  TTestMechanic loaded;
  loaded.id = 13;
  ASSERT_TRUE(loaded.Load());
  EXPECT_EQ(loaded.CarCount(), 1);
  EXPECT_EQ(loaded.missingContent, "");

  TBytes read;
  // Now the unknown part is in a car that is read: the load is refused, the part is named with its
  // car's model, and no car is kept.
  read.Int(1400, 14).Record(1408, Car(true, 1, 0, kUnknownPart, 2));
  WriteBytes(MechanicFile(14), ProfileFile(read));
  TTestMechanic refused;
  refused.id = 14;
  EXPECT_FALSE(refused.Load());
  EXPECT_EQ(refused.missingContent, "part 9999 of the Mustang");
  EXPECT_EQ(refused.CarCount(), 0);
}

// A profile from before cars kept their own numbers may hold two cars with
// the counter's largest value: the later is the last car, and the earlier
// takes a number no car holds.
TEST_F(MechanicProfileTest, TwoCarsWithOneNumberComeBackWithTwoAndTheLaterIsTheLastCar) {
  // The counter (1404) and the last car's number (1410) both hold INT_MAX, and two cars share
  // INT_MAX.
  TBytes mechanic;
  mechanic.Int(1404, INT_MAX)
      .Record(1408, Car(true, 1, INT_MAX - 1, 1, 2))
      .Record(1408, Car(true, 1, INT_MAX, 1, 2))
      .Record(1408, Car(true, 1, INT_MAX, 1, 3))
      .Int(1410, INT_MAX);
  WriteBytes(MechanicFile(17), ProfileFile(mechanic));
  // The second pass loads what the first pass saved, so the renumbering must also hold after a
  // save.
  for (const char* when : {"as the file holds them", "saved and loaded again"}) {
    SCOPED_TRACE(when);
    TTestMechanic m;
    m.id = 17;
    ASSERT_TRUE(m.Load());
    ASSERT_EQ(m.CarCount(), 3);
    EXPECT_EQ(m.currentCar, m.cars[2]);
    EXPECT_EQ(m.cars[0]->careerNumber, INT_MAX - 1);
    // The later INT_MAX car keeps INT_MAX and is current; the earlier takes INT_MAX - 2, since
    // INT_MAX is the later's and INT_MAX - 1 the first car's.
    EXPECT_EQ(m.cars[1]->careerNumber, INT_MAX - 2);
    EXPECT_EQ(m.cars[2]->careerNumber, INT_MAX);
    ASSERT_TRUE(m.Save());
  }
}

// Costs that are not numbers cannot come from a profile the game wrote: the
// profile is refused as one whose cash is not a number, and kept as it is.
TEST_F(MechanicProfileTest, ACarsCostsThatAreNotNumbersRefuseTheProfile) {
  // 1503 is the repair cost and 1504 the purchase cost, as the case names show.
  const struct {
    const char* what;
    std::uint32_t key;
    float value;
  } cases[] = {
      {"repair cost NaN", 1503, std::numeric_limits<float>::quiet_NaN()},
      {"repair cost infinite", 1503, std::numeric_limits<float>::infinity()},
      {"purchase cost NaN", 1504, std::numeric_limits<float>::quiet_NaN()},
      {"purchase cost below all numbers", 1504, -std::numeric_limits<float>::infinity()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBytes car = Car(true, 1, 0, 1, 2);
    // The bad cost is added after the car's other keys, its id among them.
    car.Float(c.key, c.value);
    TBytes mechanic;
    // A name and an ordinary cash value leave the car's cost as the only value that is not a
    // number.
    mechanic.String(1401, "Ida").Float(1403, 10.0f).Record(1408, car);
    const std::vector<std::uint8_t> bytes = ProfileFile(mechanic);
    WriteBytes(MechanicFile(18), bytes);
    TTestMechanic m;
    m.id = 18;
    EXPECT_FALSE(m.Load());
    EXPECT_TRUE(m.unreadable);
    EXPECT_EQ(m.CarCount(), 0);
    EXPECT_FALSE(m.Save());
    // The refused file is left byte for byte as written.
    EXPECT_EQ(ReadBytes(MechanicFile(18)), bytes);
  }
  // The largest float is a number: shown by its size, not refused.
  TBytes car = Car(true, 1, 0, 1, 2);
  // The largest float is finite, so the load succeeds and keeps it exactly.
  car.Float(1504, std::numeric_limits<float>::max());
  TBytes mechanic;
  mechanic.Record(1408, car);
  WriteBytes(MechanicFile(18), ProfileFile(mechanic));
  TTestMechanic m;
  m.id = 18;
  ASSERT_TRUE(m.Load());
  EXPECT_EQ(m.cars[0]->purchaseCost, std::numeric_limits<float>::max());
}

TEST_F(MechanicProfileTest, ConditionsOutsideTheRangeAreClampedOnLoad) {
  TBytes mechanic;
  // Conditions 9 and -4 lie outside 0 to 3 and come back as 3 and 0.
  mechanic.Record(1408, Car(true, 1, 0, 1, 9)).Record(1408, Car(true, 1, 1, 1, -4));
  WriteBytes(MechanicFile(13), ProfileFile(mechanic));
  TTestMechanic m;
  m.id = 13;
  ASSERT_TRUE(m.Load());
  ASSERT_EQ(m.CarCount(), 2);
  EXPECT_EQ(m.cars[0]->parts[0]->condition, 3);
  EXPECT_EQ(m.cars[1]->parts[0]->condition, 0);
}

TEST_F(MechanicProfileTest, CompletedJobsReadNoMoreThanTheChunkHolds) {
  struct TCase {
    std::uint32_t length;
    int wordsRead;
  };
  // Each case gives a chunk length and the words it yields: 8 bytes give 2, 10 give 2 as the extra
  // 2 bytes make no whole word, 256 give all 64, 300 still give 64 with the rest past the array,
  // and 0 gives none.
  for (const TCase c : {TCase{8, 2}, TCase{10, 2}, TCase{256, 64}, TCase{300, 64}, TCase{0, 0}}) {
    SCOPED_TRACE(c.length);
    TBytes mechanic;
    mechanic.U32(1411).U32(c.length);
    // Every byte is 0xFF, so each word read sets all 32 of its bits and the count is 32 per word.
    for (std::uint32_t i = 0; i < c.length; ++i) mechanic.bytes.push_back(0xFF);
    // 1412 with 0 turns off the automatic request a new mechanic has on, and 1404 holds 42 for the
    // counter.
    mechanic.Int(1412, 0).Int(1404, 42);
    WriteBytes(MechanicFile(14), ProfileFile(mechanic));
    TTestMechanic m;
    m.id = 14;
    ASSERT_TRUE(m.Load());
    EXPECT_EQ(m.CompletedJobCount(), c.wordsRead * 32);
    // The keys after it are still read.
    EXPECT_FALSE(m.autoJobRequest);
    EXPECT_EQ(m.careerCarCounter, 42);
  }
}

TEST_F(MechanicProfileTest, ACurrentCarWithoutABankGetsOneAfterLoading) {
  TBytes mechanic;
  // The last car's number 5 matches the car whose career number is 5, so that car becomes current;
  // the file holds no bank.
  mechanic.Int(1410, 5).Record(1408, Car(true, 1, 5, 1, 3));
  WriteBytes(MechanicFile(15), ProfileFile(mechanic));
  TTestMechanic m;
  m.id = 15;
  ASSERT_TRUE(m.Load());
  ASSERT_NE(m.currentCar, nullptr);
  // Loading then makes a bank for the current car's model 1 with at least one yard part.
  ASSERT_NE(m.currentPartsBank, nullptr);
  EXPECT_EQ(m.currentPartsBank->modelNumber, 1);
  EXPECT_EQ(m.partsBanks.GetCount(), 1u);
  EXPECT_GE(m.currentPartsBank->yardParts.GetCount(), 1u);
}

TEST_F(MechanicProfileTest, AMissingOrUnknownSkillIndexIsClamped) {
  // -5 is raised to 0, 2 is kept and 99 is lowered to 4.
  for (const auto& [index, expected] : {std::pair{-5, 0}, std::pair{2, 2}, std::pair{99, 4}}) {
    TBytes mechanic;
    mechanic.Int(1402, index);
    WriteBytes(MechanicFile(16), ProfileFile(mechanic));
    TTestMechanic m("x", 16, 0.0f, 3);
    ASSERT_TRUE(m.Load());
    EXPECT_EQ(m.skillLevel->index, expected);
  }
  // With no skill key the index is 0, not the 3 the mechanic was built with, so loading starts
  // from defaults.
  WriteBytes(MechanicFile(16), ProfileFile(TBytes()));
  TTestMechanic m("x", 16, 0.0f, 3);
  ASSERT_TRUE(m.Load());
  EXPECT_EQ(m.skillLevel->index, 0);
}

TEST_F(MechanicProfileTest, DeveloperMechanicsAreNotAutoSavedButSaveExplicitly) {
  // For ids 666 and 667 AutoSave refuses and writes nothing, while Save writes the file.
  for (int id : {666, 667}) {
    TTestMechanic dev("CarDev", id, 0.0f, 0);
    EXPECT_FALSE(dev.AutoSave());
    EXPECT_FALSE(std::filesystem::exists(MechanicFile(id)));
    EXPECT_TRUE(dev.Save());
    EXPECT_TRUE(std::filesystem::exists(MechanicFile(id)));
  }
  TTestMechanic player("Ivy", 17, 0.0f, 0);
  TJob job;
  player.currentJob = &job;
  // A player with a job under way is not auto-saved either; once the job is cleared the auto-save
  // writes the file.
  EXPECT_FALSE(player.AutoSave());
  EXPECT_FALSE(std::filesystem::exists(MechanicFile(17)));
  player.currentJob = nullptr;
  EXPECT_TRUE(player.AutoSave());
  EXPECT_TRUE(std::filesystem::exists(MechanicFile(17)));
}

// A save the disk does not take says so, with the system's reason, in the
// log and to the player; the profile saved before stays whole, and nothing
// is left beside it.
TEST_F(MechanicProfileTest, AFailedSaveSaysWhyAndKeepsThePreviousFile) {
  TTestMechanic m("Ann", 21, 900.0f, 1);
  ASSERT_TRUE(m.Save());
  const std::vector<std::uint8_t> before = ReadBytes(MechanicFile(21));
  m.cash = 10.0f;
  m.AddNewCar(1);
  TLogCapture::Lines().clear();
  bool saved = true;
  {
    // The limit is the old file's size and the new profile is larger with its added car, so the
    // write fails with "File too large"; the limit ends with the block.
    TFileSizeLimit full(std::filesystem::file_size(MechanicFile(21)));
    saved = m.Save();
  }
  EXPECT_FALSE(saved);
  // The first line shows the path with backslashes, the failure line with forward slashes and the
  // system's reason.
  EXPECT_EQ(TLogCapture::Lines(),
            (std::vector<std::string>{
                "Saving Mechanic \"Ann\" to Disk: Data\\Mechanics\\21.mek",
                "Couldn't save Mechanic \"Ann\" to Disk: Data/Mechanics/21.mek: File too large"}));
  EXPECT_EQ(m.messages,
            (std::vector<std::pair<std::string, std::string>>{
                {"Not Saved",
                 "Your mechanic could not be saved (Data/Mechanics/21.mek: File too large). Nothing "
                 "on disk was changed."}}));
  // The old file is unchanged, and the listing shows no temporary file left beside it.
  EXPECT_EQ(ReadBytes(MechanicFile(21)), before);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("Data/Mechanics"))
    names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"21.mek"});
  // Once there is room again the same mechanic saves.
  EXPECT_TRUE(m.Save());
  // With the limit gone the save writes the new contents.
  EXPECT_NE(ReadBytes(MechanicFile(21)), before);
}

// A save killed part-way leaves its temporary file; the start removes it and
// says so, and leaves the profiles alone.
TEST_F(MechanicProfileTest, StaleSaveFilesAreRemovedAtStart) {
  TTestMechanic m("Bo", 22, 50.0f, 0);
  ASSERT_TRUE(m.Save());
  // The child exits at once and is reaped, so its pid names a process known to have ended.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  // A temporary name is the profile's file name, ".tmp-", a pid and a counter.
  const std::string stale = "22.mek.tmp-" + std::to_string(ended) + "-0";
  WriteBytes("Data/Mechanics/" + stale, {1, 2, 3});
  TLogCapture::Lines().clear();
  // Only the temporary file goes, the profile stays, and one log line tells of it.
  RemoveStaleSaveFiles();
  EXPECT_FALSE(std::filesystem::exists("Data/Mechanics/" + stale));
  EXPECT_TRUE(std::filesystem::exists(MechanicFile(22)));
  ASSERT_EQ(TLogCapture::Lines().size(), 1u);
  EXPECT_EQ(TLogCapture::Lines()[0],
            "Removed the temporary file of an unfinished save: Data/Mechanics/" + stale);
}

// The decals of a pack that did not load are kept with their ids and copies
// through a load and a save, and are back once the pack is.
TEST_F(MechanicProfileTest, DecalsOfAPackNotLoadedSurviveALoadAndASave) {
  TBytes flames, stripes, known;
  // Ids come from the format's own keys instead of bare numbers.
  const auto id = [](const TTagKey& key) { return std::uint32_t(key.GetId()); };
  // Types 5 and 6 are not registered yet; only 4 and 9 are, by the fixture.
  flames.Int(id(DECAL_ID), 5).Int(id(DECAL_COPIES), 2);
  stripes.Int(id(DECAL_ID), 6).Int(id(DECAL_COPIES), 4);
  known.Int(id(DECAL_ID), 9).Int(id(DECAL_COPIES), 3);
  TBytes mechanic;
  mechanic.String(id(MECH_NAME), "Dee").Int(id(MECH_ID), 23);
  for (const TBytes* decal : {&flames, &stripes, &known}) mechanic.Record(id(MECH_DECAL), *decal);
  WriteBytes(MechanicFile(23), ProfileFile(mechanic));

  TTestMechanic m("x", 23, 0.0f, 0);
  ASSERT_TRUE(m.Load());
  ASSERT_EQ(m.decals.GetCount(), 3u);
  // Decals of unknown types load with a null type but keep their place and copies.
  EXPECT_EQ(m.decals[0]->type, nullptr);
  EXPECT_EQ(m.decals[1]->type, nullptr);
  EXPECT_EQ(m.decals[2]->type, FindDecalData(9));
  // Only decals with a known type are offered.
  const std::vector<TDecal*> offered = OfferedDecals(m.decals);
  EXPECT_EQ(offered, std::vector<TDecal*>{m.decals[2]});
  ASSERT_TRUE(m.Save());

  // Registering types 5 and 6 after the save lets the second load find them, which shows their ids
  // and copies were written back.
  AddDecalType(5, "Flames", 20.0f, 2);
  AddDecalType(6, "Racing stripes", 15.0f, 4);
  TTestMechanic back("x", 23, 0.0f, 0);
  ASSERT_TRUE(back.Load());
  ASSERT_EQ(back.decals.GetCount(), 3u);
  const struct {
    const char* name;
    int copies;
  } expected[] = {{"Flames", 2}, {"Racing stripes", 4}, {"Stripes", 3}};
  for (unsigned i = 0; i < 3; ++i) {
    ASSERT_NE(back.decals[i]->type, nullptr) << i;
    EXPECT_STREQ(back.decals[i]->type->name.GetText(), expected[i].name);
    EXPECT_EQ(back.decals[i]->copies, expected[i].copies);
  }
}

TEST_F(MechanicProfileTest, TheSummaryReadsTheRowsTexts) {
  TTestMechanic m("Jo", 18, 1234.5f, 1);
  // 3723 seconds is 1 h 2 min 3 s, shown as "01:02:03".
  m.totalWorkTime = 3723;
  m.AddNewCar(1);
  m.AddNewCar(1);
  ASSERT_TRUE(m.Save());
  TMechanicSummary summary;
  // The summary takes the backslash path and keeps it as given.
  ASSERT_TRUE(summary.Load("Data\\Mechanics\\18.mek"));
  EXPECT_STREQ(summary.name.GetText(), "Jo");
  EXPECT_EQ(summary.id, 18);
  // Skill 1, as given to the constructor, is named "Novice".
  EXPECT_STREQ(summary.skillName.GetText(), "Novice");
  EXPECT_STREQ(summary.workTime.GetText(), "01:02:03");
  EXPECT_STREQ(summary.carCount.GetText(), "2");
  // Two cars give "2", and cash shows two decimals.
  EXPECT_STREQ(summary.cash.GetText(), "1234.50");
  EXPECT_STREQ(summary.path.GetText(), "Data\\Mechanics\\18.mek");

  TMechanicSummary missing;
  // A missing file fails and leaves the row's default texts, with cash padded to six characters.
  EXPECT_FALSE(missing.Load("Data\\Mechanics\\404.mek"));
  EXPECT_STREQ(missing.cash.GetText(), "  0.00");
  EXPECT_STREQ(missing.carCount.GetText(), "0");
  EXPECT_STREQ(missing.skillName.GetText(), "Learning");
  EXPECT_STREQ(missing.workTime.GetText(), "00:00:00");
}

}  // namespace
