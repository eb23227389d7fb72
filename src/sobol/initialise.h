// Starting a Sobol sequence: direction integers, scrambling, start point.
#ifndef LODISEQ_SOBOL_INITIALISE_H
#define LODISEQ_SOBOL_INITIALISE_H

#include "sobol/direction_sets.h"
#include "sobol/sobol_state.h"

namespace lodiseq {

// Overwrites all of the caller's SobolState for `dimension` coordinates.
// Coordinates beyond max_dimension(set) have no table row: they get zero
// direction integers and a NaN start, so every point shows them as NaN
// rather than as a repeat of some other coordinate.
void initialise_sobol(int dimension, const SobolState& sobol, int scrambling, int* seed,
                      DirectionSet set = DirectionSet::JOE_KUO_2003);

}  // namespace lodiseq

#endif
