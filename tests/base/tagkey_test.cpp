/*
 * Tests the tag keys declared in base/tagkey.h. The AllKeys table pairs each global key with the
 * id it must return, and the first two tests walk it to check each id, that no id repeats, and
 * that every id fits the id bits of a tag word. The remaining tests spot-check group starts, trace
 * how keys built with NextId take their ids from the last key built, and pin the bit layout of the
 * tag word constants.
 */
#include "base/tagkey.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One table row: a pointer to a global key and the id that key's GetId must return.
struct KeyId {
  const TTagKey* key;
  int id;
};

// Every key of the format with the id it must carry: ids are written into
// files, so a change here breaks every stored car model, job and profile.
const KeyId AllKeys[] = {
    {&VERSION, 0},
    {&CARFILE, 1},
    {&DECALFILE, 2},
    {&MECHANICFILE, 3},
    {&JOBFILE, 4},
    {&UPDATEFILE, 5},
    {&CARDATA, 100},
    {&DECALDATA, 101},
    {&MECHANIC, 102},
    {&JOBDATA, 103},
    {&JOBPHASEIMAGE, 104},
    {&UPDATEDATA, 105},
    {&CD_ID, 200},
    {&CD_NAME, 201},
    {&CD_TEXTURE, 202},
    {&CD_MATERIAL, 203},
    {&CD_AUTOMESH, 204},
    {&CD_SPECMESH, 205},
    {&CD_PARTDATA, 206},
    {&CD_SOUND_NOSTARTER, 207},
    {&CD_SOUND_FALSESTART, 208},
    {&CD_SOUND_IGNITION, 209},
    {&CD_MINSKILL, 210},
    {&PD_ID, 300},
    {&PD_NAME, 301},
    {&PD_CUSTOM, 302},
    {&PD_REGION, 303},
    {&PD_MESHNAME, 304},
    {&PD_COSTMIN, 305},
    {&PD_COSTMAX, 306},
    {&PD_ATTACHDEP, 307},
    {&PD_REMOVEDEP, 308},
    {&PD_MUTEXCSET, 309},
    {&PD_AMEA, 310},
    {&PD_VIC, 311},
    {&PD_SPECIAL, 312},
    {&PD_BOLT, 313},
    {&PD_MULTIMAT, 314},
    {&TEX_NAME, 400},
    {&TEX_FLAGS, 401},
    {&TEX_BITMAP, 402},
    {&MMAT_MATERIALINDEX, 500},
    {&MMAT_SWITCHPOLYLIST, 501},
    {&MAT_NAME, 600},
    {&MAT_COLOR, 601},
    {&MAT_BLENDSRC, 602},
    {&MAT_BLENDDST, 603},
    {&MAT_SHADEALPHA, 604},
    {&MAT_SHADECOLOR, 605},
    {&MAT_ALPHA, 606},
    {&MAT_FLAGS, 607},
    {&MAT_TEXINDEX1, 608},
    {&MAT_TEXINDEX2, 609},
    {&MESH_NAME, 700},
    {&MESH_INDEX, 701},
    {&MESH_LOC, 702},
    {&MESH_MATRIXX, 703},
    {&MESH_MATRIXY, 704},
    {&MESH_MATRIXZ, 705},
    {&MESH_NUMPOLYS, 706},
    {&MESH_NUMVERTS, 707},
    {&MESH_VERT, 708},
    {&MESH_POLY, 709},
    {&POLY_VERTINDEX1, 800},
    {&POLY_VERTINDEX2, 801},
    {&POLY_VERTINDEX3, 802},
    {&POLY_MAP1, 803},
    {&POLY_MAP2, 804},
    {&POLY_MAP3, 805},
    {&POLY_MATINDEX, 806},
    {&VERT_LOC, 900},
    {&VERT_NORMAL, 901},
    {&BITMAP_WIDTH, 1000},
    {&BITMAP_HEIGHT, 1001},
    {&BITMAP_FORMAT, 1002},
    {&BITMAP_DATA, 1003},
    {&BITMAP_PALETTE, 1004},
    {&DD_ID, 1100},
    {&DD_NAME, 1101},
    {&DD_COST, 1102},
    {&DD_COLORTYPE, 1103},
    {&DD_NUMPERBUY, 1104},
    {&DD_IMAGE, 1105},
    {&PART_ID, 1200},
    {&PART_AUTOID, 1201},
    {&PART_CONDITION, 1202},
    {&PART_VALUEWIGGLE, 1203},
    {&PBANK_AUTOID, 1300},
    {&PBANK_INBINPART, 1301},
    {&PBANK_INYARDPART, 1302},
    {&MECH_ID, 1400},
    {&MECH_NAME, 1401},
    {&MECH_SKILLINDEX, 1402},
    {&MECH_CASH, 1403},
    {&MECH_TOTALCAREERAUTOS, 1404},
    {&MECH_TOTALWORKTIME, 1405},
    {&MECH_NUMCURAUTOS, 1406},
    {&MECH_PARTSBANK, 1407},
    {&MECH_AUTO, 1408},
    {&MECH_DECAL, 1409},
    {&MECH_LASTAUTONUM, 1410},
    {&MECH_COMPLETEDJOBS, 1411},
    {&MECH_AUTOJOBREQUEST, 1412},
    {&CAR_ID, 1500},
    {&CAR_ISTOP, 1501},
    {&CAR_REPAIRTIME, 1502},
    {&CAR_REPAIRCOST, 1503},
    {&CAR_PURCHASECOST, 1504},
    {&CAR_CAREERNUM, 1505},
    {&CAR_PART, 1506},
    {&CAR_PAINTONTEX, 1507},
    {&CAR_PAINTLAYOUT, 1508},
    {&DECAL_ID, 1600},
    {&DECAL_COPIES, 1601},
    {&JOB_ID, 1700},
    {&JOB_CARID, 1701},
    {&JOB_ANXIETY, 1702},
    {&JOB_FEE, 1703},
    {&JOB_CARCOLOR, 1704},
    {&JOB_CARBITMAP, 1705},
    {&JOB_LEGALMODES, 1706},
    {&JOB_PHASE, 1707},
    {&JOB_STARTSTAT, 1708},
    {&JOB_COMPLETESTAT, 1709},
    {&JOB_ALLOWCUSTOMPARTS, 1710},
    {&JOB_ILLEGALPART, 1711},
    {&JP_TYPE, 1800},
    {&JP_TEXT, 1801},
    {&JP_IMAGEINDEX, 1802},
    {&JS_TYPE, 1900},
    {&JS_SUBJECT, 1901},
    {&JS_CONDITION, 1902},
    {&FL_IR, 2000},
    {&FL_NAME, 2001},
    {&FL_DATA, 2002},
    {&IS_PARTID, 2100},
    {&IS_WAVFILE, 2101},
    {&UPDATE_NAME, 5000},
    {&UPDATE_ID, 5001},
    {&UPDATE_DESCRIPTION, 5002},
    {&UPDATE_CRC, 5003},
    {&UPDATE_DESTLOC, 5004},
    {&UPDATE_REQUIRES, 5005},
    {&UPDATE_INSTALLTYPE, 5006},
    {&UPDATE_FILENAME, 5007},
    {&UPDATE_FILE, 5008},
    {&UPDATE_SIZE, 5009},
};

