/*
 * Checks a mechanic record for content the game cannot load, without building anything.
 * FindMissingContent walks the record with the walkers loading uses and feeds each car's model
 * number and each part record, on cars and in banks, to TContentCheck. TContentCheck looks them up
 * through FindAutoData and notes each missing item once. The reader's position is bookmarked
 * before the walk and restored after it. MissingContentMessage turns the result into the player's
 * text.
 */
#include "Src/mechcheck.h"

#include <vector>

#include "Src/globauto.h"
#include "Src/mechwalk.h"
#include "base/tagreader.h"

namespace {

class TContentCheck {
 public:
  void Model(int modelNumber) {
    // Passing load loads the model as loading the profile would, so a model file that fails to
    // load is reported here.
    if (!FindAutoData(modelNumber, true)) Note(ModelName(modelNumber));
  }
  void Part(const TPartRecord& part) {
    const TAutoData* model = FindAutoData(part.modelNumber, true);
    if (!model) {
      Note(ModelName(part.modelNumber));
    } else if (!model->LookupPartData(part.partId)) {
      TString what;
      what.Format("part %i of ", part.partId);
      Note(what + ModelName(part.modelNumber));
    }
  }

  TString missing;

 private:
  // A model whose header was read is named as the player knows it.
  static TString ModelName(int modelNumber) {
    for (const TAutoData* model : AllAutoData) {
      // The name comes from any model with that number in the list, usable or not; e.g. an unnamed
      // model 7 gives "car model 7".
      if (model && model->modelNumber == modelNumber && !model->name.IsEmpty())
        return TString("the ") + model->name;
    }
    TString name;
    name.Format("car model %i", modelNumber);
    return name;
  }
  void Note(const TString& what) {
    // The linear search keeps first-met order and drops repeats, so two parts of one missing model
    // note it once.
    for (const TString& seen : noted)
      if (seen == what) return;
    noted.push_back(what);
    AppendListed(missing, what);
  }

  std::vector<TString> noted;
};

}  // namespace

TString FindMissingContent(TTagReader& reader) {
  TContentCheck check;
  const TPartStep part = [&check](const TPartRecord& record) { check.Part(record); };
  // Records the check does not need go to a step that does nothing.
  const TRecordStep skip = [](TTagReader&) {};
  TTagReader bookmark;
  reader.SaveBookmark(bookmark);
  WalkMechanic(
      reader,
      [&](TTagReader& car) {
        WalkCar(
            car, [&check](int modelNumber) { check.Model(modelNumber); }, part, skip);
      },
      [&](TTagReader& bank) {
        WalkBank(
            bank, [&part](bool, const TPartRecord& record) { part(record); }, skip);
      },
      skip);
  reader.RestoreBookmark(bookmark);
  return check.missing;
}

TString MissingContentMessage(const TString& missing) {
  TString text = TString("This mechanic holds ") + missing + ", which the game cannot load.";
  const TString files = UnusableCarFiles();
  // The car-file list is added only when some model is unusable.
  if (!files.IsEmpty()) text = text + " Car files that cannot be read: " + files + ".";
  return text + " The profile is left as it is on disk.";
}
