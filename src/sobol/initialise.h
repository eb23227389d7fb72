// Starting a Sobol sequence: direction integers, scrambling, start point.
#ifndef LODISEQ_SOBOL_INITIALISE_H
#define LODISEQ_SOBOL_INITIALISE_H

#include <cstddef>

#include "sobol/direction_sets.h"
#include "sobol/sobol_state.h"

namespace lodiseq {

// The integers of a sequence's start, coordinates 1 .. `dimension` (at most
// max_dimension(set)): their direction integers into the column-major
// `directions` whose columns are `stride` apart, and the integers of the
// start point into `start`, scrambled as `scrambling` (1 to 3) asks with
// bits drawn from `seed`, which is left advanced by every draw.
void start_sobol_integers(int dimension, std::ptrdiff_t stride, int* directions, int* start,
                          int scrambling, int* seed, DirectionSet set);

// The library's initialisation: overwrites all of the caller's SobolState
// for `dimension` coordinates, with Joe and Kuo's 2003 numbers.
// Coordinates beyond MAX_DIMENSION have no table row: they get zero
// direction integers and a NaN start, so every point shows them as NaN
// rather than as a repeat of some other coordinate.
void initialise_sobol(int dimension, const SobolState& sobol, int scrambling, int* seed);

}  // namespace lodiseq

#endif
