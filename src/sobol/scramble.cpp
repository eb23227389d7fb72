#include "sobol/scramble.h"

#include "sobol/scrambling_matrices.h"

namespace lodiseq {

namespace {

constexpr unsigned DIGIT_MASK = (1u << MAX_BITS) - 1;

}  // namespace

int scramble_lower(int v[MAX_BITS], int* seed) {
  int rows[MAX_BITS];
  const int shift = draw_lower_triangular(MAX_BITS, MAX_BITS, rows, 1, seed);
  // Column c of a packed row sits at bit 30 - c, the same bit as digit c of
  // a direction integer. Digit j of L v over GF(2) is the parity of
  // row j AND v; equivalently L v is the XOR of the columns of L at the set
  // digits of v, which is what is computed, from the transposed rows.
  unsigned columns[MAX_BITS];  // columns[b]: the column of L at bit b
  for (int b = 0; b < MAX_BITS; ++b) {
    unsigned column = 0;
    for (int j = 1; j <= MAX_BITS; ++j) {
      column |= ((static_cast<unsigned>(rows[j - 1]) >> b) & 1u) << (MAX_BITS - j);
    }
    columns[b] = column;
  }
  for (int k = 0; k < MAX_BITS; ++k) {
    const unsigned digits = static_cast<unsigned>(v[k]) & DIGIT_MASK;
    unsigned product = 0;
    for (int b = 0; b < MAX_BITS; ++b) product ^= columns[b] & (0u - ((digits >> b) & 1u));
    v[k] = static_cast<int>(product);
  }
  return shift;
}

UpperScrambling draw_upper_scrambling(int* seed) {
  int matrix[MAX_DIGITS * MAX_DIGITS];
  int shift[MAX_DIGITS];
  draw_upper_triangular(MAX_BITS, matrix, shift, seed);
  UpperScrambling upper{};
  for (int k = 1; k <= MAX_BITS; ++k) {
    for (int l = 1; l < k; ++l) {
      if (matrix[(l - 1) + (k - 1) * MAX_DIGITS]) upper.earlier[k - 1] |= 1u << (l - 1);
    }
  }
  for (int l = 1; l <= MAX_BITS; ++l) {
    if (shift[l - 1]) upper.shift |= 1u << (l - 1);
  }
  return upper;
}

int scramble_upper(const UpperScrambling& upper, int w[MAX_BITS]) {
  int input[MAX_BITS];
  for (int l = 0; l < MAX_BITS; ++l) input[l] = w[l];
  int g = 0;
  for (int l = 0; l < MAX_BITS; ++l) {
    if ((upper.shift >> l) & 1u) g ^= input[l];
  }
  for (int k = 1; k < MAX_BITS; ++k) {
    int value = input[k];
    for (int l = 0; l < k; ++l) {
      if ((upper.earlier[k] >> l) & 1u) value ^= input[l];
    }
    w[k] = value;
  }
  return g;
}

}  // namespace lodiseq
