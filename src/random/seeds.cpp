/*
 * Converts a seed between its double and its raw 64 bits with memcpy, folding -0 into 0 first.
 */
#include "random/seeds.h"

#include <cstring>

namespace lodiseq {

std::uint64_t seed_bits(double seed) {
  const double canonical = seed == 0.0 ? 0.0 : seed;
  std::uint64_t bits;
  std::memcpy(&bits, &canonical, sizeof bits);
  return bits;
}

double seed_of_bits(std::uint64_t bits) {
  double seed;
  std::memcpy(&seed, &bits, sizeof seed);
  return seed;
}

}  // namespace lodiseq
