#include "sobol/fill.h"

#include <cstddef>

#include "normal/normal_quantile.h"
#include "sobol/gray_run.h"
#include "sobol/keyed_start.h"
#include "sobol/step.h"

namespace lodiseq {

namespace {

// Outputs beyond this size go around the caches when the processor can.
constexpr double STREAMING_BYTES = 32.0 * 1024 * 1024;
constexpr int LEAST_TILE_ROWS = 256;
constexpr double RECIPROCAL = 1.0 / SOBOL_SCALE;

inline double uniform_of(int x) { return static_cast<double>(x) * RECIPROCAL; }

// The 53 bits of a scrambled coordinate: its 30-bit integer, then its low
// digits. The integer times 2^-30 is a multiple of 2^-30 and the low digits
// lie below it, so the sum is exact: (x 2^23 + low) 2^-53, without a 64-bit
// conversion.
struct WithLowDigits {
  double low;  // low digits times 2^-53
  double operator()(int x) const { return static_cast<double>(x) * RECIPROCAL + low; }
};

}  // namespace

void fill_sobol(double* out, int n, int first, const SobolIntegers& sequence, bool normal,
                int* running, Checkpoint checkpoint) {
  const int d = sequence.dimension;
  if (n <= 0 || d <= 0) return;
  for (int j = 0; j < d; ++j) running[j] = sequence.start[j];
  jump_sobol(d, sequence.directions, 0, first, running);
  // A normal tile is transformed while it is still in the caches; only
  // uniform outputs stream past them.
  const bool streaming = !normal && static_cast<double>(n) * d * sizeof(double) > STREAMING_BYTES;
  unsigned char column[GRAY_BLOCK];
  in_tiles(n, d, normal ? NORMAL_TILE_VALUES : UNIFORM_TILE_VALUES, LEAST_TILE_ROWS, checkpoint,
           [&](const Tile& tile) {
    // Blocks of the band: the point at the block's first index is the
    // running integer; each later one a step from the one before; and a last
    // step carries the running integer to the next block's first index.
    for (int row = 0; row < tile.rows; row += GRAY_BLOCK) {
      const int m = tile.rows - row < GRAY_BLOCK ? tile.rows - row : GRAY_BLOCK;
      const std::int64_t index = first + tile.row + row;
      gray_columns(index, m, column);
      for (int j = tile.column; j < tile.column + tile.columns; ++j) {
        int directions[MAX_BITS];
        for (int k = 0; k < MAX_BITS; ++k) {
          directions[k] = sequence.directions[j + static_cast<std::ptrdiff_t>(k) * d];
        }
        double* to = out + static_cast<std::ptrdiff_t>(j) * n + tile.row + row;
        int x;
        if (sequence.low == nullptr) {
          to[0] = uniform_of(running[j]);
          x = gray_run(to + 1, m - 1, running[j], directions, column, uniform_of, streaming);
        } else {
          const WithLowDigits value{static_cast<double>(sequence.low[j]) * 0x1p-53};
          to[0] = value(running[j]);
          x = gray_run(to + 1, m - 1, running[j], directions, column, value, streaming);
        }
        running[j] = x ^ directions[column[m - 1]];
      }
    }
    if (normal) {
      for (int j = tile.column; j < tile.column + tile.columns; ++j) {
        normal_quantiles_in_place(out + static_cast<std::ptrdiff_t>(j) * n + tile.row, tile.rows);
      }
    }
  });
  end_streaming(streaming);
}

}  // namespace lodiseq
