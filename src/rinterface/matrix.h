// The result of a draw: one n x d matrix of doubles, allocated once and
// filled in place, tile by tile.
#ifndef LODISEQ_RINTERFACE_MATRIX_H
#define LODISEQ_RINTERFACE_MATRIX_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

// An n x d double matrix, not filled: every element is written by the
// draw. May be longer than 2^31 - 1 elements. Returned unprotected.
SEXP new_points(int n, int d);

// Rows per tile. A uniform tile is large (tens of megabytes: written past
// the caches when the drivers can); a tile that the normal transform reads
// back right after it is written stays within the caches.
int tile_rows(int d, bool normal);

// Calls fill(first_row, rows) on consecutive tiles of rows 0 .. n - 1, with
// R_CheckUserInterrupt() between tiles. An interrupt leaves by a long jump,
// before the caller has written anything back to a generator.
template <class Fill>
void in_tiles(int n, int d, bool normal, Fill&& fill) {
  const int rows = tile_rows(d, normal);
  for (int first = 0; first < n; first += rows) {
    if (first > 0) R_CheckUserInterrupt();
    fill(first, n - first < rows ? n - first : rows);
  }
}

}  // namespace rinterface
}  // namespace lodiseq

#endif
