// The seeds of the R functions' scrambled sequences: a seed as the user
// gives it (any whole number R can hold), mixed into the scrambler's seed
// range, so that nearby seeds give unrelated scrambles and no seed turns
// scrambling off; and the seeds of independent replicates drawn from one.
#ifndef LODISEQ_RANDOM_SEEDS_H
#define LODISEQ_RANDOM_SEEDS_H

#include <cstdint>

namespace lodiseq {

// The 64-bit key of a whole number: the integer in two's complement where
// |seed| < 2^63, its bit pattern beyond.
std::uint64_t seed_key(double seed);

// The scrambler's seed in [1, 2147483646] for a whole number `seed`: its
// key through SplitMix64's output function, reduced modulo 2147483646, plus 1.
int scrambler_seed(double seed);

// The seed of replicate r (1, 2, ...) of a sequence with seed `seed`: 53
// bits of SplitMix64's output on the seed's mixed key plus r increments,
// a whole number in [0, 2^53).
double replicate_seed(double seed, std::int64_t r);

}  // namespace lodiseq

#endif
