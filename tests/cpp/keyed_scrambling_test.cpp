// The R functions' scrambles from a 64-bit key, against a literal
// transcription: the words of SplitMix64 streams, the matrices written out
// entry by entry in their draw order, and the products over GF(2) digit by
// digit. Also: a coordinate depends on the key and itself alone.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "random/keyed_stream.h"
#include "sobol/directions.h"
#include "net/randomisations.h"
#include "test_support.h"

namespace {

using lodiseq::DirectionSet;

// Digits per direction number. Digit 1 is the most significant, bit 29 of the int, and digit 30 is
// bit 0.
constexpr int kDigits = 30;

// One SplitMix64 step: add the increment, then scramble. Arithmetic wraps modulo 2^64, as the
// generator requires.
std::uint64_t mix(std::uint64_t z) {
  z += 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Bit n of stream s under key k, written out.
struct Stream {
  std::uint64_t seed;
  Stream(std::uint64_t key, std::uint64_t s) : seed(mix(mix(key) ^ mix(s))) {}
  // Words are addressed by index instead of by advancing a state, so word i is what a sequential
  // SplitMix64 started at seed would return after i earlier outputs.
  std::uint64_t word(std::uint64_t i) const { return mix(seed + i * 0x9E3779B97F4A7C15ull); }
  // Bits are taken from the least significant end of each word: n = 70 is bit 6 of word 1.
  int bit(int n) const { return static_cast<int>(word(n / 64) >> (n % 64) & 1u); }
};

int digit(int value, int j) { return value >> (kDigits - j) & 1; }  // digit j = 1 .. 30

// The inverse of digit() over all 30 digits; element 0 of the array is unused, so indices match
// the 1-based matrix notation.
int from_digits(const int digits[kDigits + 1]) {
  int value = 0;
  for (int j = 1; j <= kDigits; ++j) value |= digits[j] << (kDigits - j);
  return value;
}

struct Reference {
  std::vector<int> directions, start, low;
};

// Mode 1 applies L and the shift e, mode 2 applies U and f, and mode 3 applies L first and then U
// to its result.
Reference literal(int d, int mode, std::uint64_t key, DirectionSet set) {
  Reference r{std::vector<int>(static_cast<std::size_t>(d) * kDigits), std::vector<int>(d),
              std::vector<int>(d)};
  // U and f from stream 0: row by row, the shift bit, then the entries
  // right of the diagonal.
  int U[kDigits + 1][kDigits + 1] = {};
  int f[kDigits + 1] = {};
  // Stream 0 is shared by all coordinates; coordinate j, counted from 0, draws from stream j + 1.
  const Stream upper(key, 0);
  int n = 0;
  for (int l = 1; l <= kDigits; ++l) {
    f[l] = upper.bit(n++);
    U[l][l] = 1;
    for (int k = l + 1; k <= kDigits; ++k) U[l][k] = upper.bit(n++);
  }
  for (int j = 0; j < d; ++j) {
    int v[kDigits];
    lodiseq::unscrambled_directions(j + 1, v, set);
    const Stream stream(key, static_cast<std::uint64_t>(j) + 1);
    int s = 0;
    if (mode == 1 || mode == 3) {
      // L and e: rows from the last up, the shift bit, then the entries
      // left of the diagonal from the right.
      int L[kDigits + 1][kDigits + 1] = {};
      int e[kDigits + 1] = {};
      int m = 0;
      for (int row = kDigits; row >= 1; --row) {
        e[row] = stream.bit(m++);
        L[row][row] = 1;
        for (int k = row - 1; k >= 1; --k) L[row][k] = stream.bit(m++);
      }
      for (int k = 0; k < kDigits; ++k) {
        int out[kDigits + 1] = {};
        for (int row = 1; row <= kDigits; ++row) {
          // Over GF(2), AND is the product and XOR the sum. L is zero right of the diagonal, so a
          // digit changes only through more significant ones.
          for (int c = 1; c <= kDigits; ++c) out[row] ^= L[row][c] & digit(v[k], c);
        }
        v[k] = from_digits(out);
      }
      s = from_digits(e);
    }
    if (mode == 2 || mode == 3) {
      int w[kDigits];
      // Each new direction combines several old ones, so they are read from a copy. In mode 3 the
      // copy already holds the directions multiplied by L.
      for (int k = 0; k < kDigits; ++k) w[k] = v[k];
      for (int k = 1; k <= kDigits; ++k) {
        int out[kDigits + 1] = {};
        for (int dj = 1; dj <= kDigits; ++dj) {
          // New direction k is the XOR of the old directions l <= k with U[l][k] = 1; direction 1
          // therefore stays as it was.
          for (int l = 1; l <= kDigits; ++l) out[dj] ^= digit(w[l - 1], dj) & U[l][k];
        }
        v[k - 1] = from_digits(out);
      }
      int g[kDigits + 1] = {};
      for (int dj = 1; dj <= kDigits; ++dj) {
        for (int l = 1; l <= kDigits; ++l) g[dj] ^= digit(w[l - 1], dj) & f[l];
      }
      // The shift from f is built from w, the directions before U. In mode 2 it is the whole start
      // value; in mode 3 it is combined with e.
      s ^= from_digits(g);
    }
    r.start[j] = s;
    // L and e use 30 + 435 = 465 bits, which end in word 7, so word 8 is unused by them. Its top
    // 22 bits, shifted left with a 1 appended, give an odd number below 2^23.
    r.low[j] = static_cast<int>((stream.word(8) >> 42) << 1 | 1u);
    for (int k = 0; k < kDigits; ++k) r.directions[j + static_cast<std::size_t>(k) * d] = v[k];
  }
  return r;
}

// The 30-digit integers of a randomisation row of version 3.0.0, from its
// 64-digit columns and start: directions (column-major, dimension x 30),
// start and low digits.
Reference built(int d, int mode, std::uint64_t key, DirectionSet set) {
  std::vector<std::uint64_t> words(static_cast<std::size_t>(lodiseq::net_words(d, 1)));
  const lodiseq::DigitalNet net = lodiseq::build_net(d, mode, 1, key, set, words.data());
  const std::uint64_t* matrix = net.matrix;
  const std::uint64_t* start = net.start;
  Reference r{std::vector<int>(static_cast<std::size_t>(d) * kDigits), std::vector<int>(d),
              std::vector<int>(d)};
  for (int j = 0; j < d; ++j) {
    for (int k = 0; k < lodiseq::NET_COLUMNS; ++k) {
      const std::uint64_t column = matrix[static_cast<std::size_t>(j) * lodiseq::NET_COLUMNS + k];
      if (k < kDigits) {
        r.directions[j + static_cast<std::size_t>(k) * d] = static_cast<int>(column >> 34);
        EXPECT_EQ(column & ((1ull << 34) - 1), 0u);
      } else {
        EXPECT_EQ(column, 0u) << "a 30-digit scramble has 30 columns";
      }
    }
    r.start[j] = static_cast<int>(start[j] >> 34);
    r.low[j] = static_cast<int>(start[j] >> 11 & ((1u << 23) - 1));
    EXPECT_EQ(start[j] & ((1u << 11) - 1), 0u);
  }
  return r;
}

TEST(KeyedScrambling, EqualsTheLiteralTranscription) {
  for (DirectionSet set : {DirectionSet::JOE_KUO_2003, DirectionSet::JOE_KUO_2008}) {
    for (int mode = 1; mode <= 3; ++mode) {
      for (std::uint64_t key : {0ull, 1ull, 0x820c7a938e292a87ull, ~0ull}) {
        const int d = 41;
        const Reference got = built(d, mode, key, set);
        const Reference want = literal(d, mode, key, set);
        EXPECT_EQ(got.directions, want.directions) << "mode " << mode << " key " << key;
        EXPECT_EQ(got.start, want.start) << "mode " << mode << " key " << key;
        EXPECT_EQ(got.low, want.low) << "mode " << mode << " key " << key;
      }
    }
  }
}

TEST(KeyedScrambling, ACoordinateDependsOnTheKeyAndItselfAlone) {
  // Every randomisation: the first coordinates of a wide sequence are those
  // of a narrow one with the same key.
  const int wide = 300, narrow = 7;
  for (int mode = 1; mode < lodiseq::NET_RANDOMISATIONS; ++mode) {
    std::vector<std::uint64_t> ww(static_cast<std::size_t>(lodiseq::net_words(wide, 1)));
    std::vector<std::uint64_t> wn(static_cast<std::size_t>(lodiseq::net_words(narrow, 1)));
    const lodiseq::DigitalNet w = lodiseq::build_net(wide, mode, 1, 99, DirectionSet::JOE_KUO_2008, ww.data());
    const lodiseq::DigitalNet n = lodiseq::build_net(narrow, mode, 1, 99, DirectionSet::JOE_KUO_2008, wn.data());
    const std::vector<std::uint64_t> mw(w.matrix, w.matrix + narrow * lodiseq::NET_COLUMNS);
    const std::vector<std::uint64_t> mn(n.matrix, n.matrix + narrow * lodiseq::NET_COLUMNS);
    const std::vector<std::uint64_t> sw(w.start, w.start + narrow), sn(n.start, n.start + narrow);
    EXPECT_EQ(mn, mw) << mode;
    EXPECT_EQ(sn, sw) << mode;
    if (lodiseq::NET_RANDOMISATION[mode].nested) {
      EXPECT_TRUE(std::equal(n.nested, n.nested + narrow * lodiseq::NESTED_KEYS, w.nested)) << mode;
    }
  }
}

TEST(KeyedScrambling, ReplicatesOfOneSeedHaveDistinctKeys) {
  std::vector<std::uint64_t> keys;
  for (std::uint64_t r = 0; r < 100000; ++r)
    keys.push_back(lodiseq::scramble_key(0x3FF0000000000000ull, r));
  // Sorting brings equal keys side by side, so one pass over neighbours finds any duplicate.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
}

}  // namespace
