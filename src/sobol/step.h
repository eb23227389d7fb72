// The Gray-code step of the Sobol generator and the driver built on it.
#ifndef LODISEQ_SOBOL_STEP_H
#define LODISEQ_SOBOL_STEP_H

#include <cstddef>

#include "sobol/sobol_state.h"

namespace lodiseq {

// 1-based position of the lowest zero bit of counter: the one bit in which
// the Gray codes of counter and counter + 1 differ.
inline int gray_code_column(int counter) {
  int column = 1;
  while (counter & 1) {
    counter >>= 1;
    ++column;
  }
  return column;
}

// The running point lives only in `state`: the integer behind a coordinate
// is recovered by multiplying by scale and truncating, exact for every
// multiple of 1/scale. A product that no Integer can hold (a NaN, or a state
// the caller overwrote) has no integer to recover.
inline bool integer_behind(double product) {
  return product > -2147483649.0 && product < 2147483648.0;
}

// One coordinate of one step: NaN where there is no integer to recover.
inline double xor_step(double value, int direction, double scale) {
  const double product = value * scale;
  if (!integer_behind(product)) return NOT_A_POINT;
  return static_cast<double>(static_cast<int>(product) ^ direction) / scale;
}

// The counter after n more steps; it saturates at the largest Integer.
inline int counter_after(int counter, int n) {
  const long long next = static_cast<long long>(counter) + n;
  return next > 2147483647LL ? 2147483647 : static_cast<int>(next);
}

// The Gray code of k: consecutive codes differ in one bit, the bit of
// gray_code_column.
inline unsigned gray_code(unsigned k) { return k ^ (k >> 1); }

// Moves the integers of a running point (counter `from`) to the point at
// counter `to` in one pass: the steps in between XOR in each direction
// column at a bit where gray(from) and gray(to) differ an odd number of
// times, and no other. directions is dimension x MAX_BITS, column-major.
void jump_sobol(int dimension, const int* directions, int from, int to, int* point);

// Moves state to the next point and increments counter.
void step_sobol(int dimension, const SobolState& sobol);

// Writes the next npoints points into rows 0 .. npoints - 1 of the
// column-major matrix `points` whose columns are `rows` apart (rows >=
// npoints), one column per coordinate, through the inverse normal when
// transform is set.
void generate_sobol(double* points, std::ptrdiff_t rows, int npoints, int dimension,
                    const SobolState& sobol, bool transform);

}  // namespace lodiseq

#endif
