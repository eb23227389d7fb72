// The two scrambling stages, applied to one coordinate's direction integers
// at a time. Digit j (1 to 30) of a direction integer is its bit 30 - j, so
// digit 1 is the most significant.
#ifndef LODISEQ_SOBOL_SCRAMBLE_H
#define LODISEQ_SOBOL_SCRAMBLE_H

#include "sobol/sobol_state.h"

namespace lodiseq {

// Owen-type stage: draws the coordinate's lower-triangular matrix L (465
// bits from seed) and replaces each direction integer by L times its digit
// vector over GF(2). Returns the coordinate's digital shift.
int scramble_lower(int v[MAX_BITS], int* seed);

// The Faure-Tezuka matrix U, shared by all coordinates, in the form its
// product needs: since U is unit upper-triangular, column k of the product
// is W(k) XOR the W(l), l < k, with U(l, k) = 1.
struct UpperScrambling {
  unsigned earlier[MAX_BITS];  // bit l - 1 of earlier[k - 1]: U(l, k) = 1, l < k
  unsigned shift;              // bit l - 1: shift digit f(l) = 1
};

// Draws U and its shift bits (465 bits from seed).
UpperScrambling draw_upper_scrambling(int* seed);

// Replaces w by its product with U, computed from the values before the
// stage, and returns g, the XOR of the inputs whose shift bit is set.
int scramble_upper(const UpperScrambling& upper, int w[MAX_BITS]);

}  // namespace lodiseq

#endif
