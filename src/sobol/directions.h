// Unscrambled direction integers of one Sobol coordinate.
#ifndef LODISEQ_SOBOL_DIRECTIONS_H
#define LODISEQ_SOBOL_DIRECTIONS_H

#include "sobol/direction_sets.h"
#include "sobol/sobol_state.h"

namespace lodiseq {

// Fills v[0..29] with m(j, k) * 2^(30 - k), the left-aligned direction
// integers of coordinate j, for 1 <= coordinate <= max_dimension(set).
void unscrambled_directions(int coordinate, int v[MAX_BITS],
                            DirectionSet set = DirectionSet::JOE_KUO_2003);

}  // namespace lodiseq

#endif
