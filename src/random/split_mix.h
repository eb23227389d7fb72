// SplitMix64 (Steele, Lea and Flood, 2014): its state advances by the
// golden-ratio increment, and its output function, a bijection of 64-bit
// words, makes outputs for neighbouring inputs look unrelated. It mixes the
// seeds of scrambled sequences and draws the Halton digit permutations.
#ifndef LODISEQ_RANDOM_SPLIT_MIX_H
#define LODISEQ_RANDOM_SPLIT_MIX_H

#include <cstdint>

namespace lodiseq {

// 2^64 / golden ratio, odd: k times it is a bijection of 64-bit words.
constexpr std::uint64_t GOLDEN_GAMMA = 0x9E3779B97F4A7C15ull;

// The output function on the state after one increment.
inline std::uint64_t split_mix(std::uint64_t z) {
  z += GOLDEN_GAMMA;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace lodiseq

#endif
