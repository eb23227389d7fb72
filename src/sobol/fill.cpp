#include "sobol/fill.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "normal/normal_quantile.h"
#include "simd/cpu.h"
#include "sobol/fill_lanes.h"
#include "sobol/gray_run.h"
#include "sobol/keyed_start.h"
#include "sobol/step.h"

namespace lodiseq {

namespace {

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

double low_value(const SobolIntegers& sequence, int j) {
  return sequence.low == nullptr ? 0.0 : static_cast<double>(sequence.low[j]) * 0x1p-53;
}

#if defined(__SSE2__)
// Neighbouring coordinates (four, or two) through m rows at once: at each
// index they step by the same direction column, whose integers are
// neighbours in the column-major directions, so one load and one XOR step
// them all, and the same conversion, product and sum as one coordinate's
// (adding 0.0 when unscrambled changes no bit) give the same values. Two
// rows at a time, so that each coordinate's two values go out in one store.
template <int LANES>
void side_by_side(double* out, std::ptrdiff_t n, int m, int* running, const int* directions,
                  std::ptrdiff_t d, const unsigned char* column, const double* low) {
  static_assert(LANES == 2 || LANES == 4, "two or four coordinates");
  const __m128d scale = _mm_set1_pd(RECIPROCAL);
  const __m128d low01 = _mm_set_pd(low[1], low[0]);
  const __m128d low23 = LANES == 4 ? _mm_set_pd(low[3], low[2]) : _mm_setzero_pd();
  __m128i x = LANES == 4 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(running))
                         : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(running));
  const auto step = [&](int i) {
    const int* next = directions + static_cast<std::ptrdiff_t>(column[i]) * d;
    x = _mm_xor_si128(x, LANES == 4 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(next))
                                    : _mm_loadl_epi64(reinterpret_cast<const __m128i*>(next)));
  };
  const auto values = [&](__m128d& a, __m128d& b) {
    a = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(x), scale), low01);
    if (LANES == 4) b = _mm_add_pd(_mm_mul_pd(_mm_cvtepi32_pd(_mm_shuffle_epi32(x, 0xEE)), scale), low23);
  };
  int i = 0;
  for (; i + 1 < m; i += 2) {
    __m128d a0, b0, a1, b1;
    values(a0, b0);
    step(i);
    values(a1, b1);
    step(i + 1);
    _mm_storeu_pd(out + i, _mm_unpacklo_pd(a0, a1));
    _mm_storeu_pd(out + n + i, _mm_unpackhi_pd(a0, a1));
    if (LANES == 4) {
      _mm_storeu_pd(out + 2 * n + i, _mm_unpacklo_pd(b0, b1));
      _mm_storeu_pd(out + 3 * n + i, _mm_unpackhi_pd(b0, b1));
    }
  }
  for (; i < m; ++i) {
    __m128d a, b;
    values(a, b);
    _mm_storel_pd(out + i, a);
    _mm_storeh_pd(out + n + i, a);
    if (LANES == 4) {
      _mm_storel_pd(out + 2 * n + i, b);
      _mm_storeh_pd(out + 3 * n + i, b);
    }
    step(i);
  }
  if (LANES == 4) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(running), x);
  } else {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(running), x);
  }
}
#endif

}  // namespace

void fill_sobol(double* out, int n, int first, const SobolIntegers& sequence, bool normal,
                int* running, Checkpoint checkpoint) {
  const int d = sequence.dimension;
  if (n <= 0 || d <= 0) return;
  for (int j = 0; j < d; ++j) running[j] = sequence.start[j];
  jump_sobol(d, sequence.directions, 0, first, running);
  // A normal tile is transformed while it is still in the caches; only
  // uniform outputs stream past them.
  const bool streaming = !normal && streams_past_caches(n, d);
  unsigned char column[GRAY_BLOCK];
  const bool wide = cpu_has_avx2();
  in_tiles(n, d, normal ? NORMAL_TILE_VALUES : UNIFORM_TILE_VALUES, LEAST_TILE_ROWS, checkpoint,
           [&](const Tile& tile) {
    // Blocks of the band: the point at the block's first index is the
    // running integer; each later one a step from the one before; and a last
    // step carries the running integer to the next block's first index.
    for (int row = 0; row < tile.rows; row += GRAY_BLOCK) {
      const int m = tile.rows - row < GRAY_BLOCK ? tile.rows - row : GRAY_BLOCK;
      const std::int64_t index = first + tile.row + row;
      gray_columns(index, m, column);
      int j = tile.column;
#if defined(__SSE2__)
      // Side by side where the output is small enough to stay in the
      // caches; past that, each column streams on its own.
      if (!streaming) {
        const int end = tile.column + tile.columns;
        if (wide) {
          for (; j + 8 <= end; j += 8) {
            double low[8];
            for (int l = 0; l < 8; ++l) low[l] = low_value(sequence, j + l);
            eight_coordinates_avx2(out + static_cast<std::ptrdiff_t>(j) * n + tile.row + row, n, m,
                                   running + j, sequence.directions + j, d, column, low);
          }
        }
        for (; j + 2 <= end; j += j + 4 <= end ? 4 : 2) {
          double low[4] = {};
          const int lanes = j + 4 <= end ? 4 : 2;
          for (int l = 0; l < lanes; ++l) low[l] = low_value(sequence, j + l);
          double* to = out + static_cast<std::ptrdiff_t>(j) * n + tile.row + row;
          if (lanes == 4) {
            side_by_side<4>(to, n, m, running + j, sequence.directions + j, d, column, low);
          } else {
            side_by_side<2>(to, n, m, running + j, sequence.directions + j, d, column, low);
          }
        }
      }
#endif
      for (; j < tile.column + tile.columns; ++j) {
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
