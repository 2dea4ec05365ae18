#pragma once
// Chunk ids of the tagged data files, and the bits of a chunk's tag word.
//
// A chunk is: tag word (4 bytes), payload length (4 bytes, the bytes after the
// length field up to the chunk's end, children included), payload. Everything
// is little-endian with no padding. Tag word bits 0-28 hold the key id, bits
// 29-30 the value type, bit 31 is set when the payload is made of child chunks.
//
// A file is one root chunk whose id is the file kind (CARFILE, DECALFILE,
// MECHANICFILE, JOBFILE) and whose first child is VERSION, an int that must be
// TagFileVersion.
//
// The key ids are written into files, so they are part of the format. They
// come from one running counter: a key asking for TTagKey::NextId takes the
// counter's value, any other request is used as it stands, and the counter
// then moves to id + 1. Every group starts with an unnamed key whose id is one
// below the group's first id, so groups begin at round numbers.
//
// The keys are built during static initialisation, so their ids are settled
// before the program entry runs; other static initialisers must not read them.

#include <cstdint>

#include "base/tstring.h"

constexpr std::uint32_t TagIdMask = 0x1FFFFFFF;
constexpr std::uint32_t TagTypeMask = 0x60000000;
constexpr std::uint32_t TagHasChildren = 0x80000000;

// Value types, in place in the tag word (not shifted).
constexpr std::uint32_t TagTypeRaw = 0x00000000;  // raw bytes, or a record of child chunks
constexpr std::uint32_t TagTypeInt = 0x20000000;
constexpr std::uint32_t TagTypeFloat = 0x40000000;
constexpr std::uint32_t TagTypeString = 0x60000000;

constexpr int TagFileVersion = 1;

// Lengths and offsets are 32-bit; files are kept below 2 GB so that every
// length also fits the game's int.
constexpr std::uint32_t TagMaxFileSize = 0x7FFFFFFF;

// Chunks nested in one another, the root and the innermost leaf counted. The
// writer refuses to go deeper than the reader can follow.
constexpr int TagMaxNesting = 63;

class TTagKey {
 public:
  // The requested id that means "the next number of the counter".
  static constexpr int NextId = -666;

  // The name is only there to document the key at its definition; it is not
  // kept. The third argument is reserved and ignored.
  TTagKey(TString name, int requestedId, int reserved);

  int GetId() const { return id; }

 private:
  int id;
};

// File kinds (root chunk ids); VERSION is the first child of every root.
extern const TTagKey VERSION;
extern const TTagKey CARFILE;
extern const TTagKey DECALFILE;
extern const TTagKey MECHANICFILE;
extern const TTagKey JOBFILE;
extern const TTagKey UPDATEFILE;

// Top-level records.
extern const TTagKey CARDATA;
extern const TTagKey DECALDATA;
extern const TTagKey MECHANIC;
extern const TTagKey JOBDATA;
extern const TTagKey JOBPHASEIMAGE;
extern const TTagKey UPDATEDATA;

// Car model.
extern const TTagKey CD_ID;
extern const TTagKey CD_NAME;
extern const TTagKey CD_TEXTURE;
extern const TTagKey CD_MATERIAL;
extern const TTagKey CD_AUTOMESH;
extern const TTagKey CD_SPECMESH;
extern const TTagKey CD_PARTDATA;
extern const TTagKey CD_SOUND_NOSTARTER;
extern const TTagKey CD_SOUND_FALSESTART;
extern const TTagKey CD_SOUND_IGNITION;
extern const TTagKey CD_MINSKILL;

// Part type inside a car model.
extern const TTagKey PD_ID;
extern const TTagKey PD_NAME;
extern const TTagKey PD_CUSTOM;
extern const TTagKey PD_REGION;
extern const TTagKey PD_MESHNAME;
extern const TTagKey PD_COSTMIN;
extern const TTagKey PD_COSTMAX;
extern const TTagKey PD_ATTACHDEP;
extern const TTagKey PD_REMOVEDEP;
extern const TTagKey PD_MUTEXCSET;
extern const TTagKey PD_AMEA;
extern const TTagKey PD_VIC;
extern const TTagKey PD_SPECIAL;
extern const TTagKey PD_BOLT;
extern const TTagKey PD_MULTIMAT;

// Texture.
extern const TTagKey TEX_NAME;
extern const TTagKey TEX_FLAGS;
extern const TTagKey TEX_BITMAP;

// Multi-material.
extern const TTagKey MMAT_MATERIALINDEX;
extern const TTagKey MMAT_SWITCHPOLYLIST;

// Material.
extern const TTagKey MAT_NAME;
extern const TTagKey MAT_COLOR;
extern const TTagKey MAT_BLENDSRC;
extern const TTagKey MAT_BLENDDST;
extern const TTagKey MAT_SHADEALPHA;
extern const TTagKey MAT_SHADECOLOR;
extern const TTagKey MAT_ALPHA;
extern const TTagKey MAT_FLAGS;
extern const TTagKey MAT_TEXINDEX1;
extern const TTagKey MAT_TEXINDEX2;

