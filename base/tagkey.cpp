/*
 * Defines the tag keys and numbers them as they are built. Each key takes either the id it asks
 * for or, when it passes TTagKey::NextId, the id after the key built just before it, through a
 * counter shared by every constructor. An unnamed group key at the head of most groups asks for a
 * fixed id ending in 99, so the named keys after it count on from the next hundred. Within one
 * file, namespace-scope objects are initialised in the order they are defined, so this file's
 * order fixes every id.
 */
#include "base/tagkey.h"

namespace {

// Shared by every key constructor; the keys below are built in the order they
// are defined, which fixes their ids.
int keyCounter = 0;

}  // namespace

// Every key, named or not, sets the counter to one past its own id; inserting a key into a group
// moves the ids of all later keys in that group.
TTagKey::TTagKey(TString, int requestedId, int) : id(requestedId == NextId ? keyCounter : requestedId) {
  keyCounter = id + 1;
}

// The unnamed group keys live in this file only; they exist to move the
// counter to the start of their group.
namespace {
// Starts the first group; the file keys below count on from it, one id apart, in the order they
// are defined.
const TTagKey GroupKey0("", -1, 0);
}
const TTagKey VERSION("VERSION", TTagKey::NextId, 0);
const TTagKey CARFILE("CARFILE", TTagKey::NextId, 0);
const TTagKey DECALFILE("DECALFILE", TTagKey::NextId, 0);
const TTagKey MECHANICFILE("MECHANICFILE", TTagKey::NextId, 0);
const TTagKey JOBFILE("JOBFILE", TTagKey::NextId, 0);
const TTagKey UPDATEFILE("UPDATEFILE", TTagKey::NextId, 0);

namespace {
// Asks for 99, so CARDATA gets 100 and UPDATEDATA 105.
const TTagKey GroupKey1("", 99, 0);
}
const TTagKey CARDATA("CARDATA", TTagKey::NextId, 0);
const TTagKey DECALDATA("DECALDATA", TTagKey::NextId, 0);
const TTagKey MECHANIC("MECHANIC", TTagKey::NextId, 0);
const TTagKey JOBDATA("JOBDATA", TTagKey::NextId, 0);
const TTagKey JOBPHASEIMAGE("JOBPHASEIMAGE", TTagKey::NextId, 0);
const TTagKey UPDATEDATA("UPDATEDATA", TTagKey::NextId, 0);

namespace {
// Asks for 199, so CD_ID is 200 and CD_MINSKILL 210. A group that grew past 298 would reach the id
// the next group key asks for.
const TTagKey GroupKey2("", 199, 0);
}
const TTagKey CD_ID("CD_ID", TTagKey::NextId, 0);
const TTagKey CD_NAME("CD_NAME", TTagKey::NextId, 0);
const TTagKey CD_TEXTURE("CD_TEXTURE", TTagKey::NextId, 0);
const TTagKey CD_MATERIAL("CD_MATERIAL", TTagKey::NextId, 0);
const TTagKey CD_AUTOMESH("CD_AUTOMESH", TTagKey::NextId, 0);
const TTagKey CD_SPECMESH("CD_SPECMESH", TTagKey::NextId, 0);
const TTagKey CD_PARTDATA("CD_PARTDATA", TTagKey::NextId, 0);
const TTagKey CD_SOUND_NOSTARTER("CD_SOUND_NOSTARTER", TTagKey::NextId, 0);
const TTagKey CD_SOUND_FALSESTART("CD_SOUND_FALSESTART", TTagKey::NextId, 0);
const TTagKey CD_SOUND_IGNITION("CD_SOUND_IGNITION", TTagKey::NextId, 0);
const TTagKey CD_MINSKILL("CD_MINSKILL", TTagKey::NextId, 0);

