/*
 * Fills the output matrix tile by tile, each column piece with plain or scrambled radical
 * inverses, which are then turned into normal quantiles in place if asked.
 */
#include "halton/fill.h"

#include <cstddef>

#include "halton/halton.h"
#include "halton/scrambled_halton.h"
#include "normal/normal_quantile.h"

namespace lodiseq {

namespace {

constexpr int LEAST_TILE_ROWS = 256;

}  // namespace

void fill_halton(double* out, int n, int first, const HaltonPoints& points, bool normal,
                 Checkpoint checkpoint) {
  in_tiles(n, points.dimension, normal ? NORMAL_TILE_VALUES : UNIFORM_TILE_VALUES, LEAST_TILE_ROWS,
           checkpoint, [&](const Tile& tile) {
    const int from = first + static_cast<int>(tile.row);
    for (int j = tile.column; j < tile.column + tile.columns; ++j) {
      // Columns lie n apart: with n = 1000, column 2 at tile row 256 starts at out[2256]. The
      // widening cast keeps j * n from overflowing int.
      double* to = out + static_cast<std::ptrdiff_t>(j) * n + tile.row;
      if (points.scrambled) {
        scrambled_halton_column(to, tile.rows, from, points.bases[j], points.key, j);
      } else {
        halton_column(to, tile.rows, from, points.bases[j]);
      }
      if (normal) normal_quantiles_in_place(to, tile.rows);
    }
  });
}

}  // namespace lodiseq
