#include "net/sobol_matrices.h"

namespace lodiseq {

void sobol_columns(int coordinate, DirectionSet set, std::uint64_t column[NET_COLUMNS]) {
  // column[k] holds m(k + 1) until the final alignment.
  if (coordinate == 1) {
    for (int k = 0; k < NET_COLUMNS; ++k) column[k] = 1;
  } else {
    const InitialNumbers row = initial_numbers(set, coordinate);
    const int degree = row.degree;
    for (int k = 0; k < degree; ++k) column[k] = static_cast<std::uint64_t>(row.m[k]);
    // Sobol's recurrence for x^s + a(1) x^(s-1) + ... + a(s-1) x + 1, as the
    // 30-digit directions make it: m(k) = m(k - s) XOR the 2^l a(l) m(k - l),
    // with a(s) = 1; every term below 2^k <= 2^53.
    for (int k = degree; k < NET_COLUMNS; ++k) {
      std::uint64_t value = column[k - degree];
      for (int l = 1; l <= degree; ++l) {
        const std::uint64_t tap = 0 - ((static_cast<std::uint64_t>(row.polynomial) >> (degree - l)) & 1);
        value ^= (column[k - l] << l) & tap;
      }
      column[k] = value;
    }
  }
  for (int k = 0; k < NET_COLUMNS; ++k) column[k] <<= NET_DIGITS - 1 - k;
}

}  // namespace lodiseq
