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

}  // namespace lodiseq
