#include "sobol/step.h"

#include <climits>
#include <cstddef>

#include "normal/inverse_normal.h"

namespace lodiseq {

namespace {

// The running point lives only in `state`: the integer behind a coordinate
// is recovered by multiplying by scale and truncating, exact for every
// multiple of 1/scale. A product that no Integer can hold (a NaN, or a state
// the caller overwrote) has no integer to recover and stays NaN.
inline double xor_step(double value, int direction, double scale) {
  const double product = value * scale;
  if (!(product > -2147483649.0 && product < 2147483648.0)) return NOT_A_POINT;
  const int integer = static_cast<int>(product);
  return static_cast<double>(integer ^ direction) / scale;
}

}  // namespace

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
  if (counter != INT_MAX) *sobol.counter = counter + 1;
}

void generate_sobol(double* points, int npoints, int dimension, const SobolState& sobol,
                    bool transform) {
  const std::ptrdiff_t rows = npoints;
  for (int i = 0; i < npoints; ++i) {
    step_sobol(dimension, sobol);
    for (int j = 0; j < dimension; ++j) {
      // The transform gets the running element itself: a clamp it writes back
      // is what the next step continues from.
      double* coordinate = sobol.state + j;
      points[i + j * rows] = transform ? inverse_normal(coordinate) : *coordinate;
    }
  }
}

}  // namespace lodiseq
