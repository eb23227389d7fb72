// Random unit-triangular binary matrices and digital shifts for the
// scrambled Sobol sequences. Which entries consume a bit, and in which
// order, is part of the contract: a seed must give the same matrices.
#ifndef LODISEQ_SOBOL_SCRAMBLING_MATRICES_H
#define LODISEQ_SOBOL_SCRAMBLING_MATRICES_H

#include <cstddef>

namespace lodiseq {

// The extent the scrambling arrays are laid out for; a packed row or shift of
// 31 digits is the widest an Integer holds.
constexpr int MAX_DIGITS = 31;

// One lower-triangular matrix with unit diagonal: packed row j (column 1 the
// most significant of ncols bits) goes to rows[(j - 1) * stride]. Rows are
// drawn from the last up, each row's shift bit first, then its entries below
// the diagonal from the right. Returns the packed shift (row 1's bit the most
// significant). nrows and ncols must not exceed MAX_DIGITS.
int draw_lower_triangular(int nrows, int ncols, int* rows, std::ptrdiff_t stride, int* seed);

// One upper-triangular matrix with unit diagonal, U(l, k) at
// matrix[(l - 1) + (k - 1) * MAX_DIGITS], and its unpacked shift bits. Rows
// are drawn from the first down, each row's shift bit first, then its
// entries left to right. ndigits must not exceed MAX_DIGITS.
void draw_upper_triangular(int ndigits, int* matrix, int* shift, int* seed);

}  // namespace lodiseq

#endif
