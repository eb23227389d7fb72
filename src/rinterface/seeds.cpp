#include "rinterface/seeds.h"

#include <cmath>
#include <cstring>

#include "random/split_mix.h"
#include "rinterface/calls.h"
#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

std::uint64_t seed_key(double seed) {
  std::uint64_t key;
  if (std::fabs(seed) < 0x1p63) {
    key = static_cast<std::uint64_t>(static_cast<std::int64_t>(seed));
  } else {
    std::memcpy(&key, &seed, sizeof key);
  }
  return key;
}

int scrambler_seed(double seed) {
  return 1 + static_cast<int>(split_mix(seed_key(seed)) % 2147483646ull);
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
