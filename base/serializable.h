#pragma once
// Base of every record kept in a tagged file. A record writes its keys in a
// fixed order and reads them in any order, skipping the ones it does not know;
// a key that is missing leaves the field's default.
//
// Records kept inside other records fill Load and the Save that takes the
// chunk id their owner chooses; a record that is a file's top record fills
// Load and the Save under its own id. A derived class that overrides one Save
// brings the other into scope with `using TSerializable::Save;`.

class TTagReader;
class TTagWriter;

class TSerializable {
 public:
  // Virtual, so that a record deleted through any base pointer is destroyed
  // whole.
  virtual ~TSerializable() = default;

  // Reads the record's fields from the children of the current record chunk.
  virtual void Load(TTagReader&) {}
  // Writes the record as one record chunk with the given id.
  virtual void Save(int, TTagWriter&) {}
  // Writes the record under its own fixed id.
  virtual void Save(TTagWriter&) {}
};
