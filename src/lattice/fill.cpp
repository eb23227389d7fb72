#include "lattice/fill.h"

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fill/streaming.h"
#include "lattice/generating_vector.h"
#include "normal/normal_quantile.h"
#include "random/keyed_stream.h"

namespace lodiseq {

namespace {

constexpr int LEAST_TILE_ROWS = 256;
constexpr std::uint32_t POINT_MASK = (1u << kuo_9125::POINT_BITS) - 1;
constexpr int LOW_SHIFT_BITS = 53 - kuo_9125::POINT_BITS;  // below the lattice's 20 bits
// Indices whose radical inverses are found once for all columns of a tile.
constexpr int BLOCK = 4096;

// The 20 bits of k, mirrored: phi_2(k) times 2^20.
inline std::uint32_t reversed(std::uint32_t k) {
  k = (k >> 16) | (k << 16);
  k = ((k & 0xff00ff00u) >> 8) | ((k & 0x00ff00ffu) << 8);
  k = ((k & 0xf0f0f0f0u) >> 4) | ((k & 0x0f0f0f0fu) << 4);
  k = ((k & 0xccccccccu) >> 2) | ((k & 0x33333333u) << 2);
  k = ((k & 0xaaaaaaaau) >> 1) | ((k & 0x55555555u) << 1);
  return k >> (32 - kuo_9125::POINT_BITS);
}

// The shift's two parts: its top 20 bits, added to the lattice integer
// (mod 2^20), and its low 33 bits times 2^-53, added below it, which makes
// the sum exact in a double.
struct Shift {
  std::uint32_t high;
  double low;
};

Shift split(std::uint64_t shift) {
  return Shift{static_cast<std::uint32_t>(shift >> LOW_SHIFT_BITS),
               static_cast<double>(shift & ((std::uint64_t{1} << LOW_SHIFT_BITS) - 1)) * 0x1p-53};
}

// Exact: 2v and 2v - 1 are multiples of 2^-52 below 2 in magnitude.
inline double tent_of(double v) {
  const double t = 2.0 * v - 1.0;
  return 1.0 - (t < 0.0 ? -t : t);
}

// One column's stretch, a value at a time: the integer (phi z + high) mod
// 2^20 (the product wraps modulo 2^32, which 2^20 divides), times 2^-20,
// plus the low part; then the tent.
void column(double* out, int from, int m, const std::uint32_t* phi, std::uint32_t z, Shift shift,
            bool tent) {
  for (int i = from; i < m; ++i) {
    const std::uint32_t x = (phi[i] * z + shift.high) & POINT_MASK;
    const double v = static_cast<double>(static_cast<int>(x)) * 0x1p-20 + shift.low;
    out[i] = tent ? tent_of(v) : v;
  }
}

#if defined(__SSE2__)
// Four rows at a time, in 64-bit lanes: the low 20 bits of the 64-bit
// product are those of the 32-bit one. OR-ed into the fraction of 2^32,
// whose unit in the last place is 2^-20, the integer x makes 2^32 +
// x 2^-20 exactly, and taking 2^32 away leaves x 2^-20: the same value as
// the conversion and product above, as the sum, the doubling and the
// differences of the tent are the same operations. Stores stream past the
// caches when asked, from a 16-byte boundary (the first value, if it is
// off one, is written alone).
void column_sse2(double* out, int m, const std::uint32_t* phi, std::uint32_t z, Shift shift,
                 bool tent, bool streaming) {
  int i = 0;
  if (streaming && (reinterpret_cast<std::uintptr_t>(out) & 15u) != 0 && m > 0) {
    column(out, 0, 1, phi, z, shift, tent);
    i = 1;
  }
  const __m128i zs = _mm_set1_epi32(static_cast<int>(z));
  const __m128i high = _mm_set1_epi64x(shift.high);
  const __m128i mask = _mm_set1_epi64x(POINT_MASK);
  const __m128i two_32 = _mm_set1_epi64x(0x41F0000000000000LL);
  const __m128d offset = _mm_castsi128_pd(two_32);
  const __m128d low = _mm_set1_pd(shift.low);
  const __m128d one = _mm_set1_pd(1.0);
  const __m128d sign = _mm_set1_pd(-0.0);
  const __m128i zero = _mm_setzero_si128();
  const auto values = [&](__m128i p) {
    const __m128i x = _mm_and_si128(_mm_add_epi64(_mm_mul_epu32(p, zs), high), mask);
    __m128d v = _mm_add_pd(_mm_sub_pd(_mm_castsi128_pd(_mm_or_si128(x, two_32)), offset), low);
    if (tent) {
      const __m128d t = _mm_sub_pd(_mm_add_pd(v, v), one);
      v = _mm_sub_pd(one, _mm_andnot_pd(sign, t));
    }
    return v;
  };
  for (; i + 4 <= m; i += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(phi + i));
    const __m128d a = values(_mm_unpacklo_epi32(p, zero));
    const __m128d b = values(_mm_unpackhi_epi32(p, zero));
    if (streaming) {
      _mm_stream_pd(out + i, a);
      _mm_stream_pd(out + i + 2, b);
    } else {
      _mm_storeu_pd(out + i, a);
      _mm_storeu_pd(out + i + 2, b);
    }
  }
  column(out, i, m, phi, z, shift, tent);
}
#endif

}  // namespace

std::uint64_t lattice_shift(std::uint64_t key, int coordinate) {
  const KeyedStream stream(key, static_cast<std::uint64_t>(coordinate) + 1);
  return (stream.word(0) >> 11) | 1u;
}

void fill_lattice(double* out, int n, int first, const LatticePoints& points, bool normal,
                  Checkpoint checkpoint) {
  const int d = points.dimension;
  const bool streaming = !normal && streams_past_caches(n, d);
  std::uint32_t phi[BLOCK];
  in_tiles(n, d, normal ? NORMAL_TILE_VALUES : UNIFORM_TILE_VALUES, LEAST_TILE_ROWS, checkpoint,
           [&](const Tile& tile) {
    for (int row = 0; row < tile.rows; row += BLOCK) {
      const int m = tile.rows - row < BLOCK ? tile.rows - row : BLOCK;
      const std::uint32_t index = static_cast<std::uint32_t>(first + tile.row + row);
      for (int i = 0; i < m; ++i) phi[i] = reversed(index + static_cast<std::uint32_t>(i));
      for (int j = tile.column; j < tile.column + tile.columns; ++j) {
        double* to = out + static_cast<std::ptrdiff_t>(j) * n + tile.row + row;
        const std::uint32_t z = static_cast<std::uint32_t>(kuo_9125::generating_vector[j]);
        const Shift shift = split(points.shift == nullptr ? 0 : points.shift[j]);
#if defined(__SSE2__)
        column_sse2(to, m, phi, z, shift, points.tent, streaming);
#else
        column(to, 0, m, phi, z, shift, points.tent);
#endif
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
