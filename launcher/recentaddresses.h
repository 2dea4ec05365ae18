#pragma once
// The e-mail addresses mailed to while the launcher runs, most recent
// first; never stored.

#include <array>
#include <string>

class TRecentAddresses {
 public:
  static constexpr int kCount = 8;

  // A new address goes first and pushes the oldest out; a known one swaps
  // places with the first.
  void Add(const std::string& address);

  const std::string& operator[](int index) const { return Entries[index]; }

 private:
  std::array<std::string, kCount> Entries;
};
