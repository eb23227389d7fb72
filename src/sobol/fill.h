// Sobol points of a sequence held as integers, from any index: the R
// functions' fill. A sequence is its direction integers and the integers of
// its point at index 0 (its start); the point at index k is the start
// XOR'd with the direction integers at the bits of the Gray code of k.
#ifndef LODISEQ_SOBOL_FILL_H
#define LODISEQ_SOBOL_FILL_H

#include <cstdint>

#include "fill/tiles.h"

namespace lodiseq {

struct SobolIntegers {
  int dimension;
  const int* directions;  // dimension x MAX_BITS, column-major
  const int* start;       // dimension: the integers of the point at index 0
  const int* low;         // dimension low digits of a scrambled sequence, or null
};

// The points at indices first .. first + n - 1 (first + n <= 2^30) into the
// n x dimension column-major matrix `out`, each coordinate its integer
// times 2^-30 (and its low digits, when there are, times 2^-53), or that
// value's normal quantile. `running` is scratch for
// `dimension` integers. The work runs in tiles with checkpoint() between
// them.
void fill_sobol(double* out, int n, int first, const SobolIntegers& sequence, bool normal,
                int* running, Checkpoint checkpoint);

}  // namespace lodiseq

#endif
