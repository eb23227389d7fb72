#include "sobol/directions.h"

namespace lodiseq {

void unscrambled_directions(int coordinate, int v[MAX_BITS], DirectionSet set) {
  // v[k - 1] holds m(j, k) until the final left-alignment.
  if (coordinate == 1) {
    for (int k = 0; k < MAX_BITS; ++k) v[k] = 1;
  } else {
    const InitialNumbers row = initial_numbers(set, coordinate);
    const int polynomial = row.polynomial;
    const int degree = row.degree;  // at most 18: below MAX_BITS
    for (int k = 1; k <= degree; ++k) v[k - 1] = row.m[k - 1];
    // Sobol's recurrence for x^m + a(1) x^(m-1) + ... + a(m-1) x + 1: a(m) is
    // always 1, so m(j, k - m) enters both plain and shifted by m. Every term
    // stays below 2^k <= 2^30. The coefficients become masks, so the loop
    // has no data-dependent branch.
    unsigned tap[LARGEST_DEGREE + 1];
    for (int l = 1; l <= degree; ++l)
      tap[l] = 0u - ((static_cast<unsigned>(polynomial) >> (degree - l)) & 1u);
    for (int k = degree + 1; k <= MAX_BITS; ++k) {
      unsigned value = static_cast<unsigned>(v[k - degree - 1]);
      for (int l = 1; l <= degree; ++l)
        value ^= (static_cast<unsigned>(v[k - l - 1]) << l) & tap[l];
      v[k - 1] = static_cast<int>(value);
    }
  }
  for (int k = 1; k <= MAX_BITS; ++k) v[k - 1] <<= MAX_BITS - k;
}

}  // namespace lodiseq
