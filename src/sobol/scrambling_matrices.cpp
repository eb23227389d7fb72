/*
 * Each routine reduces the caller's seed once, advances the copy through draw_bit and stores it
 * back at the end, so successive calls continue one stream of bits. A size of zero or less returns
 * before the seed is read, leaving it unchanged.
 */
#include "sobol/scrambling_matrices.h"

#include "sobol/uniform.h"

namespace lodiseq {

int draw_lower_triangular(int nrows, int ncols, int* rows, std::ptrdiff_t stride, int* seed) {
  // Weights are unsigned so that doubling past the widest row (31 digits)
  // wraps instead of overflowing; no sum ever exceeds 2^31 - 1.
  if (nrows <= 0) return 0;
  int s = reduced_seed(*seed);
  unsigned shift = 0;
  unsigned shift_weight = 1;
  for (int j = nrows; j >= 1; --j) {
    shift += static_cast<unsigned>(draw_bit(s)) * shift_weight;
    shift_weight <<= 1;
    unsigned row = 0;
    unsigned column_weight = 1;
    for (int k = ncols; k >= 1; --k) {
      // With ncols 4 and j 2, columns 4 and 3 draw nothing, the diagonal adds 4, and column 1 adds
      // 8 times a drawn bit.
      if (k == j) {
        row += column_weight;
      } else if (k < j) {
        row += static_cast<unsigned>(draw_bit(s)) * column_weight;
      }
      column_weight <<= 1;
    }
    rows[(j - 1) * stride] = static_cast<int>(row);
  }
  *seed = s;
  return static_cast<int>(shift);
}

void draw_upper_triangular(int ndigits, int* matrix, int* shift, int* seed) {
  if (ndigits <= 0) return;
  int s = reduced_seed(*seed);
  for (int l = 1; l <= ndigits; ++l) {
    shift[l - 1] = draw_bit(s);
    for (int k = 1; k <= ndigits; ++k) {
      const int entry = k == l ? 1 : (k < l ? 0 : draw_bit(s));
      matrix[(l - 1) + (k - 1) * MAX_DIGITS] = entry;
    }
  }
  *seed = s;
}

}  // namespace lodiseq
