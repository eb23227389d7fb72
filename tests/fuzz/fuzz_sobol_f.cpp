// sobol_f_ with every scalar and array arbitrary; dimension and npoints
// bounded so that a run stays fast.
#include <cmath>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int npoints = in.bounded(-3, 300);
  int dimension = in.bounded(-3, 1115);
  int scale = in.integer();
  int counter = in.integer();
  int scrambling = in.integer();
  int seed = in.integer();
  int init = in.integer();
  int transform = in.integer();
  if (in.integer() & 1) init = 1;  // half the runs start a sequence
  if (in.integer() & 1) scrambling &= 3;
  const std::size_t d = at_least_zero(dimension);
  Exact<double> points(at_least_zero(npoints) * d);
  Exact<double> state(d);
  Exact<int> directions(d * 30);
  in.fill(state.data, d);
  in.fill(directions.data, d * 30);
  const bool valid = init == 1 && scrambling >= 0 && scrambling <= 3 && dimension >= 1;
  sobol_f_(points.data, &npoints, &dimension, state.data, &scale, &counter, directions.data,
           &scrambling, &seed, &init, &transform);
  if (valid) {
    // A started sequence hands out points in the unit interval, NaN only for
    // coordinates that have no table row.
    require(scale == 1073741824 && counter == (npoints > 0 ? npoints : 0));
    for (std::size_t j = 0; j < d; ++j) {
      for (std::size_t i = 0; i < at_least_zero(npoints); ++i) {
        const double x = points[i + j * at_least_zero(npoints)];
        if (j >= 1111) {
          require(std::isnan(x));
        } else if (transform == 0) {
          require(x >= 0.0 && x < 1.0);
        } else {
          require(std::fabs(x) <= 4.7534243304);
        }
      }
    }
  }
  return 0;
}