namespace {
// Asks for 299, so PD_ID is 300 and PD_MULTIMAT, the fifteenth key, is 314.
const TTagKey GroupKey3("", 299, 0);
}
const TTagKey PD_ID("PD_ID", TTagKey::NextId, 0);
const TTagKey PD_NAME("PD_NAME", TTagKey::NextId, 0);
const TTagKey PD_CUSTOM("PD_CUSTOM", TTagKey::NextId, 0);
const TTagKey PD_REGION("PD_REGION", TTagKey::NextId, 0);
const TTagKey PD_MESHNAME("PD_MESHNAME", TTagKey::NextId, 0);
const TTagKey PD_COSTMIN("PD_COSTMIN", TTagKey::NextId, 0);
const TTagKey PD_COSTMAX("PD_COSTMAX", TTagKey::NextId, 0);
const TTagKey PD_ATTACHDEP("PD_ATTACHDEP", TTagKey::NextId, 0);
const TTagKey PD_REMOVEDEP("PD_REMOVEDEP", TTagKey::NextId, 0);
const TTagKey PD_MUTEXCSET("PD_MUTEXCSET", TTagKey::NextId, 0);
const TTagKey PD_AMEA("PD_AMEA", TTagKey::NextId, 0);
const TTagKey PD_VIC("PD_VIC", TTagKey::NextId, 0);
const TTagKey PD_SPECIAL("PD_SPECIAL", TTagKey::NextId, 0);
const TTagKey PD_BOLT("PD_BOLT", TTagKey::NextId, 0);
const TTagKey PD_MULTIMAT("PD_MULTIMAT", TTagKey::NextId, 0);

namespace {
// Asks for 399, so TEX_NAME is 400 and TEX_BITMAP 402.
const TTagKey GroupKey4("", 399, 0);
}
const TTagKey TEX_NAME("TEX_NAME", TTagKey::NextId, 0);
const TTagKey TEX_FLAGS("TEX_FLAGS", TTagKey::NextId, 0);
const TTagKey TEX_BITMAP("TEX_BITMAP", TTagKey::NextId, 0);

namespace {
// Asks for 499, so the two MMAT keys take 500 and 501.
const TTagKey GroupKey5("", 499, 0);
}
const TTagKey MMAT_MATERIALINDEX("MMAT_MATERIALINDEX", TTagKey::NextId, 0);
const TTagKey MMAT_SWITCHPOLYLIST("MMAT_SWITCHPOLYLIST", TTagKey::NextId, 0);

namespace {
// Asks for 599, so MAT_NAME is 600 and MAT_TEXINDEX2 609.
const TTagKey GroupKey6("", 599, 0);
}
const TTagKey MAT_NAME("MAT_NAME", TTagKey::NextId, 0);
const TTagKey MAT_COLOR("MAT_COLOR", TTagKey::NextId, 0);
const TTagKey MAT_BLENDSRC("MAT_BLENDSRC", TTagKey::NextId, 0);
const TTagKey MAT_BLENDDST("MAT_BLENDDST", TTagKey::NextId, 0);
const TTagKey MAT_SHADEALPHA("MAT_SHADEALPHA", TTagKey::NextId, 0);
const TTagKey MAT_SHADECOLOR("MAT_SHADECOLOR", TTagKey::NextId, 0);
const TTagKey MAT_ALPHA("MAT_ALPHA", TTagKey::NextId, 0);
const TTagKey MAT_FLAGS("MAT_FLAGS", TTagKey::NextId, 0);
const TTagKey MAT_TEXINDEX1("MAT_TEXINDEX1", TTagKey::NextId, 0);
const TTagKey MAT_TEXINDEX2("MAT_TEXINDEX2", TTagKey::NextId, 0);

