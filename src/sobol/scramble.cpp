#include "sobol/scramble.h"

#include "sobol/scrambling_matrices.h"
#include "sobol/uniform.h"

namespace lodiseq {

namespace {

constexpr unsigned DIGIT_MASK = (1u << MAX_BITS) - 1;
constexpr int LOWER_STRIDE = multiplier_of_steps(LOWER_DRAWS);
constexpr int CHUNK = 5;  // digits looked up at a time; divides MAX_BITS

inline unsigned all_ones_if(unsigned bit) { return 0u - bit; }

}  // namespace

int draw_lower_bits(int reduced_seed, int count, LowerBits& bits) {
  int seeds[LOWER_LANES];
  seeds[0] = reduced_seed;
  for (int t = 1; t < LOWER_LANES; ++t) seeds[t] = multiply_reduced(seeds[t - 1], LOWER_STRIDE);
  for (int n = 0; n < LOWER_DRAWS; ++n) {
    for (int t = 0; t < LOWER_LANES; ++t)
      bits.bit[t][n] = static_cast<unsigned char>(draw_bit(seeds[t]));
  }
  return seeds[count - 1];
}

namespace {

// The bits come from next_bit() in the draw order of the lower-triangular
// routine: rows from 30 up to 1, each its shift bit first, then its entries
// below the diagonal from column j - 1 down to 1.
template <class NextBit>
int scramble_lower_with(NextBit next_bit, int v[MAX_BITS]) {
  // Entry L(j, k) goes straight into column k, kept at the bit of digit k
  // (30 - k), with the row as digit j (bit 30 - j): L v over GF(2) is then
  // the XOR of the columns at the set digits of v.
  unsigned columns[MAX_BITS];  // columns[b]: column k = 30 - b of L
  for (int b = 0; b < MAX_BITS; ++b) columns[b] = 1u << b;
  unsigned shift = 0;
  for (int j = MAX_BITS; j >= 1; --j) {
    const unsigned row_bit = 1u << (MAX_BITS - j);
    shift |= next_bit() ? row_bit : 0u;
    for (int k = j - 1; k >= 1; --k) columns[MAX_BITS - k] |= next_bit() ? row_bit : 0u;
  }
  // The XORs of every subset of five neighbouring columns, so that each
  // product takes six lookups instead of thirty masked XORs.
  unsigned subsets[MAX_BITS / CHUNK][1 << CHUNK];
  for (int c = 0; c < MAX_BITS / CHUNK; ++c) {
    subsets[c][0] = 0;
    for (int i = 0; i < CHUNK; ++i) {
      const int half = 1 << i;
      for (int x = 0; x < half; ++x) subsets[c][half + x] = subsets[c][x] ^ columns[c * CHUNK + i];
    }
  }
  for (int k = 0; k < MAX_BITS; ++k) {
    const unsigned digits = static_cast<unsigned>(v[k]) & DIGIT_MASK;
    unsigned product = 0;
    for (int c = 0; c < MAX_BITS / CHUNK; ++c) {
      product ^= subsets[c][(digits >> (c * CHUNK)) & ((1u << CHUNK) - 1)];
    }
    v[k] = static_cast<int>(product);
  }
  return static_cast<int>(shift);
}

// Bit n of the words, n = 0, 1, 2, ...
struct WordBits {
  const std::uint64_t* words;
  int n = 0;
  bool operator()() {
    const bool bit = (words[n >> 6] >> (n & 63)) & 1u;
    ++n;
    return bit;
  }
};

}  // namespace

int scramble_lower(const unsigned char bits[LOWER_DRAWS], int v[MAX_BITS]) {
  int n = 0;
  return scramble_lower_with([&] { return bits[n++] != 0; }, v);
}

int scramble_lower(const std::uint64_t words[SCRAMBLE_WORDS], int v[MAX_BITS]) {
  return scramble_lower_with(WordBits{words}, v);
}

void upper_scrambling_from(const std::uint64_t words[SCRAMBLE_WORDS], UpperScrambling& upper) {
  WordBits next_bit{words};
  for (int k = 0; k < MAX_BITS; ++k) {
    for (int l = 0; l < MAX_BITS; ++l) upper.earlier[k][l] = 0u;
  }
  for (int l = 0; l < MAX_BITS; ++l) {
    upper.shift[l] = all_ones_if(next_bit() ? 1u : 0u);
    for (int k = l + 1; k < MAX_BITS; ++k) upper.earlier[k][l] = all_ones_if(next_bit() ? 1u : 0u);
  }
}

void draw_upper_scrambling(int* seed, UpperScrambling& upper) {
  int matrix[MAX_DIGITS * MAX_DIGITS];
  int shift[MAX_DIGITS];
  draw_upper_triangular(MAX_BITS, matrix, shift, seed);
  for (int k = 0; k < MAX_BITS; ++k) {
    for (int l = 0; l < MAX_BITS; ++l) {
      upper.earlier[k][l] = l < k ? all_ones_if(matrix[l + k * MAX_DIGITS] & 1) : 0u;
    }
    upper.shift[k] = all_ones_if(shift[k] & 1);
  }
}

int scramble_upper(const UpperScrambling& upper, int w[MAX_BITS]) {
  unsigned input[MAX_BITS];
  for (int l = 0; l < MAX_BITS; ++l) input[l] = static_cast<unsigned>(w[l]);
  unsigned g = 0;
  for (int l = 0; l < MAX_BITS; ++l) g ^= input[l] & upper.shift[l];
  for (int k = 1; k < MAX_BITS; ++k) {
    unsigned value = input[k];
    for (int l = 0; l < k; ++l) value ^= input[l] & upper.earlier[k][l];
    w[k] = static_cast<int>(value);
  }
  return static_cast<int>(g);
}

}  // namespace lodiseq
