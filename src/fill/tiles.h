// Long fills of an n x d column-major matrix in tiles of a bounded number
// of values, with a checkpoint between tiles: a caller can stop a fill
// there (an R interrupt leaves by a long jump) within a fraction of a
// second, whatever the shape. Wide matrices are cut across their columns
// too, so that one tile never holds more than about `values` values.
#ifndef LODISEQ_FILL_TILES_H
#define LODISEQ_FILL_TILES_H

#include <cstdint>

namespace lodiseq {

// Called between two pieces of a long computation; it may leave by a long
// jump, and must then find nothing half-written that the caller keeps.
using Checkpoint = void (*)();

struct Tile {
  std::int64_t row;  // first row, 0-based
  int rows;
  int column;  // first column, 0-based
  int columns;
};

// Value budgets of a tile: uniform points are written in long stretches;
// points that the normal transform reads back right after they are written
// stay within the caches.
constexpr std::int64_t UNIFORM_TILE_VALUES = 1 << 22;
constexpr std::int64_t NORMAL_TILE_VALUES = 1 << 17;

// Rows of a tile: as many as the budget allows across all columns, but at
// least `least_rows` (or n), the columns then cut to the budget.
struct TilePlan {
  int rows;
  int columns;
};
inline TilePlan plan_tiles(std::int64_t n, int d, std::int64_t values, int least_rows) {
  std::int64_t rows = d > 0 ? values / d : n;
  if (rows < least_rows) rows = least_rows;
  if (rows > n) rows = n;
  if (rows < 1) rows = 1;
  std::int64_t columns = values / rows;
  if (columns < 1) columns = 1;
  if (columns > d) columns = d;
  return TilePlan{static_cast<int>(rows), static_cast<int>(columns)};
}

// fill(tile) on consecutive tiles: row bands in order, within a band the
// columns in order, so that a fill may carry per-column state from one band
// to the next; checkpoint() before every tile but the first.
template <class Fill>
void in_tiles(std::int64_t n, int d, std::int64_t values, int least_rows, Checkpoint checkpoint,
              Fill&& fill) {
  if (n <= 0 || d <= 0) return;
  const TilePlan plan = plan_tiles(n, d, values, least_rows);
  bool first = true;
  for (std::int64_t row = 0; row < n; row += plan.rows) {
    const int rows = static_cast<int>(n - row < plan.rows ? n - row : plan.rows);
    for (int column = 0; column < d; column += plan.columns) {
      if (!first && checkpoint != nullptr) checkpoint();
      first = false;
      fill(Tile{row, rows, column, d - column < plan.columns ? d - column : plan.columns});
    }
  }
}

}  // namespace lodiseq

#endif
