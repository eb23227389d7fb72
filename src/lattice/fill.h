// Points of the extensible rank-1 lattice rule (generating_vector.h) from
// any index, in radical-inverse order, plain or shifted at random, and
// periodised: the R functions' lattice fill.
#ifndef LODISEQ_LATTICE_FILL_H
#define LODISEQ_LATTICE_FILL_H

#include <cstdint>

#include "fill/tiles.h"

namespace lodiseq {

struct LatticePoints {
  int dimension;              // at most kuo_9125::MAX_DIMENSION
  const std::uint64_t* shift;  // dimension shifts times 2^53 (odd, below 2^53), or null
  bool tent;                   // the tent transform x -> 1 - |2x - 1| after the shift
};

// The shift of coordinate j for a scramble key: uniform over the odd
// multiples of 2^-53 in (0, 1), from the key's stream j + 1, so that a
// shifted point is never 0 and its mean over shifts is exactly 1/2.
std::uint64_t lattice_shift(std::uint64_t key, int coordinate);

// The points at indices first .. first + n - 1 (first + n <= 2^20) into the
// n x dimension column-major matrix `out`, or their normal quantiles, in
// tiles with checkpoint() between them. Point k, coordinate j, is
// frac(phi_2(k) z_j) computed as (bitreverse_20(k) z_j) mod 2^20, times
// 2^-20; shifted, (that integer times 2^33 plus the shift) mod 2^53, times
// 2^-53: every value exact, the same on every platform.
void fill_lattice(double* out, int n, int first, const LatticePoints& points, bool normal,
                  Checkpoint checkpoint);

}  // namespace lodiseq

#endif
