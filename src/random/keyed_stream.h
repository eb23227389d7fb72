// Random words for the R functions' scrambles: counter-based, keyed by a
// 64-bit scramble key and a stream number, so that any coordinate's words
// are found directly and two keys or two coordinates never share a stream.
// A stream is SplitMix64 (Steele, Lea and Flood, 2014) started from a seed
// made of the key and the stream number by SplitMix64's output function:
// word i of stream s under key k is split_mix(seed(k, s) + i * GOLDEN_GAMMA).
#ifndef LODISEQ_RANDOM_KEYED_STREAM_H
#define LODISEQ_RANDOM_KEYED_STREAM_H

#include <cstdint>

#include "random/split_mix.h"

namespace lodiseq {

// For one key, stream -> seed is a bijection (two bijections and an XOR
// with a constant), so the streams of one key have distinct seeds.
struct KeyedStream {
  std::uint64_t seed;
  KeyedStream(std::uint64_t key, std::uint64_t stream)
      : seed(split_mix(split_mix(key) ^ split_mix(stream))) {}
  std::uint64_t word(std::uint64_t i) const { return split_mix(seed + i * GOLDEN_GAMMA); }
};

// The scramble key of replicate r of a sequence whose seed has the 64-bit
// encoding `seed_bits` (replicate 0: the sequence itself). For one seed,
// r -> key is a bijection: no two replicates share a key.
inline std::uint64_t scramble_key(std::uint64_t seed_bits, std::uint64_t replicate) {
  return split_mix(split_mix(seed_bits) + replicate * GOLDEN_GAMMA);
}

}  // namespace lodiseq

#endif
