#include "net/fill.h"

#include "fill/streaming.h"
#include "net/interlace.h"
#include "net/nested_uniform.h"
#include "net/output.h"
#include "normal/normal_quantile.h"

namespace lodiseq {

namespace {

// Indices whose step columns are found once for every coordinate; the
// digits of a higher-order net's inputs go through small buffers of
// INPUT_BLOCK on their way out.
constexpr int NET_BLOCK = NET_WALK_ROWS;
constexpr int INPUT_BLOCK = 2048;
constexpr int LEAST_TILE_ROWS = 256;

// step[r]: the column of the step from index + r to the next, r < m - 1
// (the last index of a block needs none).
void step_columns(std::int64_t index, int m, unsigned char* step) {
  for (int r = 0; r + 1 < m; ++r) step[r] = static_cast<unsigned char>(gray_step_column(index + r));
}

// Coordinate j's digits at indices index .. index + m - 1.
void walk(const DigitalNet& net, int j, std::int64_t index, int m, const unsigned char* step,
          std::uint64_t* digits) {
  const std::uint64_t* column = net.matrix + static_cast<std::int64_t>(j) * NET_COLUMNS;
  std::uint64_t x = net_digits_at(net, j, index);
  digits[0] = x;
  for (int r = 1; r < m; ++r) {
    x ^= column[step[r - 1]];
    digits[r] = x;
  }
}

// Output coordinate j of a nested-scrambled net of higher order: each of
// its inputs walked, then scrambled, interlaced and shifted on the way out.
void interlaced(const DigitalNet& net, int j, std::int64_t index, int m, const unsigned char* step,
                std::uint64_t (*inputs)[INPUT_BLOCK], double* to, bool streaming) {
  for (int from = 0; from < m; from += INPUT_BLOCK) {
    const int rows = m - from < INPUT_BLOCK ? m - from : INPUT_BLOCK;
    const std::uint64_t* walked[MAX_ORDER] = {};
    const std::uint64_t* keys[MAX_ORDER] = {};
    for (int a = 0; a < net.order; ++a) {
      const int input = j * net.order + a;
      walk(net, input, index + from, rows, step + from, inputs[a]);
      walked[a] = inputs[a];
      keys[a] = net.nested + NESTED_KEYS * static_cast<std::int64_t>(input);
    }
    write_interlaced_block(
        InterlacedBlock{to + from, walked, keys, net.order, net.shift[j], rows, streaming});
  }
}

}  // namespace

void fill_net(double* out, int n, std::int64_t first, const DigitalNet& net, bool normal,
              Checkpoint checkpoint) {
  const int d = net.dimension;
  if (n <= 0 || d <= 0) return;
  // A normal tile is transformed while it is still in the caches; only
  // uniform outputs stream past them. Nested scrambling makes its values
  // several times slower than memory takes them, and plain stores were
  // then measured faster than streaming ones.
  const bool streaming = !normal && net.nested == nullptr && streams_past_caches(n, d);
  in_tiles(n, d, normal ? NORMAL_TILE_VALUES : UNIFORM_TILE_VALUES, LEAST_TILE_ROWS, checkpoint,
           [&](const Tile& tile) {
    alignas(64) std::uint64_t inputs[MAX_ORDER][INPUT_BLOCK];
    unsigned char step[NET_BLOCK];
    for (int row = 0; row < tile.rows; row += NET_BLOCK) {
      const int m = tile.rows - row < NET_BLOCK ? tile.rows - row : NET_BLOCK;
      const std::int64_t index = first + tile.row + row;
      step_columns(index, m, step);
      for (int j = tile.column; j < tile.column + tile.columns; ++j) {
        double* to = out + static_cast<std::int64_t>(j) * n + tile.row + row;
        if (net.order > 1) {
          interlaced(net, j, index, m, step, inputs, to, streaming);
          continue;
        }
        write_net_walk(NetWalk{to, net.matrix + static_cast<std::int64_t>(j) * NET_COLUMNS,
                               net_digits_at(net, j, index), index, m, step, net.output,
                               net.nested == nullptr ? nullptr : net.nested + NESTED_KEYS * j,
                               streaming});
      }
    }
    if (normal) {
      for (int j = tile.column; j < tile.column + tile.columns; ++j) {
        normal_quantiles_in_place(out + static_cast<std::int64_t>(j) * n + tile.row, tile.rows);
      }
    }
  });
  end_streaming(streaming);
}

}  // namespace lodiseq
