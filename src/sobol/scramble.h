// The two scrambling stages, applied to one coordinate's direction integers
// at a time. Digit j (1 to 30) of a direction integer is its bit 30 - j, so
// digit 1 is the most significant.
#ifndef LODISEQ_SOBOL_SCRAMBLE_H
#define LODISEQ_SOBOL_SCRAMBLE_H

#include <cstdint>

#include "sobol/sobol_state.h"

namespace lodiseq {

// Bits drawn for one coordinate's lower-triangular matrix and shift.
constexpr int LOWER_DRAWS = MAX_BITS * (MAX_BITS + 1) / 2;  // 465
// Coordinates whose draws are generated side by side.
constexpr int LOWER_LANES = 8;

// The lower-stage bits of `count` (at most LOWER_LANES) consecutive
// coordinates, in each coordinate's draw order, starting from a reduced
// seed. Each coordinate's stream starts LOWER_DRAWS steps after the one
// before, so the streams can be stepped side by side, which hides the
// generator's latency. Returns the seed after the last coordinate's draws.
struct LowerBits {
  unsigned char bit[LOWER_LANES][LOWER_DRAWS];
};
int draw_lower_bits(int reduced_seed, int count, LowerBits& bits);

// Owen-type stage of one coordinate from its drawn bits: each direction
// integer becomes L times its digit vector over GF(2). Returns the
// coordinate's digital shift.
int scramble_lower(const unsigned char bits[LOWER_DRAWS], int v[MAX_BITS]);

// The same from bits 0 .. LOWER_DRAWS - 1 of eight 64-bit words (bit n is
// bit n % 64 of word n / 64), taken in the same order.
constexpr int SCRAMBLE_WORDS = 8;
int scramble_lower(const std::uint64_t words[SCRAMBLE_WORDS], int v[MAX_BITS]);

// The Faure-Tezuka matrix U, shared by all coordinates, in the form its
// product needs: since U is unit upper-triangular, column k of the product
// is W(k) XOR the W(l), l < k, with U(l, k) = 1.
struct UpperScrambling {
  unsigned earlier[MAX_BITS][MAX_BITS];  // earlier[k][l], l < k: all ones where U(l+1, k+1) = 1
  unsigned shift[MAX_BITS];              // all ones where the shift digit f(l+1) = 1
};

// Draws U and its shift bits (465 bits from seed).
void draw_upper_scrambling(int* seed, UpperScrambling& upper);

// U and its shift from bits 0 .. 464 of eight words, in the draw order of
// the upper-triangular routine: row by row from the first, each row's shift
// bit, then its entries above the diagonal from the left.
void upper_scrambling_from(const std::uint64_t words[SCRAMBLE_WORDS], UpperScrambling& upper);

// Replaces w by its product with U, computed from the values before the
// stage, and returns g, the XOR of the inputs whose shift bit is set.
int scramble_upper(const UpperScrambling& upper, int w[MAX_BITS]);

}  // namespace lodiseq

#endif
