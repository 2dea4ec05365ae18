#pragma once
// The ICE block cipher (Matthew Kwan's Information Concealment Engine):
// 64-bit blocks, each read as two big-endian 32-bit halves. Level 0 is
// Thin-ICE (8 rounds, 8-byte key); level n >= 1 has 16n rounds and an 8n-byte
// key.

#include <cstdint>
#include <vector>

class TIceKey {
 public:
  explicit TIceKey(int level);
  ~TIceKey();

  TIceKey(const TIceKey&) = delete;
  TIceKey& operator=(const TIceKey&) = delete;

  // Sets the key schedule from KeySize() bytes.
  void Set(const std::uint8_t* key);
  void Encrypt(const std::uint8_t* plain, std::uint8_t* cipher) const;
  void Decrypt(const std::uint8_t* cipher, std::uint8_t* plain) const;

  int KeySize() const { return size * 8; }
  static constexpr int BlockSize = 8;

 private:
  struct TSubkey {
    std::uint32_t val[3];
  };

  void BuildSchedule(std::uint16_t kb[4], int n, const int* keyrot);

  int size;
  int rounds;
  std::vector<TSubkey> schedule;
};
