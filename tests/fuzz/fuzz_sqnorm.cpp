// sqnorm_ on any double: a bounded quantile, and a write-back only where the
// argument reached a clamp bound.
#include <cmath>
#include <cstring>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const double x = in.real();
  double prob = x;
  const double z = sqnorm_(&prob);
  if (std::isnan(x)) {
    require(std::isnan(z) && std::memcmp(&prob, &x, sizeof x) == 0);
  } else {
    require(std::fabs(z) <= 4.7534243304);
    if (x >= 0.999999) {
      require(prob == 0.999999 && z == 4.753424330389858);
    } else if (x <= 1e-6) {
      require(prob == 1e-6 && z == -4.75342433039567);
    } else {
      require(std::memcmp(&prob, &x, sizeof x) == 0 && (x < 0.5) == (z < 0.0));
    }
  }
  return 0;
}
