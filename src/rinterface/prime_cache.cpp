#include "rinterface/prime_cache.h"

#include "halton/prime_bases.h"

namespace lodiseq {
namespace rinterface {

namespace {

// Asking for a few more than needed spares recomputing for every slightly
// wider generator; the sieve makes this many in well under a millisecond.
constexpr int AT_LEAST = 10000;

SEXP cache = nullptr;  // preserved from R's garbage collector

}  // namespace

SEXP prime_bases(int count) {
  if (cache == nullptr || XLENGTH(cache) < count) {
    const int size = count < AT_LEAST ? AT_LEAST : count;
    SEXP primes = PROTECT(Rf_allocVector(INTSXP, size));
    first_primes(INTEGER(primes), size, INT_MAX, check_interrupt);
    R_PreserveObject(primes);
    if (cache != nullptr) R_ReleaseObject(cache);
    cache = primes;
    UNPROTECT(1);
  }
  return cache;
}

}  // namespace rinterface
}  // namespace lodiseq
