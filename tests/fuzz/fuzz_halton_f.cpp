// halton_f_ with arbitrary bases, offset and flags; dimension and npoints
// bounded.
#include <climits>
#include <cmath>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

// Calls the Halton driver once on fuzzed arguments, with arrays sized to the clamped extents, and
// checks the offset afterwards. Points are checked only after an initialising call, since
// arbitrary bases promise no range.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int npoints = in.bounded(-3, 200);
  int dimension = in.bounded(-3, 2000);
  int offset = in.integer();
  int init = in.integer();
  int transform = in.integer();
  if (in.integer() & 1) init = 1;
  const std::size_t d = at_least_zero(dimension);
  Exact<double> points(at_least_zero(npoints) * d);
  // At least one element, because bases[0] must be 2 after initialising even for a dimension of
  // zero or less.
  Exact<int> bases(d > 0 ? d : 1);
  in.fill(bases.data, bases.size);
  const int offset_before = init == 1 ? 1 : offset;
  halton_f_(points.data, &npoints, &dimension, bases.data, &offset, &init, &transform);
  const std::size_t n = at_least_zero(npoints);
  // The sum wraps modulo 2^32: INT_MAX plus one point gives INT_MIN.
  require(offset == static_cast<int>(static_cast<unsigned>(offset_before) + n));
  if (init == 1) {
    require(bases[0] == 2);
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t j = 0; j < d; ++j) {
        const double x = points[i + j * n];
        if (transform == 0) {
          require(x > 0.0 && x < 1.0);
        } else {
          // Just above 4.753424330389858, the normal value at the upper clamp 0.999999.
          require(std::fabs(x) <= 4.7534243304);
        }
      }
    }
  }
  return 0;
}
