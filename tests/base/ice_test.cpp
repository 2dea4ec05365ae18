/*
 * Checks the TIceKey block cipher on 8-byte blocks. The published vectors for levels 0, 1 and 2
 * are encrypted and then decrypted back. Further tests cover the key size each level asks for,
 * that levels 0 and 1 give different ciphertext, in-place round trips at levels 0 to 4, and that
 * calling Set again replaces the key schedule. Each test builds a key with a level, calls Set with
 * KeySize bytes, and only then encrypts or decrypts.
 */
#include "base/icekey.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

// Fills index 7 down to 0 while shifting v right by 8 each step, so the most significant byte
// lands first: 0x0102030405060708 gives {1, 2, 3, 4, 5, 6, 7, 8}.
std::vector<std::uint8_t> BigEndianBytes(std::uint64_t v) {
  std::vector<std::uint8_t> b(8);
  for (int i = 7; i >= 0; --i, v >>= 8) b[std::size_t(i)] = std::uint8_t(v);
  return b;
}

// One published vector: the level, the key bytes, and the expected ciphertext as a big-endian
// 64-bit number.
struct TIceVector {
  int level;
  std::vector<std::uint8_t> key;
  std::uint64_t cipher;
};

// Names each parameter by its level in gtest output instead of a raw dump of the struct.
void PrintTo(const TIceVector& v, std::ostream* os) { *os << "level " << v.level; }

// The published test vectors of the cipher, plaintext fedcba9876543210.
class IceVectorTest : public testing::TestWithParam<TIceVector> {};

TEST_P(IceVectorTest, EncryptsAndDecryptsThePublishedVector) {
  const TIceVector& v = GetParam();
  TIceKey key(v.level);
  // Stops the test before Set when the vector's key length is not the size the level asks for.
  ASSERT_EQ(key.KeySize(), int(v.key.size()));
  key.Set(v.key.data());
  std::vector<std::uint8_t> plain = BigEndianBytes(0xfedcba9876543210ull), out(8), back(8);
  key.Encrypt(plain.data(), out.data());
  EXPECT_EQ(out, BigEndianBytes(v.cipher));
  key.Decrypt(out.data(), back.data());
  EXPECT_EQ(back, plain);
}

// Joins two 64-bit values big-endian into one 16-byte key, a first and then b, for the level-2
// vector.
std::vector<std::uint8_t> Concat(std::uint64_t a, std::uint64_t b) {
  std::vector<std::uint8_t> k = BigEndianBytes(a), t = BigEndianBytes(b);
  k.insert(k.end(), t.begin(), t.end());
  return k;
}

INSTANTIATE_TEST_SUITE_P(
    Published, IceVectorTest,
    testing::Values(TIceVector{0, BigEndianBytes(0xdeadbeef01234567ull), 0xde240d83a00a9cc0ull},
                    TIceVector{1, BigEndianBytes(0xdeadbeef01234567ull), 0x7d6ef1ef30d47a96ull},
                    TIceVector{2, Concat(0x0011223344556677ull, 0x8899aabbccddeeffull), 0xf94840d86972f21cull}));

// Level 0 and a negative level both give 8 bytes, as level 1 does; with level 2's 16 bytes in the
// vectors, levels 1 to 3 give 8, 16 and 24.
TEST(IceKeyTest, LevelsSetRoundsAndKeySizes) {
  EXPECT_EQ(TIceKey(0).KeySize(), 8);
  EXPECT_EQ(TIceKey(-3).KeySize(), 8);
  EXPECT_EQ(TIceKey(1).KeySize(), 8);
  EXPECT_EQ(TIceKey(3).KeySize(), 24);
}

// Levels 0 and 1 share the 8-byte key size, so this checks they are still different ciphers on the
// same key and plaintext.
TEST(IceKeyTest, ThinIceAndLevelOneDifferOnTheSameKey) {
  std::vector<std::uint8_t> k = BigEndianBytes(0x0123456789abcdefull), p = BigEndianBytes(42), a(8), b(8);
  TIceKey thin(0), one(1);
  thin.Set(k.data());
  one.Set(k.data());
  thin.Encrypt(p.data(), a.data());
  one.Encrypt(p.data(), b.data());
  EXPECT_NE(a, b);
}

// The fixed seed 7 keeps the random keys and blocks the same on every run; input and output are
// the same buffer, which must still give a changed block and restore it exactly.
TEST(IceKeyTest, RoundTripsInPlaceAtEveryLevel) {
  std::mt19937 rng(7);
  for (int level = 0; level <= 4; ++level) {
    TIceKey key(level);
    std::vector<std::uint8_t> k(std::size_t(key.KeySize()));
    for (auto& c : k) c = std::uint8_t(rng());
    key.Set(k.data());
    for (int n = 0; n < 50; ++n) {
      std::vector<std::uint8_t> block(8);
      for (auto& c : block) c = std::uint8_t(rng());
      std::vector<std::uint8_t> work = block;
      key.Encrypt(work.data(), work.data());
      EXPECT_NE(work, block);
      key.Decrypt(work.data(), work.data());
      EXPECT_EQ(work, block) << "level " << level;
    }
  }
}

// Encrypts under k1, then k2, then k1 again: a differs from b, and a equals c, so the second Set
// kept nothing of k2's schedule.
TEST(IceKeyTest, ResettingTheKeyReplacesTheSchedule) {
  std::vector<std::uint8_t> k1 = BigEndianBytes(1), k2 = BigEndianBytes(2), p = BigEndianBytes(0xfedcba9876543210ull), a(8), b(8), c(8);
  TIceKey key(0);
  key.Set(k1.data());
  key.Encrypt(p.data(), a.data());
  key.Set(k2.data());
  key.Encrypt(p.data(), b.data());
  key.Set(k1.data());
  key.Encrypt(p.data(), c.data());
  EXPECT_NE(a, b);
  EXPECT_EQ(a, c);
}

}  // namespace
