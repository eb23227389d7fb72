#include "rinterface/seeds.h"

#include <cmath>

#include "random/seeds.h"
#include "rinterface/calls.h"

namespace lodiseq {
namespace rinterface {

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