namespace {
// Asks for 699, so MESH_NAME is 700 and MESH_POLY 709.
const TTagKey GroupKey7("", 699, 0);
}
const TTagKey MESH_NAME("MESH_NAME", TTagKey::NextId, 0);
const TTagKey MESH_INDEX("MESH_INDEX", TTagKey::NextId, 0);
const TTagKey MESH_LOC("MESH_LOC", TTagKey::NextId, 0);
const TTagKey MESH_MATRIXX("MESH_MATRIXX", TTagKey::NextId, 0);
const TTagKey MESH_MATRIXY("MESH_MATRIXY", TTagKey::NextId, 0);
const TTagKey MESH_MATRIXZ("MESH_MATRIXZ", TTagKey::NextId, 0);
const TTagKey MESH_NUMPOLYS("MESH_NUMPOLYS", TTagKey::NextId, 0);
const TTagKey MESH_NUMVERTS("MESH_NUMVERTS", TTagKey::NextId, 0);
const TTagKey MESH_VERT("MESH_VERT", TTagKey::NextId, 0);
const TTagKey MESH_POLY("MESH_POLY", TTagKey::NextId, 0);

namespace {
// Asks for 799, so POLY_VERTINDEX1 is 800 and POLY_MATINDEX 806.
const TTagKey GroupKey8("", 799, 0);
}
const TTagKey POLY_VERTINDEX1("POLY_VERTINDEX1", TTagKey::NextId, 0);
const TTagKey POLY_VERTINDEX2("POLY_VERTINDEX2", TTagKey::NextId, 0);
const TTagKey POLY_VERTINDEX3("POLY_VERTINDEX3", TTagKey::NextId, 0);
const TTagKey POLY_MAP1("POLY_MAP1", TTagKey::NextId, 0);
const TTagKey POLY_MAP2("POLY_MAP2", TTagKey::NextId, 0);
const TTagKey POLY_MAP3("POLY_MAP3", TTagKey::NextId, 0);
const TTagKey POLY_MATINDEX("POLY_MATINDEX", TTagKey::NextId, 0);

namespace {
// Asks for 899, so VERT_LOC is 900 and VERT_NORMAL 901.
const TTagKey GroupKey9("", 899, 0);
}
const TTagKey VERT_LOC("VERT_LOC", TTagKey::NextId, 0);
const TTagKey VERT_NORMAL("VERT_NORMAL", TTagKey::NextId, 0);

namespace {
// Asks for 999, so BITMAP_WIDTH is 1000 and BITMAP_PALETTE 1004.
const TTagKey GroupKey10("", 999, 0);
}
const TTagKey BITMAP_WIDTH("BITMAP_WIDTH", TTagKey::NextId, 0);
const TTagKey BITMAP_HEIGHT("BITMAP_HEIGHT", TTagKey::NextId, 0);
const TTagKey BITMAP_FORMAT("BITMAP_FORMAT", TTagKey::NextId, 0);
const TTagKey BITMAP_DATA("BITMAP_DATA", TTagKey::NextId, 0);
const TTagKey BITMAP_PALETTE("BITMAP_PALETTE", TTagKey::NextId, 0);

namespace {
// Asks for 1099, so DD_ID is 1100 and DD_IMAGE 1105.
const TTagKey GroupKey11("", 1099, 0);
}
const TTagKey DD_ID("DD_ID", TTagKey::NextId, 0);
const TTagKey DD_NAME("DD_NAME", TTagKey::NextId, 0);
const TTagKey DD_COST("DD_COST", TTagKey::NextId, 0);
const TTagKey DD_COLORTYPE("DD_COLORTYPE", TTagKey::NextId, 0);
const TTagKey DD_NUMPERBUY("DD_NUMPERBUY", TTagKey::NextId, 0);
const TTagKey DD_IMAGE("DD_IMAGE", TTagKey::NextId, 0);

namespace {
// Asks for 1199, so PART_ID is 1200 and PART_VALUEWIGGLE 1203.
const TTagKey GroupKey12("", 1199, 0);
}
const TTagKey PART_ID("PART_ID", TTagKey::NextId, 0);
const TTagKey PART_AUTOID("PART_AUTOID", TTagKey::NextId, 0);
const TTagKey PART_CONDITION("PART_CONDITION", TTagKey::NextId, 0);
const TTagKey PART_VALUEWIGGLE("PART_VALUEWIGGLE", TTagKey::NextId, 0);

