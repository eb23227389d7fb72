// nextsobol_ on arbitrary state, scale, counter and directions: any bit
// pattern must be stepped without a trap, undefined behaviour or a hang.
#include <climits>
#include <cmath>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int dimension = in.bounded(-3, 1115);
  int scale = in.integer();
  int counter = in.integer();
  const std::size_t d = at_least_zero(dimension);
  Exact<double> state(d);
  Exact<int> directions(d * 30);
  in.fill(state.data, d);
  in.fill(directions.data, d * 30);
  const int counter_before = counter;
  nextsobol_(&dimension, state.data, &scale, &counter, directions.data);
  require(counter == (counter_before == INT_MAX ? INT_MAX : counter_before + 1));
  if (counter_before < 0 || counter_before > (1 << 30) - 2) {
    for (std::size_t j = 0; j < d; ++j) require(std::isnan(state[j]));
  }
  return 0;
}
