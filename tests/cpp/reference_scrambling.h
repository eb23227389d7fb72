// A slow, literal transcription of the scrambled initialisation, digit by
// digit, with the full-size scratch stores, the matrix routines written out
// loop by loop and a parity counted bit by bit. It is the reference the
// library's closed forms are held to; it shares no code with them.
#ifndef LODISEQ_TESTS_REFERENCE_SCRAMBLING_H
#define LODISEQ_TESTS_REFERENCE_SCRAMBLING_H

#include <vector>

namespace reference {

// These are the leading dimensions of the column-major stores, and they stay fixed however few
// coordinates or digits are in use.
constexpr int kMaxDimension = 1111;
constexpr int kMaxDigits = 31;

// Advances the seed to 16807 * seed mod 2147483647 without leaving 32 bits, since 2147483647 =
// 127773 * 16807 + 2836. From 127773, k is 1 and the difference is -2836, which the correction
// turns into 2147480811. Zero stays zero.
inline double unis(int* seed) {
  const int k = *seed / 127773;
  *seed = 16807 * (*seed - k * 127773) - k * 2836;
  if (*seed < 0) *seed = *seed + 2147483647;
  return *seed * 4.656612875e-10;
}

// The bit is the parity of the draw's first three decimals: 0.1315 gives 131, hence 1.
inline int bit_draw(int* seed) {
  const double u = unis(seed);
  const double x = u * 1000.0;
  const int n = static_cast<int>(x);
  return n % 2;
}

// lower_matrices: kMaxDimension x nrows, column-major.
inline void sgenscrml(int nrows, int* lower_matrices, int* lower_shift, int dimension, int ncols,
                      int* seed) {
  if (dimension <= 0) return;
  for (int i = 1; i <= dimension; ++i) {
    lower_shift[i - 1] = 0;
    // The shift is already cleared here, but no number has been drawn.
    if (nrows <= 0) continue;
    long long shift_sum = 0;
    long long shift_weight = 1;
    // Rows run from last to first, and each draws its shift bit before its matrix bits. This order
    // fixes which draw lands where, so changing it changes every result.
    for (int j = nrows; j >= 1; --j) {
      lower_matrices[(i - 1) + (j - 1) * kMaxDimension] = 0;
      const int e = bit_draw(seed);
      shift_sum += e * shift_weight;
      shift_weight *= 2;
      if (ncols >= 1) {
        long long row = 0;
        long long column_weight = 1;
        for (int k = ncols; k >= 1; --k) {
          if (k == j) row += column_weight;
          // Only columns left of the diagonal consume a draw; the diagonal is a fixed 1 and the
          // rest is 0. With 30 rows and columns, a coordinate takes 30 + 435 = 465 draws.
          if (k < j) row += bit_draw(seed) * column_weight;
          column_weight *= 2;
        }
        lower_matrices[(i - 1) + (j - 1) * kMaxDimension] = static_cast<int>(row);
      }
    }
    lower_shift[i - 1] = static_cast<int>(shift_sum);
  }
}

// upper_matrix: kMaxDigits x ndigits, column-major.
inline void sgenscrmu(int* upper_matrix, int* upper_shift, int ndigits, int* seed) {
  if (ndigits <= 0) return;
  for (int l = 1; l <= ndigits; ++l) {
    // The shift bit of row l comes before the row's entries, of which only those right of the
    // diagonal are drawn.
    upper_shift[l - 1] = bit_draw(seed);
    for (int k = 1; k <= ndigits; ++k) {
      int entry;
      if (k == l) {
        entry = 1;
      } else if (k < l) {
        entry = 0;
      } else {
        entry = bit_draw(seed);
      }
      upper_matrix[(l - 1) + (k - 1) * kMaxDigits] = entry;
    }
  }
}

// Digit 1 is the most significant, bit 29, and digit 30 is bit 0.
inline int digit(int value, int j) { return (value >> (30 - j)) & 1; }

// Scrambles d x 30 unscrambled direction integers v (column-major) in place
// and fills start; mode 1, 2 or 3. Returns nothing; seed advances.
inline void scramble(int d, std::vector<int>& v, std::vector<int>& start, int mode, int* seed) {
  std::vector<int> directions(v.size());
  start.assign(d, 0);
  std::vector<int> lower_store(kMaxDimension * kMaxDigits, 0);
  if (mode == 1 || mode == 3) {
    sgenscrml(30, lower_store.data(), start.data(), d, 30, seed);
    for (int i = 1; i <= d; ++i) {
      for (int k = 1; k <= 30; ++k) {
        int value = 0;
        for (int j = 1; j <= 30; ++j) {
          const int both =
              v[(i - 1) + (k - 1) * d] & lower_store[(i - 1) + (j - 1) * kMaxDimension];
          // The parity of the common bits is the product of matrix row j and direction column k
          // modulo 2; it becomes digit j of the result.
          int count = 0;
          for (int b = 0; b <= 29; ++b) count += (both >> b) & 1;
          value += (count % 2) << (30 - j);
        }
        directions[(i - 1) + (k - 1) * d] = value;
      }
    }
  }
  if (mode == 2 || mode == 3) {
    std::vector<int> upper(kMaxDigits * kMaxDigits, 0);
    std::vector<int> f(kMaxDigits, 0);
    // One upper matrix serves all coordinates. In mode 3 it is drawn after the lower matrices of
    // every coordinate.
    sgenscrmu(upper.data(), f.data(), 30, seed);
    // Mode 3 applies the upper matrix to the integers already scrambled by the lower ones.
    const std::vector<int>& w = mode == 2 ? v : directions;
    std::vector<int> digit_store(static_cast<std::size_t>(kMaxDimension) * kMaxDigits * kMaxDigits);
    auto store = [&](int i, int j, int l) -> int& {
      return digit_store[(i - 1) + (j - 1) * kMaxDimension +
                         static_cast<std::size_t>(l - 1) * kMaxDimension * kMaxDigits];
    };
    std::vector<int> out(v.size());
    for (int i = 1; i <= d; ++i) {
      for (int l = 1; l <= 30; ++l) {
        for (int j = 1; j <= 30; ++j) store(i, j, l) = digit(w[(i - 1) + (l - 1) * d], j);
      }
      for (int k = 1; k <= 30; ++k) {
        int value = 0;
        for (int j = 1; j <= 30; ++j) {
          int sum = 0;
          for (int l = 1; l <= 30; ++l)
            sum += store(i, j, l) * upper[(l - 1) + (k - 1) * kMaxDigits];
          // Modulo 2 the sum is an exclusive or of the columns l that upper selects for k. Since
          // upper is unit triangular, only l <= k contribute.
          value += (sum % 2) << (30 - j);
        }
        out[(i - 1) + (k - 1) * d] = value;
      }
      // g is the exclusive or of the direction integers whose bit in f is set.
      int g = 0;
      for (int j = 1; j <= 30; ++j) {
        int sum = 0;
        for (int l = 1; l <= 30; ++l) sum += store(i, j, l) * f[l - 1];
        g += (sum % 2) << (30 - j);
      }
      start[i - 1] = mode == 2 ? g : (start[i - 1] ^ g);
    }
    directions = out;
  }
  v = directions;
}

}  // namespace reference

#endif
