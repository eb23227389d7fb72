// The caller-held state of one Sobol sequence and the limits it lives in.
#ifndef LODISEQ_SOBOL_SOBOL_STATE_H
#define LODISEQ_SOBOL_SOBOL_STATE_H

#include <limits>

#include "sobol/direction_table.h"

namespace lodiseq {

constexpr int MAX_BITS = 30;  // direction integers per coordinate; bits of a coordinate
constexpr int SOBOL_SCALE = 1 << MAX_BITS;
// A step from counter n uses direction column 1 + (trailing ones of n); the
// last counter with a column left is 2^30 - 2, so a sequence yields at most
// 2^30 - 1 points after its initialisation.
constexpr int LAST_STEP_COUNTER = SOBOL_SCALE - 2;
// A sequence that starts at index 0, as the R functions' do, has one point
// more: indices 0 .. 2^30 - 1.
constexpr int SOBOL_POINTS = SOBOL_SCALE;

// What a coordinate holds when it has no valid point to show.
constexpr double NOT_A_POINT = std::numeric_limits<double>::quiet_NaN();

// Four caller-owned areas, passed separately to every routine; the library
// never allocates, resizes or keeps them.
struct SobolState {
  double* state;    // dimension Reals: the current point, each a multiple of 1/scale
  int* scale;       // denominator of state: 2^30 after every initialisation
  int* counter;     // steps since initialisation: index of the next point from 0
  int* directions;  // dimension x MAX_BITS, column-major: direction integers
};

}  // namespace lodiseq

#endif
