#pragma once
// The 1024-byte scramble table of the packs. Every directory entry and every
// entry's data is XORed with it, starting at table byte 0 each time.

#include <cstddef>
#include <cstdint>
#include <string>

class TXorTable {
 public:
  static constexpr std::size_t Size = 1024;

  // Builds the table from the key text and the round constants; an empty key
  // leaves the table empty (IsBuilt false).
  TXorTable(const std::string& keyText, int rounds, std::uint8_t addend, std::uint32_t distance);
  ~TXorTable();

  TXorTable(const TXorTable&) = delete;
  TXorTable& operator=(const TXorTable&) = delete;

  bool IsBuilt() const { return built; }
  std::uint8_t operator[](std::size_t i) const { return table[i]; }

  // XORs n bytes with the table, byte i with table byte i mod 1024.
  void Apply(std::uint8_t* bytes, std::size_t n) const;

 private:
  std::uint8_t table[Size];
  bool built = false;
};