// Compares every key in AllKeys with its expected id, so renumbering any key or editing a row
// without its key fails here.
TEST(TagKeyTest, EveryKeyHasItsFileId) {
  for (const KeyId& entry : AllKeys) {
    // Pointer subtraction gives the row's position in AllKeys, so a failure names the row to look
    // at; the first row is 0.
    const int index = int(&entry - AllKeys);
    EXPECT_EQ(entry.key->GetId(), entry.id) << "table row " << index;
  }
}

// A duplicate id would make two keys indistinguishable in a file, and an id wider than the mask
// would spill into the type and children bits.
TEST(TagKeyTest, IdsAreUniqueAndFitTheTagWord) {
  std::set<int> seen;
  for (const KeyId& entry : AllKeys) {
    // std::set::insert returns false in .second when the id is already present, so the message
    // prints the repeated id.
    EXPECT_TRUE(seen.insert(entry.key->GetId()).second) << entry.key->GetId();
    // Clearing the 29 id bits must leave nothing: 5009 passes, while 1 << 29 would leave a type
    // bit set.
    EXPECT_EQ(std::uint32_t(entry.key->GetId()) & ~TagIdMask, 0u);
  }
}

// Checks the first key of several groups and a key inside two of them, independent of the table,
// so an error copied into AllKeys alongside a key change still shows up here.
TEST(TagKeyTest, GroupsStartAtRoundNumbers) {
  EXPECT_EQ(VERSION.GetId(), 0);
  EXPECT_EQ(MECHANICFILE.GetId(), 3);
  EXPECT_EQ(CARDATA.GetId(), 100);
  EXPECT_EQ(MECH_ID.GetId(), 1400);
  EXPECT_EQ(MECH_CASH.GetId(), 1403);
  EXPECT_EQ(IS_WAVFILE.GetId(), 2101);
  EXPECT_EQ(UPDATE_NAME.GetId(), 5000);
  EXPECT_EQ(UPDATE_SIZE.GetId(), 5009);
}

TEST(TagKeyTest, CounterFollowsTheLastKeyBuilt) {
  // Keys built at run time share the counter with the table, so each check
  // first sets the counter with an explicit id.
  const TTagKey group1399("", 1399, 0);
  // A NextId key takes the previous key's id plus one: 1399 gives 1400, then 1401.
  const TTagKey first("FIRST", TTagKey::NextId, 0);
  const TTagKey second("SECOND", TTagKey::NextId, 0);
  EXPECT_EQ(group1399.GetId(), 1399);
  EXPECT_EQ(first.GetId(), 1400);
  EXPECT_EQ(second.GetId(), 1401);

  // An explicit id resets the counter wherever it stands, so the next NextId key gets 78.
  const TTagKey explicitKey("EXPLICIT", 77, 0);
  const TTagKey afterExplicit("AFTER", TTagKey::NextId, 0);
  EXPECT_EQ(explicitKey.GetId(), 77);
  EXPECT_EQ(afterExplicit.GetId(), 78);

  // Starting at -1 makes the next NextId key 0, the same way VERSION starts the table at 0.
  const TTagKey firstGroup("", -1, 0);
  const TTagKey zero("ZERO", TTagKey::NextId, 0);
  EXPECT_EQ(zero.GetId(), 0);
}

// The low 29 bits hold the id, bits 29 and 30 hold the value type (1, 2 or 3), and bit 31 marks a
// tag with children.
TEST(TagKeyTest, TagWordBits) {
  EXPECT_EQ(TagIdMask, 0x1FFFFFFFu);
  EXPECT_EQ(TagTypeInt, 1u << 29);
  EXPECT_EQ(TagTypeFloat, 2u << 29);
  EXPECT_EQ(TagTypeString, 3u << 29);
  EXPECT_EQ(TagHasChildren, 1u << 31);
  // Worked example: MECH_CASH is 1403, or 0x57B, and ORing it with the float type 0x40000000 gives
  // 0x4000057B.
  EXPECT_EQ(std::uint32_t(MECH_CASH.GetId()) | TagTypeFloat, 0x4000057Bu);
}

}  // namespace
