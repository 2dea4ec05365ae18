#pragma once
// Shared helpers of the pack and stream tests: a fresh temporary folder per
// test, files written into it, and packs made with the pack writer.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/lstream.h"
#include "base/packwriter.h"

namespace packtest {

using Bytes = std::vector<std::uint8_t>;

inline Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

inline Bytes RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& c : b) c = std::uint8_t(rng());
  return b;
}

// Compressible but not trivial.
inline Bytes PatternBytes(std::size_t n) {
  Bytes b(n);
  for (std::size_t i = 0; i < n; ++i) b[i] = std::uint8_t("pellmoor"[i % 8] + (i / 64));
  return b;
}

class PackTestBase : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    std::filesystem::path base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::filesystem::path candidate = base / ("pm-packtest-" + std::to_string(rd()));
      if (std::filesystem::create_directory(candidate)) {
        dir = candidate;
        break;
      }
    }
    ASSERT_FALSE(dir.empty());
  }

  void TearDown() override {
    // The pack stays open across streams; forget it before its file goes.
    ClosePack();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }

  std::string Path(const std::string& relative) const { return (dir / relative).string(); }

  void WriteFile(const std::string& relative, const Bytes& bytes) const {
    std::filesystem::path p = dir / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ASSERT_TRUE(out.good()) << p;
  }

  Bytes ReadFile(const std::string& relative) const {
    std::ifstream in(dir / relative, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // Builds a pack of the entries with the writer and writes it.
  void WritePack(const std::string& relative, const TPackWriter& writer) const {
    Bytes pack;
    std::string why;
    ASSERT_TRUE(writer.Build(pack, &why)) << why;
    WriteFile(relative, pack);
  }

  // Everything an open stream still has to give, read through its own read.
  static Bytes ReadAll(lstream& s) {
    Bytes out;
    char buf[100];
    for (;;) {
      s.read(buf, sizeof buf);
      std::streamsize n = s.gcount();
      if (n <= 0) break;
      out.insert(out.end(), buf, buf + n);
    }
    return out;
  }

  std::filesystem::path dir;
};

}  // namespace packtest
