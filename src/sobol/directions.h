// Unscrambled direction integers of one Sobol coordinate.
#ifndef LODISEQ_SOBOL_DIRECTIONS_H
#define LODISEQ_SOBOL_DIRECTIONS_H

#include "sobol/sobol_state.h"

namespace lodiseq {

// Fills v[0..29] with m(j, k) * 2^(30 - k), the left-aligned direction
// integers of coordinate j, for 1 <= coordinate <= MAX_DIMENSION.
void unscrambled_directions(int coordinate, int v[MAX_BITS]);

}  // namespace lodiseq

#endif
