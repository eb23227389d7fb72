// The fill's coordinates side by side, eight in one AVX2 register
// (fill_avx2.cpp, chosen at run time): through m rows from their running
// integers, writing rows 0 .. m - 1 of columns out, out + n, ..., each
// value its integer times 2^-30 plus its low digits times 2^-53 (low[l]),
// and leaving the running integers one step past the last row.
#ifndef LODISEQ_SOBOL_FILL_LANES_H
#define LODISEQ_SOBOL_FILL_LANES_H

#include <cstddef>

namespace lodiseq {

void eight_coordinates_avx2(double* out, std::ptrdiff_t n, int m, int* running,
                            const int* directions, std::ptrdiff_t d, const unsigned char* column,
                            const double* low);

}  // namespace lodiseq

#endif
