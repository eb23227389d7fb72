#include "halton/halton.h"

#include <cstddef>

#include "halton/prime_bases.h"
#include "halton/radical_inverse.h"
#include "normal/inverse_normal.h"

namespace lodiseq {

void start_halton(int dimension, int* bases, int* offset) {
  first_primes(bases, dimension > 1 ? dimension : 1);
  *offset = 1;
}

void initialise_halton(int dimension, double* state, int* bases, int* offset) {
  start_halton(dimension, bases, offset);
  for (int j = 0; j < dimension; ++j) state[j] = 0.0;
}

void step_halton(int dimension, double* state, const int* bases, int* offset) {
  const int n = *offset;
  for (int j = 0; j < dimension; ++j) state[j] = radical_inverse(n, bases[j]);
  *offset = next_offset(n);
}

void generate_halton(double* points, int npoints, int dimension, const int* bases, int* offset,
                     bool transform) {
  // Every point is computed afresh from its index, so coordinates go straight
  // into the output: no work vector, nothing to allocate. A clamp that the
  // transform writes back lands in a temporary, as it would in a work vector
  // that the next step overwrites.
  const std::ptrdiff_t rows = npoints;
  int n = *offset;
  for (int i = 0; i < npoints; ++i) {
    for (int j = 0; j < dimension; ++j) {
      double coordinate = radical_inverse(n, bases[j]);
      points[i + j * rows] = transform ? inverse_normal(&coordinate) : coordinate;
    }
    n = next_offset(n);
  }
  if (npoints > 0) *offset = n;
}

}  // namespace lodiseq
