// unis_ from any 32-bit seed: the non-negative residue of 16807 seed modulo
// 2^31 - 1, and the matching uniform value.
#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const int before = in.integer();
  int seed = before;
  const double u = unis_(&seed);
  long long residue = (16807LL * before) % 2147483647LL;
  if (residue < 0) residue += 2147483647LL;
  require(seed == residue);
  require(u == seed * 4.656612875e-10 && u >= 0.0 && u < 1.0);
  return 0;
}
