/*
 * Steps through a Halton sequence point by point, on bases and an offset that must be started
 * before the first step.
 */
#include "halton/halton.h"

#include "halton/prime_bases.h"
#include "halton/radical_inverse.h"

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
  // Index 3 in bases 2 and 3 gives 0.75 and 1/9.
  for (int j = 0; j < dimension; ++j) state[j] = radical_inverse(n, bases[j]);
  *offset = next_offset(n);
}

}  // namespace lodiseq
