/*
 * Mixes the key text into an identity table over the given rounds, then XORs byte runs with it, so
 * applying it twice restores the bytes; the destructor zeroes the table through a volatile pointer
 * so the writes are not dropped.
 */
#include "base/xortable.h"

TXorTable::TXorTable(const std::string& keyText, int rounds, std::uint8_t addend, std::uint32_t distance) {
  for (std::size_t i = 0; i < Size; ++i) table[i] = std::uint8_t(i);
  const std::size_t n = keyText.size();
  if (n == 0) return;
  const auto* k = reinterpret_cast<const std::uint8_t*>(keyText.data());
  std::size_t p = 0;
  for (int r = 0; r < rounds; ++r) {
    for (std::size_t j = 0; j < Size; ++j) {
      table[j] = std::uint8_t(table[j] + r + addend);
      table[j] = std::uint8_t(table[j] * k[p]);
      // Each step also adds the key byte mirrored from the far end into the entry distance places
      // ahead, wrapping at 1024.
      std::uint8_t& further = table[(j + distance) % Size];
      further = std::uint8_t(further + k[n - 1 - p] + table[j]);
      if (++p == n) p = 0;
    }
  }
  built = true;
}

TXorTable::~TXorTable() {
  volatile std::uint8_t* p = table;
  for (std::size_t i = 0; i < Size; ++i) p[i] = 0;
}

void TXorTable::Apply(std::uint8_t* bytes, std::size_t n) const {
  for (std::size_t i = 0; i < n; ++i) bytes[i] ^= table[i % Size];
}
