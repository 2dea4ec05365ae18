/*
 * Implements the block cipher in three parts. The S-boxes are built once from the constant tables.
 * Set fills the key schedule with one three-word subkey per round. Encrypt and Decrypt run the
 * rounds two at a time over the block's big-endian halves. Set must run before either of them,
 * because the constructor only sizes the schedule and zeroes it.
 */
#include "base/icekey.h"

namespace {

// The published S-box moduli and XOR constants, P-box and key rotation.
constexpr int SMod[4][4] = {
    {333, 313, 505, 369}, {379, 375, 319, 391}, {361, 445, 451, 397}, {397, 425, 395, 505}};
constexpr int SXor[4][4] = {
    {0x83, 0x85, 0x9b, 0xcd}, {0xcc, 0xa7, 0xad, 0x41}, {0x4b, 0x2e, 0xd4, 0x33}, {0xea, 0xcb, 0x2e, 0x04}};
constexpr std::uint32_t PBox[32] = {
    0x00000001, 0x00000080, 0x00000400, 0x00002000, 0x00080000, 0x00200000, 0x01000000, 0x40000000,
    0x00000008, 0x00000020, 0x00000100, 0x00004000, 0x00010000, 0x00800000, 0x04000000, 0x20000000,
    0x00000004, 0x00000010, 0x00000200, 0x00008000, 0x00020000, 0x00400000, 0x08000000, 0x10000000,
    0x00000002, 0x00000040, 0x00000800, 0x00001000, 0x00040000, 0x00100000, 0x02000000, 0x80000000};
constexpr int KeyRot[16] = {0, 1, 2, 3, 2, 1, 3, 0, 1, 3, 2, 0, 3, 1, 0, 2};

// Multiplication in GF(2^8) modulo m.
unsigned GfMult(unsigned a, unsigned b, unsigned m) {
  unsigned res = 0;
  while (b) {
    if (b & 1) res ^= a;
    a <<= 1;
    b >>= 1;
    if (a >= 256) a ^= m;
  }
  return res;
}

// b to the power of 7 in GF(2^8) modulo m.
unsigned GfExp7(unsigned b, unsigned m) {
  if (b == 0) return 0;
  // The steps compute b squared, then b cubed, then b to the sixth, then b to the seventh. Zero
  // stays zero.
  unsigned x = GfMult(b, b, m);
  x = GfMult(b, x, m);
  x = GfMult(x, x, m);
  return GfMult(b, x, m);
}

std::uint32_t Perm32(std::uint32_t x) {
  std::uint32_t res = 0;
  // Bit i of x becomes the bit that PBox[i] sets, and the loop stops once no set bits remain.
  for (int i = 0; x; ++i, x >>= 1)
    if (x & 1) res |= PBox[i];
  return res;
}

struct TSBoxes {
  std::uint32_t box[4][1024];

