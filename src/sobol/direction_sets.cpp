#include "sobol/direction_sets.h"

#include <cstdint>

namespace lodiseq {

namespace {

InitialNumbers from_2003(int dimension) {
  InitialNumbers row;
  row.polynomial = primitive_polynomial(dimension);
  row.degree = polynomial_degree(row.polynomial);
  for (int k = 1; k <= row.degree; ++k) row.m[k - 1] = initial_direction(dimension, k);
  return row;
}

// Degrees never decrease with the dimension, so the rows of degree m all
// take m (m - 1) / 2 bits, and a row's first bit follows from its degree.
InitialNumbers from_2008(int dimension) {
  using joe_kuo_2008::first_bit;
  using joe_kuo_2008::first_dimension;
  using joe_kuo_2008::packed_directions;
  InitialNumbers row;
  row.polynomial = joe_kuo_2008::primitive_polynomials[dimension - 2];
  row.degree = polynomial_degree(row.polynomial);
  const int m = row.degree;
  std::uint64_t bit = static_cast<std::uint64_t>(first_bit[m - 1]) +
                      static_cast<std::uint64_t>(dimension - first_dimension[m - 1]) *
                          static_cast<std::uint64_t>(m * (m - 1) / 2);
  row.m[0] = 1;
  for (int k = 2; k <= m; ++k) {
    // k - 1 <= 17 bits starting anywhere in a word: two words always hold
    // them (the table ends with a word of padding).
    const std::uint64_t word = bit >> 5;
    const std::uint64_t pair = static_cast<std::uint64_t>(packed_directions[word]) |
                               static_cast<std::uint64_t>(packed_directions[word + 1]) << 32;
    const unsigned high = static_cast<unsigned>(pair >> (bit & 31)) & ((1u << (k - 1)) - 1u);
    row.m[k - 1] = static_cast<int>(high << 1 | 1u);
    bit += static_cast<std::uint64_t>(k - 1);
  }
  return row;
}

}  // namespace

const char* direction_set_name(DirectionSet set) {
  static const char* const names[DIRECTION_SETS] = {"joe-kuo-2003", "joe-kuo-2008"};
  return names[static_cast<int>(set)];
}

InitialNumbers initial_numbers(DirectionSet set, int dimension) {
  return set == DirectionSet::JOE_KUO_2008 ? from_2008(dimension) : from_2003(dimension);
}

}  // namespace lodiseq
