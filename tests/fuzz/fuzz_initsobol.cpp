// initsobol_ with arbitrary scalars and previous contents.
#include <cmath>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

// Initialises once over fuzzed scalars and array contents, then checks what the routine leaves
// behind. The counter must be 0 for every mode; scale, state and directions are checked only for
// modes 0 to 3.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int dimension = in.bounded(-3, 1115);
  int scale = in.integer();
  int counter = in.integer();
  int scrambling = in.integer();
  int seed = in.integer();
  // Masking folds the mode into 0 to 3, so the detailed checks below are reached often.
  if (in.integer() & 1) scrambling &= 3;
  const std::size_t d = at_least_zero(dimension);
  Exact<double> state(d);
  Exact<int> directions(d * 30);
  in.fill(state.data, d);
  in.fill(directions.data, d * 30);
  const int seed_before = seed;
  initsobol_(&dimension, state.data, &scale, &counter, directions.data, &scrambling, &seed);
  require(counter == 0);
  if (scrambling >= 0 && scrambling <= 3) {
    require(scale == 1073741824);
    if (scrambling == 0) require(seed == seed_before);
    for (std::size_t j = 0; j < d; ++j) {
      if (j >= 1111) {
        require(std::isnan(state[j]));
        continue;
      }
      // Scrambled or not, the start must be a multiple of 2^-30 below 1, so that scaling it back
      // to an integer loses nothing.
      require(state[j] >= 0.0 && state[j] < 1.0 && state[j] * 1073741824.0 == std::floor(state[j] * 1073741824.0));
      for (std::size_t k = 0; k < 30; ++k) {
        const int v = directions[j + k * d];
        require(v >= 0 && v < (1 << 30));
      }
    }
  }
  return 0;
}