// Mesh.
extern const TTagKey MESH_NAME;
extern const TTagKey MESH_INDEX;
extern const TTagKey MESH_LOC;
extern const TTagKey MESH_MATRIXX;
extern const TTagKey MESH_MATRIXY;
extern const TTagKey MESH_MATRIXZ;
extern const TTagKey MESH_NUMPOLYS;
extern const TTagKey MESH_NUMVERTS;
extern const TTagKey MESH_VERT;
extern const TTagKey MESH_POLY;

// Polygon.
extern const TTagKey POLY_VERTINDEX1;
extern const TTagKey POLY_VERTINDEX2;
extern const TTagKey POLY_VERTINDEX3;
extern const TTagKey POLY_MAP1;
extern const TTagKey POLY_MAP2;
extern const TTagKey POLY_MAP3;
extern const TTagKey POLY_MATINDEX;

// Vertex.
extern const TTagKey VERT_LOC;
extern const TTagKey VERT_NORMAL;

// Bitmap.
extern const TTagKey BITMAP_WIDTH;
extern const TTagKey BITMAP_HEIGHT;
extern const TTagKey BITMAP_FORMAT;
extern const TTagKey BITMAP_DATA;
extern const TTagKey BITMAP_PALETTE;

// Decal type.
extern const TTagKey DD_ID;
extern const TTagKey DD_NAME;
extern const TTagKey DD_COST;
extern const TTagKey DD_COLORTYPE;
extern const TTagKey DD_NUMPERBUY;
extern const TTagKey DD_IMAGE;

// Part.
extern const TTagKey PART_ID;
extern const TTagKey PART_AUTOID;
extern const TTagKey PART_CONDITION;
extern const TTagKey PART_VALUEWIGGLE;

// Parts bank.
extern const TTagKey PBANK_AUTOID;
extern const TTagKey PBANK_INBINPART;
extern const TTagKey PBANK_INYARDPART;

// Mechanic profile.
extern const TTagKey MECH_ID;
extern const TTagKey MECH_NAME;
extern const TTagKey MECH_SKILLINDEX;
extern const TTagKey MECH_CASH;
extern const TTagKey MECH_TOTALCAREERAUTOS;
extern const TTagKey MECH_TOTALWORKTIME;
extern const TTagKey MECH_NUMCURAUTOS;
extern const TTagKey MECH_PARTSBANK;
extern const TTagKey MECH_AUTO;
extern const TTagKey MECH_DECAL;
extern const TTagKey MECH_LASTAUTONUM;
extern const TTagKey MECH_COMPLETEDJOBS;
extern const TTagKey MECH_AUTOJOBREQUEST;

// Car.
extern const TTagKey CAR_ID;
extern const TTagKey CAR_ISTOP;
extern const TTagKey CAR_REPAIRTIME;
extern const TTagKey CAR_REPAIRCOST;
extern const TTagKey CAR_PURCHASECOST;
extern const TTagKey CAR_CAREERNUM;
extern const TTagKey CAR_PART;
extern const TTagKey CAR_PAINTONTEX;
// A fingerprint of the paint map the car's paint was laid out for.
extern const TTagKey CAR_PAINTLAYOUT;

// Decals owned by a mechanic.
extern const TTagKey DECAL_ID;
extern const TTagKey DECAL_COPIES;

// Job.
extern const TTagKey JOB_ID;
extern const TTagKey JOB_CARID;
extern const TTagKey JOB_ANXIETY;
extern const TTagKey JOB_FEE;
extern const TTagKey JOB_CARCOLOR;
extern const TTagKey JOB_CARBITMAP;
extern const TTagKey JOB_LEGALMODES;
extern const TTagKey JOB_PHASE;
extern const TTagKey JOB_STARTSTAT;
extern const TTagKey JOB_COMPLETESTAT;
extern const TTagKey JOB_ALLOWCUSTOMPARTS;
extern const TTagKey JOB_ILLEGALPART;

// Job phase.
extern const TTagKey JP_TYPE;
extern const TTagKey JP_TEXT;
extern const TTagKey JP_IMAGEINDEX;

// Job condition.
extern const TTagKey JS_TYPE;
extern const TTagKey JS_SUBJECT;
extern const TTagKey JS_CONDITION;

// Reserved; never read or written.
extern const TTagKey FL_IR;
extern const TTagKey FL_NAME;
extern const TTagKey FL_DATA;

// Ignition sound inside a car model.
extern const TTagKey IS_PARTID;
extern const TTagKey IS_WAVFILE;

// Reserved for update packages; never read or written.
extern const TTagKey UPDATE_NAME;
extern const TTagKey UPDATE_ID;
extern const TTagKey UPDATE_DESCRIPTION;
extern const TTagKey UPDATE_CRC;
extern const TTagKey UPDATE_DESTLOC;
extern const TTagKey UPDATE_REQUIRES;
extern const TTagKey UPDATE_INSTALLTYPE;
extern const TTagKey UPDATE_FILENAME;
extern const TTagKey UPDATE_FILE;
extern const TTagKey UPDATE_SIZE;
