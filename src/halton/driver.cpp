#include <climits>
#include <cstddef>
#include <cstdint>

#include "halton/halton.h"
#include "halton/radical_inverse.h"
#include "normal/inverse_normal.h"

namespace lodiseq {

namespace {

// Partial sums of the low digits kept per coordinate (32 KB on the stack).
constexpr int TABLE = 4096;
// Digits of an Integer in any base of at least 2.
constexpr int MAX_INDEX_DIGITS = 32;

// In base 2 every factor is a power of two and every partial sum of at most
// 31 digits is exact, so the sum in any order is the bit-reversed index.
inline double base2_radical_inverse(std::uint32_t n) {
  n = (n >> 16) | (n << 16);
  n = ((n & 0xff00ff00u) >> 8) | ((n & 0x00ff00ffu) << 8);
  n = ((n & 0xf0f0f0f0u) >> 4) | ((n & 0x0f0f0f0fu) << 4);
  n = ((n & 0xccccccccu) >> 2) | ((n & 0x33333333u) << 2);
  n = ((n & 0xaaaaaaaau) >> 1) | ((n & 0x55555555u) << 1);
  return static_cast<double>(n) * (1.0 / 4294967296.0);
}

// Radical inverses of the m consecutive indices from n0 >= 0 (the last at
// most INT_MAX) in base b >= 3, the same doubles as radical_inverse: digits
// from the least significant up, each times its own factor 1/b, 1/b/b, ...
// The sum over the low L digits of every residue modulo b^L comes from a
// table; the high digits are counted up incrementally. Terms of leading zero
// digits add +0.0, which changes nothing, so every index takes all digits.
void radical_inverse_run(double* out, int m, int n0, int b) {
  const long long last = static_cast<long long>(n0) + m - 1;
  int digits = 0;
  for (long long t = last; t > 0; t /= b) ++digits;
  double factor[MAX_INDEX_DIGITS];
  double f = 1.0 / static_cast<double>(b);
  for (int k = 0; k < digits; ++k) {
    factor[k] = f;
    f = f / static_cast<double>(b);
  }
  int low = 0;
  int span = 1;
  while (low < digits && static_cast<long long>(span) * b <= TABLE &&
         static_cast<long long>(span) * b <= m) {
    span *= b;
    ++low;
  }
  double table[TABLE];
  for (int r = 0; r < span; ++r) {
    double s = 0.0;
    int t = r;
    for (int k = 0; k < low; ++k) {
      const int d = t % b;
      t = (t - d) / b;
      s = s + static_cast<double>(d) * factor[k];
    }
    table[r] = s;
  }
  const int high = digits - low;
  int high_digit[MAX_INDEX_DIGITS];
  double high_value[MAX_INDEX_DIGITS];
  int r = n0 % span;
  for (int k = 0, q = n0 / span; k < high; ++k) {
    high_digit[k] = q % b;
    high_value[k] = static_cast<double>(high_digit[k]);
    q /= b;
  }
  for (int i = 0; i < m; ++i) {
    double s = table[r];
    for (int k = 0; k < high; ++k) s = s + high_value[k] * factor[low + k];
    out[i] = s;
    if (++r == span) {
      r = 0;
      for (int k = 0; k < high; ++k) {
        if (++high_digit[k] < b) {
          high_value[k] = static_cast<double>(high_digit[k]);
          break;
        }
        high_digit[k] = 0;
        high_value[k] = 0.0;
      }
    }
  }
}

}  // namespace

void halton_column(double* out, int m, int n0, int b) {
  if (b < 2) {
    for (int i = 0; i < m; ++i) out[i] = radical_inverse(n0, b);
  } else if (b == 2) {
    for (int i = 0; i < m; ++i) out[i] = base2_radical_inverse(static_cast<std::uint32_t>(n0) + i);
  } else {
    radical_inverse_run(out, m, n0, b);
  }
}

void generate_halton(double* points, std::ptrdiff_t rows, int npoints, int dimension,
                     const int* bases, int* offset, bool transform) {
  // Every point is computed afresh from its index, so coordinates go straight
  // into the output, column by column: no work vector, nothing to allocate.
  // A clamp that the transform writes back lands in a temporary, as it would
  // in a work vector that the next step overwrites.
  if (npoints <= 0) return;
  const int n0 = *offset;
  const bool increasing = n0 >= 0 && static_cast<long long>(n0) + npoints - 1 <= INT_MAX;
  for (int j = 0; j < dimension; ++j) {
    double* out = points + j * rows;
    if (increasing) {
      // The normal transform of the uniform coordinates in one batch: a
      // clamp written back would land in a value that is overwritten anyway.
      halton_column(out, npoints, n0, bases[j]);
      if (transform) inverse_normal_in_place(out, npoints);
    } else {
      // Negative indices, or a run past the largest Integer: point by point.
      int n = n0;
      for (int i = 0; i < npoints; ++i) {
        out[i] = radical_inverse(n, bases[j]);
        n = next_offset(n);
      }
      if (transform) inverse_normal_in_place(out, npoints);
    }
  }
  *offset = static_cast<int>(static_cast<unsigned>(n0) + static_cast<unsigned>(npoints));
}

}  // namespace lodiseq
