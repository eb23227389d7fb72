/*
 * Bundles the caller's separate Sobol arrays into one SobolState for the library, either to fill a
 * matrix in one call or to initialise and then step a single point.
 */
#include "binding/routines.h"
#include "sobol/initialise.h"
#include "sobol/step.h"

using lodiseq::SobolState;

extern "C" void sobol_f_(double* points, int* npoints, int* dimension, double* state, int* scale,
                         int* counter, int* directions, int* scrambling, int* seed, int* init,
                         int* transform) {
  const SobolState sobol{state, scale, counter, directions};
  // Any other init continues from the state passed in, so a first call needs 1. Scrambling and
  // seed are used on this path alone.
  if (*init == 1) lodiseq::initialise_sobol(*dimension, sobol, *scrambling, seed);
  lodiseq::generate_sobol(points, *npoints, *npoints, *dimension, sobol, *transform != 0);
}

extern "C" void initsobol_(int* dimension, double* state, int* scale, int* counter, int* directions,
                           int* scrambling, int* seed) {
  lodiseq::initialise_sobol(*dimension, SobolState{state, scale, counter, directions}, *scrambling,
                            seed);
}

extern "C" void nextsobol_(int* dimension, double* state, int* scale, int* counter,
                           int* directions) {
  lodiseq::step_sobol(*dimension, SobolState{state, scale, counter, directions});
}
