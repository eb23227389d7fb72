#include "random/seeds.h"

#include <cmath>
#include <cstring>

#include "random/split_mix.h"

namespace lodiseq {

std::uint64_t seed_key(double seed) {
  std::uint64_t key;
  if (std::fabs(seed) < 0x1p63) {
    key = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
  } else {
    std::memcpy(&key, &seed, sizeof key);
  }
  return key;
}

int scrambler_seed(double seed) {
  return 1 + static_cast<int>(split_mix(seed_key(seed)) % 2147483646ull);
}

double replicate_seed(double seed, std::int64_t r) {
  // From the seed's mixed key, so that the replicates of two neighbouring
  // seeds do not run into each other as consecutive seeds would.
  const std::uint64_t z =
      split_mix(split_mix(seed_key(seed)) + GOLDEN_GAMMA * static_cast<std::uint64_t>(r));
  return static_cast<double>(z >> 11);
}

}  // namespace lodiseq
