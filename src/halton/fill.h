// Halton points from any index, plain or randomised by digit permutations:
// the R functions' fill.
#ifndef LODISEQ_HALTON_FILL_H
#define LODISEQ_HALTON_FILL_H

#include <cstdint>

#include "fill/tiles.h"

namespace lodiseq {

struct HaltonPoints {
  int dimension;
  const int* bases;    // dimension primes
  bool scrambled;      // random digit permutations, drawn from key
  std::uint64_t key;
};

// The points at indices first .. first + n - 1 (first >= 0, the last at most
// 2^31 - 1) into the n x dimension column-major matrix `out`, or their
// normal quantiles; in tiles with checkpoint() between them.
void fill_halton(double* out, int n, int first, const HaltonPoints& points, bool normal,
                 Checkpoint checkpoint);

}  // namespace lodiseq

#endif
