#pragma once
// The phrase table: named entries, each with optional named sub-entries,
// holding alternative texts that are handed out in turn, and substitution
// records that replace placeholder words (beginning with '%') in a text by
// one of their alternatives. Gives varied wording for messages built from
// templates. The file is read through lstream, so it may lie in a pack.

#include "base/ptrarray.h"
#include "base/tstring.h"

struct TPhraseEntry {
  TString name;  // compared ignoring case
  TPtrArray<TPhraseEntry> children{0, TPtrArray<TPhraseEntry>::DeleteItem, 16};
  TPtrArray<TString> variants{0, TPtrArray<TString>::DeleteItem, 16};
  int cursor = 0;  // index of the variant handed out last
};

struct TPhraseSubst {
  static constexpr int MaxVariants = 16;
  TString token;  // the placeholder word, its '%' included
  TString key;
  TString variants[MaxVariants];
  int count = 0;
};

class TPhraseBook {
 public:
  // A phrase is a sentence or two, but a file whose variants hold
  // placeholders multiplies the text with every record: eight placeholders
  // in a variant grow it eightfold per line. 64 KiB is far beyond any real
  // message and keeps such a file to a bounded result.
  static constexpr int SubstitutedMaxLength = 64 * 1024;

  TPhraseBook();
  virtual ~TPhraseBook();

  TPhraseBook(const TPhraseBook&) = delete;
  TPhraseBook& operator=(const TPhraseBook&) = delete;

  // Reads a phrase file; false when it does not open.
  bool Load(TString path);

  void AddPhrase(TString name, TString subName, TString text);
  // The entry of that name, or its child of the sub-entry name when one is
  // given; missing ones are added.
  TPhraseEntry* GetOrAddEntry(TString name, TString subName);
  // As GetOrAddEntry, but adds nothing: null when missing.
  TPhraseEntry* FindEntry(TString name, TString subName);
  // The next variant of the entry; the empty text when there is none.
  TString GetPhrase(TString name, TString subName);
  TString PickVariant(TPhraseEntry* entry);
  // Moves every cursor on n times.
  void Advance(int n);
  // Replaces the placeholders of the substitution records, then puts the
  // text in sentence case. A record whose replacement would make the text
  // longer than SubstitutedMaxLength leaves it as it is.
  void Substitute(TString& text);
  // The index of the variant a substitution uses; the base takes the first.
  virtual int ChooseVariant(int count, TString key);

  TPtrArray<TPhraseSubst> substitutions{0, TPtrArray<TPhraseSubst>::DeleteItem, 16};
  TPtrArray<TPhraseEntry> entries{0, TPtrArray<TPhraseEntry>::DeleteItem, 16};

 private:
  void ParseLine(TString line);
  void ParseSubstitution(TString line);
  void ParsePhrase(TString line);
};
