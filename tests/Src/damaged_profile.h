#pragma once
// A profile as a damaged file can give it: a 300-character name, every
// number at the int's largest value and a decal with as many copies, written
// key by key as the game writes a profile.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "Src/mechanic.h"
#include "base/tagkey.h"
#include "base/tagwriter.h"

// "Sam Wrench " over and over: a name with blanks to break at.
inline std::string LongNameWithBlanks() {
  std::string name;
  while (name.size() < 300) name += "Sam Wrench ";
  return name.substr(0, 300);
}
// One word of the widest letter.
inline std::string LongNameOneWord() { return std::string(300, 'W'); }

inline void WriteDamagedProfile(int id, const std::string& name, int decalType = -1) {
  TTagWriter writer;
  writer.Open(MechanicFilePath(id), MECHANICFILE.GetId());
  writer.BeginChunk(std::uint32_t(MECHANIC.GetId()));
  writer.WriteString(MECH_NAME.GetId(), name.c_str());
  writer.WriteInt(MECH_ID.GetId(), id);
  writer.WriteFloat(MECH_CASH.GetId(), float(INT_MAX));
  writer.WriteInt(MECH_SKILLINDEX.GetId(), 4);
  writer.WriteInt(MECH_NUMCURAUTOS.GetId(), INT_MAX);
  writer.WriteInt(MECH_TOTALCAREERAUTOS.GetId(), INT_MAX);
  writer.WriteInt(MECH_TOTALWORKTIME.GetId(), INT_MAX);
  if (decalType >= 0) {
    writer.BeginChunk(std::uint32_t(MECH_DECAL.GetId()));
    writer.WriteInt(DECAL_ID.GetId(), decalType);
    writer.WriteInt(DECAL_COPIES.GetId(), INT_MAX);
    writer.EndChunk();
  }
  writer.EndChunk();
  ASSERT_TRUE(writer.Close());
}
