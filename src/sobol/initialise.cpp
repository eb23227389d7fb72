#include "sobol/initialise.h"

#include <cstddef>

#include "sobol/directions.h"

namespace lodiseq {

namespace {

void fill_not_a_point(double* state, int dimension) {
  for (int j = 0; j < dimension; ++j) state[j] = NOT_A_POINT;
}

}  // namespace

void initialise_sobol(int dimension, const SobolState& sobol, int scrambling, int* seed) {
  (void)seed;
  *sobol.counter = 0;
  if (scrambling != 0) {
    // No mode is selected: directions and scale stay as the caller left them,
    // and a NaN start makes every later point visibly invalid.
    fill_not_a_point(sobol.state, dimension);
    return;
  }
  const int tabled = dimension < MAX_DIMENSION ? dimension : MAX_DIMENSION;
  const std::ptrdiff_t rows = dimension;
  for (int j = 0; j < tabled; ++j) {
    int v[MAX_BITS];
    unscrambled_directions(j + 1, v);
    for (int k = 0; k < MAX_BITS; ++k) sobol.directions[j + k * rows] = v[k];
    sobol.state[j] = 0.0;
  }
  for (int j = tabled; j < dimension; ++j) {
    for (int k = 0; k < MAX_BITS; ++k) sobol.directions[j + k * rows] = 0;
    sobol.state[j] = NOT_A_POINT;
  }
  *sobol.scale = SOBOL_SCALE;
}

}  // namespace lodiseq
