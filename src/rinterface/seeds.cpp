#include "rinterface/seeds.h"

#include <cmath>
#include <cstring>

#include "rinterface/calls.h"
#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

int scrambler_seed(double seed) {
  std::uint64_t key;
  if (std::fabs(seed) < 0x1p63) {
    key = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
  } else {
    std::memcpy(&key, &seed, sizeof key);
  }
  std::uint64_t z = key + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z = z ^ (z >> 31);
  return 1 + static_cast<int>(z % 2147483646ull);
}

SEXP scrambler_seed_call(SEXP seeds) {
  if (TYPEOF(seeds) != REALSXP) fail("`seeds` must be doubles.");
  const R_xlen_t n = XLENGTH(seeds);
  SEXP mixed = PROTECT(Rf_allocVector(INTSXP, n));
  for (R_xlen_t i = 0; i < n; ++i) {
    const double s = REAL(seeds)[i];
    if (!(std::isfinite(s) && s == std::floor(s))) fail("`seeds` must be whole numbers.");
    INTEGER(mixed)[i] = scrambler_seed(s);
  }
  UNPROTECT(1);
  return mixed;
}

double drawn_seed() {
  GetRNGstate();
  const double seed = R_unif_index(2147483646.0) + 1.0;
  PutRNGstate();
  return seed;
}

}  // namespace rinterface
}  // namespace lodiseq