namespace {
// Asks for 1299, so PBANK_AUTOID is 1300 and PBANK_INYARDPART 1302.
const TTagKey GroupKey13("", 1299, 0);
}
const TTagKey PBANK_AUTOID("PBANK_AUTOID", TTagKey::NextId, 0);
const TTagKey PBANK_INBINPART("PBANK_INBINPART", TTagKey::NextId, 0);
const TTagKey PBANK_INYARDPART("PBANK_INYARDPART", TTagKey::NextId, 0);

namespace {
// Asks for 1399, so MECH_ID is 1400 and MECH_AUTOJOBREQUEST, the thirteenth key, is 1412.
const TTagKey GroupKey14("", 1399, 0);
}
const TTagKey MECH_ID("MECH_ID", TTagKey::NextId, 0);
const TTagKey MECH_NAME("MECH_NAME", TTagKey::NextId, 0);
const TTagKey MECH_SKILLINDEX("MECH_SKILLINDEX", TTagKey::NextId, 0);
const TTagKey MECH_CASH("MECH_CASH", TTagKey::NextId, 0);
const TTagKey MECH_TOTALCAREERAUTOS("MECH_TOTALCAREERAUTOS", TTagKey::NextId, 0);
const TTagKey MECH_TOTALWORKTIME("MECH_TOTALWORKTIME", TTagKey::NextId, 0);
const TTagKey MECH_NUMCURAUTOS("MECH_NUMCURAUTOS", TTagKey::NextId, 0);
const TTagKey MECH_PARTSBANK("MECH_PARTSBANK", TTagKey::NextId, 0);
const TTagKey MECH_AUTO("MECH_AUTO", TTagKey::NextId, 0);
const TTagKey MECH_DECAL("MECH_DECAL", TTagKey::NextId, 0);
const TTagKey MECH_LASTAUTONUM("MECH_LASTAUTONUM", TTagKey::NextId, 0);
const TTagKey MECH_COMPLETEDJOBS("MECH_COMPLETEDJOBS", TTagKey::NextId, 0);
const TTagKey MECH_AUTOJOBREQUEST("MECH_AUTOJOBREQUEST", TTagKey::NextId, 0);

namespace {
// Asks for 1499, so CAR_ID is 1500 and CAR_PAINTLAYOUT 1508.
const TTagKey GroupKey15("", 1499, 0);
}
const TTagKey CAR_ID("CAR_ID", TTagKey::NextId, 0);
const TTagKey CAR_ISTOP("CAR_ISTOP", TTagKey::NextId, 0);
const TTagKey CAR_REPAIRTIME("CAR_REPAIRTIME", TTagKey::NextId, 0);
const TTagKey CAR_REPAIRCOST("CAR_REPAIRCOST", TTagKey::NextId, 0);
const TTagKey CAR_PURCHASECOST("CAR_PURCHASECOST", TTagKey::NextId, 0);
const TTagKey CAR_CAREERNUM("CAR_CAREERNUM", TTagKey::NextId, 0);
const TTagKey CAR_PART("CAR_PART", TTagKey::NextId, 0);
const TTagKey CAR_PAINTONTEX("CAR_PAINTONTEX", TTagKey::NextId, 0);
const TTagKey CAR_PAINTLAYOUT("CAR_PAINTLAYOUT", TTagKey::NextId, 0);

namespace {
// Asks for 1599, so DECAL_ID is 1600 and DECAL_COPIES 1601.
const TTagKey GroupKey16("", 1599, 0);
}
const TTagKey DECAL_ID("DECAL_ID", TTagKey::NextId, 0);
const TTagKey DECAL_COPIES("DECAL_COPIES", TTagKey::NextId, 0);

