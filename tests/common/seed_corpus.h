#pragma once
// Where a fuzz target's seed files live in the source tree. The build names
// the tree, so the answer holds wherever the test runs and however the
// compiler spelled the test's own file name.

#include <filesystem>

inline std::filesystem::path SeedCorpusFolder(const char* target) {
  return std::filesystem::path(PELLMOOR_SOURCE_DIR) / "fuzz" / "corpus" / target;
}
