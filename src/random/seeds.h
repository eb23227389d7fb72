// The seeds of the R functions' scrambled sequences: a seed as the user
// gives it, any whole number R can hold, identified by 64 bits from which
// the scramble keys of the sequence and of its replicates are drawn
// (random/keyed_stream.h).
#ifndef LODISEQ_RANDOM_SEEDS_H
#define LODISEQ_RANDOM_SEEDS_H

#include <cstdint>

namespace lodiseq {

// The bit pattern of the seed's double, -0 taken as 0: every whole number
// has its own, so no two seeds share a scramble.
std::uint64_t seed_bits(double seed);

// The seed whose bits these are.
double seed_of_bits(std::uint64_t bits);

}  // namespace lodiseq

#endif