  TSBoxes() {
    for (int i = 0; i < 1024; ++i) {
      // The 10-bit index uses bits 1 to 8 as the column and bits 0 and 9 as the row. For example,
      // i = 0x201 gives column 0 and row 3.
      unsigned col = (i >> 1) & 0xff;
      int row = (i & 0x1) | ((i & 0x200) >> 8);
      for (int s = 0; s < 4; ++s) {
        std::uint32_t x = GfExp7(col ^ unsigned(SXor[s][row]), unsigned(SMod[s][row]));
        // The shift places box s's 8-bit result in its own byte, with box 0 in the top byte,
        // before the permutation.
        box[s][i] = Perm32(x << (24 - 8 * s));
      }
    }
  }
};

// Built once, on the first key made.
const TSBoxes& SBoxes() {
  // A function-local static is built on the first call only; the constructor calls this so the
  // tables exist before any block is processed.
  static const TSBoxes boxes;
  return boxes;
}

std::uint32_t RoundF(std::uint32_t p, const std::uint32_t* sk, const TSBoxes& sb) {
  // Expand both 16-bit halves to 20 bits.
  std::uint32_t tl = ((p >> 16) & 0x3ff) | (((p >> 14) | (p << 18)) & 0xffc00);
  std::uint32_t tr = (p & 0x3ff) | ((p << 2) & 0xffc00);
  // Key-dependent swap of bits between the halves (the salt).
  std::uint32_t al = sk[2] & (tl ^ tr);
  std::uint32_t ar = al ^ tr;
  al ^= tl;
  al ^= sk[0];
  ar ^= sk[1];
  return sb.box[0][al >> 10] | sb.box[1][al & 0x3ff] | sb.box[2][ar >> 10] | sb.box[3][ar & 0x3ff];
}

std::uint32_t LoadBE(const std::uint8_t* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

void StoreBE(std::uint32_t v, std::uint8_t* p) {
  p[0] = std::uint8_t(v >> 24);
  p[1] = std::uint8_t(v >> 16);
  p[2] = std::uint8_t(v >> 8);
  p[3] = std::uint8_t(v);
}

}  // namespace

TIceKey::TIceKey(int level) {
  SBoxes();
  // A level below 1 gives Thin-ICE, with 8 rounds and an 8-byte key.
  if (level < 1) {
    size = 1;
    rounds = 8;
  } else {
    size = level;
    // For example, level 2 gives 32 rounds and a 16-byte key.
    rounds = level * 16;
  }
  schedule.assign(std::size_t(rounds), TSubkey{{0, 0, 0}});
}

TIceKey::~TIceKey() {
  // The schedule is key material: wipe it through a volatile pointer so the
  // stores are not dropped as dead.
  volatile std::uint32_t* p = &schedule.data()->val[0];
  // Each subkey holds three words, and the schedule always holds at least 8 subkeys.
  for (std::size_t i = 0; i < schedule.size() * 3; ++i) p[i] = 0;
}

void TIceKey::BuildSchedule(std::uint16_t kb[4], int n, const int* keyrot) {
  for (int i = 0; i < 8; ++i) {
    int kr = keyrot[i];
    TSubkey& isk = schedule[std::size_t(n + i)];
    isk.val[0] = isk.val[1] = isk.val[2] = 0;
    // The 15 steps cycle through the three words, five steps each at 4 bits per step, so each word
    // gets 20 bits to match the 20-bit halves in RoundF.
    for (int j = 0; j < 15; ++j) {
      std::uint32_t& cur = isk.val[j % 3];
      for (int k = 0; k < 4; ++k) {
        std::uint16_t& ckb = kb[(kr + k) & 3];
        unsigned bit = ckb & 1u;
        cur = (cur << 1) | bit;
        // The key word is rotated right by one, with the complement of the bit taken out fed back
        // in at the top.
        ckb = std::uint16_t((ckb >> 1) | ((bit ^ 1u) << 15));
      }
    }
  }
}

void TIceKey::Set(const std::uint8_t* key) {
  if (rounds == 8) {
    std::uint16_t kb[4];
    // The key is read in big-endian byte pairs, and the first pair goes to kb[3].
    for (int i = 0; i < 4; ++i) kb[3 - i] = std::uint16_t(key[i * 2] << 8 | key[i * 2 + 1]);
    BuildSchedule(kb, 0, KeyRot);
    return;
  }
  for (int i = 0; i < size; ++i) {
    std::uint16_t kb[4];
    for (int j = 0; j < 4; ++j) kb[3 - j] = std::uint16_t(key[i * 8 + j * 2] << 8 | key[i * 8 + j * 2 + 1]);
    BuildSchedule(kb, i * 8, KeyRot);
    // Each 8-byte chunk fills 8 rounds from the front and 8 from the back, carrying the rotated kb
    // into the second call. For example, at level 2 chunk 0 fills rounds 0–7 and 24–31, and chunk
    // 1 fills rounds 8–15 and 16–23.
    BuildSchedule(kb, rounds - 8 - i * 8, &KeyRot[8]);
  }
}

void TIceKey::Encrypt(const std::uint8_t* plain, std::uint8_t* cipher) const {
  const TSBoxes& sb = SBoxes();
  std::uint32_t l = LoadBE(plain), r = LoadBE(plain + 4);
  for (int i = 0; i < rounds; i += 2) {
    l ^= RoundF(r, schedule[std::size_t(i)].val, sb);
    r ^= RoundF(l, schedule[std::size_t(i + 1)].val, sb);
  }
  // The halves are stored swapped, which undoes the swap of the last round.
  StoreBE(r, cipher);
  StoreBE(l, cipher + 4);
}

void TIceKey::Decrypt(const std::uint8_t* cipher, std::uint8_t* plain) const {
  const TSBoxes& sb = SBoxes();
  std::uint32_t l = LoadBE(cipher), r = LoadBE(cipher + 4);
  // Subkeys are used in reverse: i starts at the odd index rounds - 1 and steps through the pairs
  // (i, i - 1) down to (1, 0).
  for (int i = rounds - 1; i > 0; i -= 2) {
    l ^= RoundF(r, schedule[std::size_t(i)].val, sb);
    r ^= RoundF(l, schedule[std::size_t(i - 1)].val, sb);
  }
  StoreBE(r, plain);
  StoreBE(l, plain + 4);
}
