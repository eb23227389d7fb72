// The Gray-code step of the Sobol generator and the driver built on it.
#ifndef LODISEQ_SOBOL_STEP_H
#define LODISEQ_SOBOL_STEP_H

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

// Moves state to the next point and increments counter.
void step_sobol(int dimension, const SobolState& sobol);

// Writes the next npoints points into the npoints x dimension column-major
// matrix `points`, through the inverse normal when transform is set.
void generate_sobol(double* points, int npoints, int dimension, const SobolState& sobol,
                    bool transform);

}  // namespace lodiseq

#endif
