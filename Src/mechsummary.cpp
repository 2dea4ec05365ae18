/*
 * Fills one sign-in row by reading only the direct children of a profile's MECHANIC record, each
 * child skipped after its key is checked. Counts, seconds and cash start at zero, so a key the
 * file lacks shows 0, and the texts are formatted afterwards even when reading failed.
 */
#include "Src/mechsummary.h"

#include <cmath>

#include "Src/skills.h"
#include "base/tagreader.h"

bool TMechanicSummary::Load(const TString& filePath) {
  path = filePath;
  int skillIndex = 0;
  cars = 0;
  seconds = 0;
  dollars = 0.0f;
  TTagReader reader;
  bool read = reader.Open(path, MECHANICFILE.GetId()) == 1 && reader.FindFromStart(MECHANIC.GetId()) == 1 &&
              reader.HasChildren();
  if (read) {
    while (reader.Next()) {
      const int key = reader.GetChunkId();
      if (key == MECH_ID.GetId()) {
        reader.ReadInt(id);
      } else if (key == MECH_NAME.GetId()) {
        reader.ReadString(name);
      } else if (key == MECH_SKILLINDEX.GetId()) {
        reader.ReadInt(skillIndex);
      } else if (key == MECH_CASH.GetId()) {
        reader.ReadFloat(dollars);
      } else if (key == MECH_NUMCURAUTOS.GetId()) {
        reader.ReadInt(cars);
      } else if (key == MECH_TOTALWORKTIME.GetId()) {
        reader.ReadInt(seconds);
      }
      // Every child is skipped after the check, read or not, so an unknown key is passed over
      // whole.
      reader.Skip();
    }
    // Cash that is not a number cannot come from a profile the game wrote.
    read = !reader.IsDamaged() && std::isfinite(dollars);
  }
  reader.Close();
  // The texts come from whatever values were reached, so a failed read still gives a row to show.
  cash.Format("%6.2f", double(dollars));
  carCount.Format("%i", cars);
  skillName = GetSkillLevel(skillIndex)->name;
  workTime = FormatDuration(seconds, true);
  readable = read;
  return read;
}
