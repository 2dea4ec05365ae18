// The phrase table over an arbitrary phrase file: loading, handing out
// variants, and substitution with the placeholders the file itself defines.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <system_error>

#include "base/phrases.h"

namespace {

// A private folder for the whole run, with up to 100 random names tried; path stays empty if none
// could be made, and the target then does nothing.
struct TFuzzFile {
  std::filesystem::path path;

  TFuzzFile() {
    std::random_device rd;
    for (int attempt = 0; attempt < 100 && path.empty(); ++attempt) {
      std::filesystem::path candidate =
          std::filesystem::temp_directory_path() / ("pm-fuzz-phrases-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) path = candidate;
    }
  }
  ~TFuzzFile() {
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove_all(path, ec);
  }
};

// Chooses variants by a number taken from the input, in range or not.
class TFuzzBook : public TPhraseBook {
 public:
  explicit TFuzzBook(int pick) : pick(pick) {}
  // Hands the input's pick to every choice, so negative and out-of-range variant numbers reach the
  // book.
  int ChooseVariant(int, TString) override { return pick; }

 private:
  int pick;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static TFuzzFile dir;
  if (dir.path.empty()) return 0;
  const std::string file = (dir.path / "phrases.txt").string();
  {
    // The stream closes at the end of this block, so Load reads the whole input.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  // The first byte is read as signed, so picks run from -128 to 127; an empty input picks 0.
  int pick = size ? int(std::int8_t(data[0])) : 0;
  TFuzzBook book(pick);
  if (!book.Load(file.c_str())) return 0;

  // Capping the walk at 32 entries and 8 children each bounds the work a large file makes.
  for (unsigned i = 0; i < book.entries.GetCount() && i < 32; ++i) {
    TPhraseEntry* e = book.entries[i];
    if (!e) continue;
    TString phrase = book.GetPhrase(e->name, "");
    book.Substitute(phrase);
    for (unsigned j = 0; j < e->children.GetCount() && j < 8; ++j)
      if (e->children[j]) book.GetPhrase(e->name, e->children[j]->name);
  }
  TString text;
  // Every placeholder token the file defines is joined into one text, so that Substitute meets
  // each of them.
  for (unsigned i = 0; i < book.substitutions.GetCount() && i < 32; ++i) {
    if (!book.substitutions[i]) continue;
    text += book.substitutions[i]->token;
    text += ". and ";
  }
  book.Substitute(text);
  book.Advance(3);
  return 0;
}
