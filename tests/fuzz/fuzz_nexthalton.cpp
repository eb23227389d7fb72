// nexthalton_ with arbitrary bases (below 2 included) and offset.
#include <climits>
#include <cmath>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

// Steps a fuzzed state once, then checks the offset and tests each coordinate by its base: NaN
// below 2, else a magnitude under 1 with the offset's sign.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int dimension = in.bounded(-3, 300);
  int offset = in.integer();
  const std::size_t d = at_least_zero(dimension);
  Exact<double> state(d);
  Exact<int> bases(d > 0 ? d : 1);
  in.fill(bases.data, bases.size);
  const int before = offset;
  nexthalton_(&dimension, state.data, bases.data, &offset);
  // Adding through unsigned lets INT_MAX wrap to INT_MIN without signed overflow in the check
  // itself.
  require(offset == static_cast<int>(static_cast<unsigned>(before) + 1u));
  for (std::size_t j = 0; j < d; ++j) {
    if (bases[j] < 2) {
      require(std::isnan(state[j]));
    } else {
      require(std::fabs(state[j]) < 1.0 && (before >= 0 ? state[j] >= 0.0 : state[j] <= 0.0));
    }
  }
  return 0;
}
