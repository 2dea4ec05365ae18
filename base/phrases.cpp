/*
 * Reads phrase files line by line into a two-level tree of entries and a list of substitution
 * records, and hands texts back out. Lines whose first token starts with '%' become substitution
 * records; the other lines each add one variant to an entry or sub-entry. GetPhrase turns each
 * entry's cursor round its variants. Substitute fills placeholders, with ChooseVariant picking the
 * alternative.
 */
#include "base/phrases.h"

#include <cctype>

#include "base/lstream.h"

namespace {

// Tokens that only separate the words of a line.
bool IsSeparatorToken(const TString& token) { return token == "=" || token == "," || token == ":"; }

TPhraseEntry* FindChild(TPtrArray<TPhraseEntry>& list, const TString& name) {
  for (TPhraseEntry* e : list)
    if (e && e->name == name) return e;
  return nullptr;
}

TPhraseEntry* AddChild(TPtrArray<TPhraseEntry>& list, const TString& name) {
  auto* e = new TPhraseEntry;
  e->name = name;
  list.Add(e);
  return e;
}

bool EndsSentence(char c) { return c == '.' || c == '!' || c == '?'; }

}  // namespace

TPhraseBook::TPhraseBook() = default;

TPhraseBook::~TPhraseBook() = default;

bool TPhraseBook::Load(TString path) {
  lstream in(path.GetText(), std::ios_base::in, 0644);
  if (!in.is_open() || in.bad()) return false;
  while (in.good()) {
    TString line;
    line.ReadLine(in);
    ParseLine(line);
  }
  in.close();
  return true;
}

void TPhraseBook::ParseLine(TString line) {
  // Tokenizes a copy, so that the parser chosen still gets the whole line; an empty first token or
  // ';' marks a line to skip.
  TString peek = line;
  TString first = peek.Tokenize(TString::TokenizeQuotes, ";:=");
  if (first.IsEmpty() || first == ";") return;
  if (first[0] == '%') {
    ParseSubstitution(line);
  } else {
    ParsePhrase(line);
  }
}

void TPhraseBook::ParseSubstitution(TString line) {
  auto* subst = new TPhraseSubst;
  subst->token = line.Tokenize(0, "=:,");
  line.Tokenize(0, "=:,");  // normally "="
  subst->key = line.Tokenize(0, "=:,");
  // A separator token still uses up one turn of the loop, so count never goes past MaxVariants,
  // and further variants are dropped.
  for (int i = 0; i < TPhraseSubst::MaxVariants; ++i) {
    TString token = line.Tokenize(TString::TokenizeQuotes, "=:,");
    if (token.IsEmpty()) break;
    if (IsSeparatorToken(token)) continue;
    StripQuotes(token);
    subst->variants[subst->count++] = token;
  }
  substitutions.Add(subst);
}

void TPhraseBook::ParsePhrase(TString line) {
  TString name, subName, text;
  int words = 0;
  // A quoted token is the text, and the last one wins; the first two bare tokens are the name and
  // the sub-entry name, and later ones are ignored. A line holding only quoted text adds it under
  // an empty name.
  for (;;) {
    TString token = line.Tokenize(TString::TokenizeQuotes, "=:,");
    if (token.IsEmpty()) break;
    if (IsSeparatorToken(token)) continue;
    if (token[0] == '"') {
      StripQuotes(token);
      text = token;
    } else if (words == 0) {
      name = token;
      ++words;
    } else if (words == 1) {
      subName = token;
      ++words;
    }
  }
  AddPhrase(name, subName, text);
}

void TPhraseBook::AddPhrase(TString name, TString subName, TString text) {
  TPhraseEntry* entry = GetOrAddEntry(name, subName);
  // Each call adds a variant, so a text listed twice is handed out twice as often.
  entry->variants.Add(new TString(text));
}

TPhraseEntry* TPhraseBook::GetOrAddEntry(TString name, TString subName) {
  TPhraseEntry* entry = FindChild(entries, name);
  if (!entry) entry = AddChild(entries, name);
  if (subName.IsEmpty()) return entry;
  TPhraseEntry* child = FindChild(entry->children, subName);
  return child ? child : AddChild(entry->children, subName);
}

TPhraseEntry* TPhraseBook::FindEntry(TString name, TString subName) {
  TPhraseEntry* entry = FindChild(entries, name);
  if (!entry || subName.IsEmpty()) return entry;
  return FindChild(entry->children, subName);
}

TString TPhraseBook::GetPhrase(TString name, TString subName) {
  TPhraseEntry* entry = FindEntry(name, subName);
  return entry ? PickVariant(entry) : TString();
}

TString TPhraseBook::PickVariant(TPhraseEntry* entry) {
  if (!entry) return TString();
  int count = int(entry->variants.GetCount());
  if (count == 0) return TString();
  // The cursor moves before it is read: with three variants the first picks return index 1, then
  // 2, then 0; with one variant the cursor goes to 1 and back to 0.
  if (++entry->cursor >= count || entry->cursor < 0) entry->cursor = 0;
  TString* variant = entry->variants[unsigned(entry->cursor)];
  return variant ? *variant : TString();
}

void TPhraseBook::Advance(int n) {
  for (int i = 0; i < n; ++i) {
    // Null slots are skipped, because TPtrArray walks free slots too.
    for (TPhraseEntry* e : entries) {
      if (!e) continue;
      PickVariant(e);
      for (TPhraseEntry* child : e->children)
        if (child) PickVariant(child);
    }
  }
}

void TPhraseBook::Substitute(TString& text) {
  for (TPhraseSubst* s : substitutions) {
    if (!s || text.Find(s->token.GetText()) < 0) continue;
    // A record without variants has nothing to put in; the text keeps its
    // placeholder.
    if (s->count <= 0) continue;
    // Clamped into 0..count-1, so that an override cannot index outside the variants.
    int i = ChooseVariant(s->count, s->key);
    if (i < 0) i = 0;
    if (i > s->count - 1) i = s->count - 1;
    text.ReplaceAll(s->token, s->variants[i], SubstitutedMaxLength);
  }

  text.ReplaceAll(".", ". ");
  text.ReplaceAll("!", "! ");
  text.ReplaceAll("?", "? ");
  text.Trim();
  if (text.IsEmpty()) return;
  // The first non-space character of each sentence is raised and the rest lowered: "hi.THERE"
  // becomes "hi. THERE", then "Hi. There".
  char* p = text.GetBuffer();
  bool sentenceStart = true;
  for (; *p; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (sentenceStart) {
      if (c != ' ') {
        *p = char(std::toupper(c));
        sentenceStart = false;
      }
    } else if (EndsSentence(*p)) {
      sentenceStart = true;
    } else {
      *p = char(std::tolower(c));
    }
  }
}

int TPhraseBook::ChooseVariant(int, TString) { return 0; }