namespace {
// Asks for 1699, so JOB_ID is 1700 and JOB_ILLEGALPART, the twelfth key, is 1711.
const TTagKey GroupKey17("", 1699, 0);
}
const TTagKey JOB_ID("JOB_ID", TTagKey::NextId, 0);
const TTagKey JOB_CARID("JOB_CARID", TTagKey::NextId, 0);
const TTagKey JOB_ANXIETY("JOB_ANXIETY", TTagKey::NextId, 0);
const TTagKey JOB_FEE("JOB_FEE", TTagKey::NextId, 0);
const TTagKey JOB_CARCOLOR("JOB_CARCOLOR", TTagKey::NextId, 0);
const TTagKey JOB_CARBITMAP("JOB_CARBITMAP", TTagKey::NextId, 0);
const TTagKey JOB_LEGALMODES("JOB_LEGALMODES", TTagKey::NextId, 0);
const TTagKey JOB_PHASE("JOB_PHASE", TTagKey::NextId, 0);
const TTagKey JOB_STARTSTAT("JOB_STARTSTAT", TTagKey::NextId, 0);
const TTagKey JOB_COMPLETESTAT("JOB_COMPLETESTAT", TTagKey::NextId, 0);
const TTagKey JOB_ALLOWCUSTOMPARTS("JOB_ALLOWCUSTOMPARTS", TTagKey::NextId, 0);
const TTagKey JOB_ILLEGALPART("JOB_ILLEGALPART", TTagKey::NextId, 0);

namespace {
// Asks for 1799, so JP_TYPE is 1800 and JP_IMAGEINDEX 1802.
const TTagKey GroupKey18("", 1799, 0);
}
const TTagKey JP_TYPE("JP_TYPE", TTagKey::NextId, 0);
const TTagKey JP_TEXT("JP_TEXT", TTagKey::NextId, 0);
const TTagKey JP_IMAGEINDEX("JP_IMAGEINDEX", TTagKey::NextId, 0);

namespace {
// Asks for 1899, so JS_TYPE is 1900 and JS_CONDITION 1902.
const TTagKey GroupKey19("", 1899, 0);
}
const TTagKey JS_TYPE("JS_TYPE", TTagKey::NextId, 0);
const TTagKey JS_SUBJECT("JS_SUBJECT", TTagKey::NextId, 0);
const TTagKey JS_CONDITION("JS_CONDITION", TTagKey::NextId, 0);

namespace {
// Asks for 1999, so FL_IR is 2000 and FL_DATA 2002.
const TTagKey GroupKey20("", 1999, 0);
}
const TTagKey FL_IR("FL_IR", TTagKey::NextId, 0);
const TTagKey FL_NAME("FL_NAME", TTagKey::NextId, 0);
const TTagKey FL_DATA("FL_DATA", TTagKey::NextId, 0);

namespace {
// Asks for 2099, so IS_PARTID is 2100 and IS_WAVFILE 2101.
const TTagKey GroupKey21("", 2099, 0);
}
const TTagKey IS_PARTID("IS_PARTID", TTagKey::NextId, 0);
const TTagKey IS_WAVFILE("IS_WAVFILE", TTagKey::NextId, 0);

namespace {
// Jumps past the run of hundreds: asking for 4999 makes UPDATE_NAME 5000 and UPDATE_SIZE 5009.
const TTagKey GroupKey22("", 4999, 0);
}
const TTagKey UPDATE_NAME("UPDATE_NAME", TTagKey::NextId, 0);
const TTagKey UPDATE_ID("UPDATE_ID", TTagKey::NextId, 0);
const TTagKey UPDATE_DESCRIPTION("UPDATE_DESCRIPTION", TTagKey::NextId, 0);
const TTagKey UPDATE_CRC("UPDATE_CRC", TTagKey::NextId, 0);
const TTagKey UPDATE_DESTLOC("UPDATE_DESTLOC", TTagKey::NextId, 0);
const TTagKey UPDATE_REQUIRES("UPDATE_REQUIRES", TTagKey::NextId, 0);
const TTagKey UPDATE_INSTALLTYPE("UPDATE_INSTALLTYPE", TTagKey::NextId, 0);
const TTagKey UPDATE_FILENAME("UPDATE_FILENAME", TTagKey::NextId, 0);
const TTagKey UPDATE_FILE("UPDATE_FILE", TTagKey::NextId, 0);
// The last key; a key defined after it would take 5010.
const TTagKey UPDATE_SIZE("UPDATE_SIZE", TTagKey::NextId, 0);
