// hqnorm_ on any double: the same result and write-back as sqnorm_.
#include <cstring>

#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  double a = in.real();
  double b = a;
  const double za = hqnorm_(&a);
  const double zb = sqnorm_(&b);
  require(std::memcmp(&za, &zb, sizeof za) == 0 && std::memcmp(&a, &b, sizeof a) == 0);
  return 0;
}
