#include "sobol/step.h"

#include <cstddef>

namespace lodiseq {

void step_sobol(int dimension, const SobolState& sobol) {
  const int counter = *sobol.counter;
  if (counter >= 0 && counter <= LAST_STEP_COUNTER) {
    const double scale = static_cast<double>(*sobol.scale);
    const int* column =
        sobol.directions + static_cast<std::ptrdiff_t>(gray_code_column(counter) - 1) * dimension;
    for (int j = 0; j < dimension; ++j) sobol.state[j] = xor_step(sobol.state[j], column[j], scale);
  } else {
    // The sequence is exhausted (or the counter was tampered with): there is
    // no direction column for this step, so the point is NaN rather than a
    // wrapped repeat of earlier points.
    for (int j = 0; j < dimension; ++j) sobol.state[j] = NOT_A_POINT;
  }
  // Counting saturates at the largest Integer instead of overflowing.
  *sobol.counter = counter_after(counter, 1);
}

void jump_sobol(int dimension, const int* directions, int from, int to, int* point) {
  const unsigned changed = gray_code(static_cast<unsigned>(from)) ^ gray_code(static_cast<unsigned>(to));
  for (int k = 0; k < MAX_BITS; ++k) {
    if ((changed >> k & 1u) == 0) continue;
    const int* column = directions + static_cast<std::ptrdiff_t>(k) * dimension;
    for (int j = 0; j < dimension; ++j) point[j] ^= column[j];
  }
}

}  // namespace lodiseq
