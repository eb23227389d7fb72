// The seeds of scrambled sequences: a seed as the user gives it (any whole
// number R can hold), mixed into the scrambler's seed range, so that nearby
// seeds give unrelated scrambles and no seed turns scrambling off.
#ifndef LODISEQ_RINTERFACE_SEEDS_H
#define LODISEQ_RINTERFACE_SEEDS_H

#include <cstdint>

namespace lodiseq {
namespace rinterface {

// The scrambler's seed in [1, 2147483646] for a whole number `seed`: its
// 64-bit key (the integer in two's complement where |seed| < 2^63, its bit
// pattern beyond) through SplitMix64's output function (Steele, Lea and
// Flood, 2014), reduced modulo 2147483646, plus 1.
int scrambler_seed(double seed);

// The 64-bit key of a whole number: the integer in two's complement where
// |seed| < 2^63, its bit pattern beyond.
std::uint64_t seed_key(double seed);

// A seed drawn from R's random number generator, as sample.int(2147483646,
// 1) draws one, so that set.seed() makes it reproducible.
double drawn_seed();

}  // namespace rinterface
}  // namespace lodiseq

#endif
