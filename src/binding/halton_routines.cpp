/*
 * Unpacks the by-address arguments of the Halton entry points and forwards them: one call fills a
 * whole matrix, or an initialisation and repeated steps advance a single point.
 */
#include "binding/routines.h"
#include "halton/halton.h"

extern "C" void halton_f_(double* points, int* npoints, int* dimension, int* bases, int* offset,
                          int* init, int* transform) {
  // The driver keeps no current point: starting needs only bases and offset.
  if (*init == 1) lodiseq::start_halton(*dimension, bases, offset);
  // Unless init is 1, bases and offset must already hold values from an earlier call.
  lodiseq::generate_halton(points, *npoints, *npoints, *dimension, bases, offset, *transform != 0);
}

extern "C" void inithalton_(int* dimension, double* state, int* bases, int* offset) {
  lodiseq::initialise_halton(*dimension, state, bases, offset);
}

extern "C" void nexthalton_(int* dimension, double* state, int* bases, int* offset) {
  lodiseq::step_halton(*dimension, state, bases, offset);
}
