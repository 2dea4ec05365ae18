#include "Src/mechcheck.h"

#include <vector>

#include "Src/globauto.h"
#include "base/tagkey.h"
#include "base/tagreader.h"

namespace {

// A part record's keys, with the values TPart::Load takes when one is
// missing.
struct TPartRef {
  int modelNumber = 0;
  int partId = 0;
};

void ReadIntChild(TTagReader& reader, int& out) {
  std::int32_t value = 0;
  if (reader.ReadInt(value)) out = value;
  reader.Skip();
}

TPartRef ReadPartRef(TTagReader& reader) {
  TPartRef ref;
  if (!reader.HasChildren()) {
    reader.Skip();
    return ref;
  }
  while (reader.Next()) {
    const int key = reader.GetChunkId();
    if (key == PART_ID.GetId()) {
      ReadIntChild(reader, ref.partId);
    } else if (key == PART_AUTOID.GetId()) {
      ReadIntChild(reader, ref.modelNumber);
    } else {
      reader.Skip();
    }
  }
  return ref;
}

class TContentCheck {
 public:
  void Model(int modelNumber) {
    if (!FindAutoData(modelNumber, true)) Note(ModelName(modelNumber));
  }
  void Part(const TPartRef& ref) {
    const TAutoData* model = FindAutoData(ref.modelNumber, true);
    if (!model) {
      Note(ModelName(ref.modelNumber));
    } else if (!model->LookupPartData(ref.partId)) {
      TString what;
      what.Format("part %i of ", ref.partId);
      Note(what + ModelName(ref.modelNumber));
    }
  }
  // A car whose record has no CAR_ID is left out by the mechanic's loader,
  // its parts with it.
  void Car(TTagReader& reader) {
    if (!reader.HasChildren()) {
      reader.Skip();
      return;
    }
    bool haveId = false;
    int modelNumber = 0;
    std::vector<TPartRef> parts;
    while (reader.Next()) {
      const int key = reader.GetChunkId();
      if (key == CAR_ID.GetId() && !haveId && reader.GetLength() >= 4) {
        haveId = true;
        ReadIntChild(reader, modelNumber);
      } else if (key == CAR_PART.GetId()) {
        parts.push_back(ReadPartRef(reader));
      } else {
        reader.Skip();
      }
    }
    if (!haveId) return;
    Model(modelNumber);
    for (const TPartRef& part : parts) Part(part);
  }
  void Bank(TTagReader& reader) {
    if (!reader.HasChildren()) {
      reader.Skip();
      return;
    }
    while (reader.Next()) {
      const int key = reader.GetChunkId();
      if (key == PBANK_INBINPART.GetId() || key == PBANK_INYARDPART.GetId()) {
        Part(ReadPartRef(reader));
      } else {
        reader.Skip();
      }
    }
  }

  TString missing;

 private:
  // A model whose header was read is named as the player knows it.
  static TString ModelName(int modelNumber) {
    for (const TAutoData* model : AllAutoData) {
      if (model && model->modelNumber == modelNumber && !model->name.IsEmpty())
        return TString("the ") + model->name;
    }
    TString name;
    name.Format("car model %i", modelNumber);
    return name;
  }
  void Note(const TString& what) {
    for (const TString& seen : noted)
      if (seen == what) return;
    noted.push_back(what);
    missing = missing.IsEmpty() ? what : missing + ", " + what;
  }

  std::vector<TString> noted;
};

}  // namespace

TString FindMissingContent(TTagReader& reader) {
  TContentCheck check;
  TTagReader bookmark;
  reader.SaveBookmark(bookmark);
  if (reader.HasChildren()) {
    while (reader.Next()) {
      const int key = reader.GetChunkId();
      if (key == MECH_AUTO.GetId()) {
        check.Car(reader);
      } else if (key == MECH_PARTSBANK.GetId()) {
        check.Bank(reader);
      } else {
        reader.Skip();
      }
    }
  }
  reader.RestoreBookmark(bookmark);
  return check.missing;
}

TString MissingContentMessage(const TString& missing) {
  TString text = TString("This mechanic holds ") + missing + ", which the game cannot load.";
  const TString files = UnusableCarFiles();
  if (!files.IsEmpty()) text = text + " Car files that cannot be read: " + files + ".";
  return text + " The profile is left as it is on disk.";
}
