#include "binding/routines.h"
#include "sobol/direction_table.h"
#include "sobol/scrambling_matrices.h"
#include "sobol/uniform.h"

namespace {

// The arrays are laid out for at most MAX_DIGITS digits and MAX_DIMENSION
// coordinates: larger requests are served as if they asked for those.
inline int at_most(int value, int bound) { return value < bound ? value : bound; }

}  // namespace

extern "C" double unis_(int* seed) {
  *seed = lodiseq::next_seed(*seed);
  return lodiseq::uniform_of(*seed);
}

extern "C" void sgenscrml_(int* nrows, int* lower_matrices, int* lower_shift, int* dimension,
                           int* ncols, int* seed) {
  const int rows = at_most(*nrows, lodiseq::MAX_DIGITS);
  const int columns = at_most(*ncols, lodiseq::MAX_DIGITS);
  const int coordinates = at_most(*dimension, lodiseq::MAX_DIMENSION);
  for (int i = 0; i < coordinates; ++i) {
    lower_shift[i] = lodiseq::draw_lower_triangular(rows, columns, lower_matrices + i,
                                                    lodiseq::MAX_DIMENSION, seed);
  }
}

extern "C" void sgenscrmu_(int* upper_matrix, int* upper_shift, int* ndigits, int* seed) {
  lodiseq::draw_upper_triangular(at_most(*ndigits, lodiseq::MAX_DIGITS), upper_matrix, upper_shift,
                                 seed);
}
