// The Gray-code steps of one Sobol coordinate through a block of points,
// from its running integer: the inner loop of the library's driver and of
// the R functions' fill. Each coordinate's sequence depends only on its own
// running integer and the shared index, so outputs are filled column by
// column, identical to stepping point by point.
#ifndef LODISEQ_SOBOL_GRAY_RUN_H
#define LODISEQ_SOBOL_GRAY_RUN_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fill/streaming.h"
#include "sobol/step.h"

namespace lodiseq {

// Points whose direction columns are found once for all coordinates.
constexpr int GRAY_BLOCK = 4096;

// column[i]: the 0-based direction column of the step from counter + i,
// the lowest zero bit of that counter. A step from the last index of the
// sequence (2^30 - 1) has no column; it gets column 0, and whatever it
// yields is never used.
inline void gray_columns(std::int64_t counter, int m, unsigned char* column) {
  for (int i = 0; i < m; ++i) {
    const std::int64_t c = counter + i;
    column[i] = c < SOBOL_SCALE - 1 ? static_cast<unsigned char>(gray_code_column(static_cast<int>(c)) - 1)
                                    : 0;
  }
}

// m steps of one coordinate: x ^= directions[column[i]], then out[i] =
// value(x). Returns x after the last step. A streaming run writes past the
// caches, two values at a time, 16-byte aligned: for outputs far larger than
// the caches, whose lines need not be read in first.
template <class Value>
inline int gray_run(double* out, int m, int x, const int* directions, const unsigned char* column,
                    Value value, bool streaming) {
  int i = 0;
#if defined(__SSE2__)
  if (streaming) {
    if ((reinterpret_cast<std::uintptr_t>(out) & 15u) != 0 && m > 0) {
      x ^= directions[column[0]];
      out[0] = value(x);
      i = 1;
    }
    for (; i + 1 < m; i += 2) {
      x ^= directions[column[i]];
      const double a = value(x);
      x ^= directions[column[i + 1]];
      const double b = value(x);
      _mm_stream_pd(out + i, _mm_set_pd(b, a));
    }
  }
#else
  (void)streaming;
#endif
  for (; i < m; ++i) {
    x ^= directions[column[i]];
    out[i] = value(x);
  }
  return x;
}

}  // namespace lodiseq

#endif
