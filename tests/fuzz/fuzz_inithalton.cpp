// inithalton_: the first `dimension` primes for any dimension in range.
#include <vector>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

namespace {

// Primality up to past the 20000th prime (224737), sieved once.
const std::vector<bool>& composite() {
  static const std::vector<bool> table = [] {
    std::vector<bool> c(300000, false);
    c[0] = c[1] = true;
    for (std::size_t p = 2; p * p < c.size(); ++p) {
      if (!c[p]) {
        for (std::size_t m = p * p; m < c.size(); m += p) c[m] = true;
      }
    }
    return c;
  }();
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int dimension = in.bounded(-3, 20000);
  int offset = in.integer();
  const std::size_t d = at_least_zero(dimension);
  Exact<double> state(d);
  Exact<int> bases(d > 0 ? d : 1);
  in.fill(state.data, d);
  in.fill(bases.data, bases.size);
  inithalton_(&dimension, state.data, bases.data, &offset);
  require(offset == 1 && bases[0] == 2);
  for (std::size_t j = 0; j < d; ++j) {
    require(state[j] == 0.0);
    // Increasing primes with none left out: the first `dimension` of them.
    require(bases[j] > 1 && bases[j] < 300000 && !composite()[bases[j]]);
    if (j > 0) {
      require(bases[j] > bases[j - 1]);
      for (int c = bases[j - 1] + 1; c < bases[j]; ++c) require(composite()[c]);
    }
  }
  return 0;
}
