// The start of an R function's scrambled Sobol sequence from a 64-bit
// scramble key: the same two scrambling stages as the library's, with
// their bits drawn from the key's streams instead of the library's 31-bit
// generator, and random low digits for every coordinate.
#ifndef LODISEQ_SOBOL_KEYED_START_H
#define LODISEQ_SOBOL_KEYED_START_H

#include <cstddef>
#include <cstdint>

#include "sobol/direction_sets.h"

namespace lodiseq {

// Digits of a scrambled coordinate below the 30 of the net, down to 2^-53.
constexpr int LOW_BITS = 23;

// Coordinates 1 .. `dimension` (at most max_dimension(set)): their
// direction integers into the column-major `directions` whose columns are
// `stride` apart, the integers of the start point into `start` and, when
// scrambled (`scrambling` 1 to 3), their low digits into `low`.
//
// Coordinate j's lower-triangular matrix and shift come from bits 0 .. 464
// of words 0 .. 7 of the key's stream j, its low digits from word 8: its
// top 22 bits, then a 1, so that no scrambled coordinate is ever 0 and its
// mean over scrambles is exactly 1/2. The upper-triangular matrix, shared by
// all coordinates, comes from stream 0. Every coordinate depends on the key
// and on itself alone, whatever the dimension.
void start_sobol_keyed(int dimension, std::ptrdiff_t stride, int* directions, int* start, int* low,
                       int scrambling, std::uint64_t key, DirectionSet set);

}  // namespace lodiseq

#endif
