#include "rinterface/scramble_cache.h"

#include <cstring>

#include "random/seeds.h"
#include "sobol/initialise.h"

namespace lodiseq {
namespace rinterface {

namespace {

struct Cache {
  SEXP vector = nullptr;  // preserved from R's garbage collector
  bool valid = false;
  int d = 0, mode = 0;
  DirectionSet set = DirectionSet::JOE_KUO_2003;
  double seed = 0;
  unsigned generation = 0;
};
Cache cache;

bool same_seed(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

CachedScramble cached_scramble(int d, int mode, double seed, DirectionSet set) {
  const R_xlen_t needed = static_cast<R_xlen_t>(d) * (MAX_BITS + 1);
  const bool hit = cache.valid && cache.d == d && cache.mode == mode && cache.set == set &&
                   same_seed(cache.seed, seed);
  if (!hit) {
    cache.valid = false;
    ++cache.generation;
    if (cache.vector == nullptr || XLENGTH(cache.vector) < needed) {
      // A larger vector replaces the old one, which stays valid for any
      // caller that still holds it.
      SEXP larger = PROTECT(Rf_allocVector(INTSXP, needed));
      R_PreserveObject(larger);
      if (cache.vector != nullptr) R_ReleaseObject(cache.vector);
      cache.vector = larger;
      UNPROTECT(1);
    }
    int* integers = INTEGER(cache.vector);
    int s = mode == 0 ? 0 : scrambler_seed(seed);
    start_sobol_integers(d, d, integers, integers + static_cast<R_xlen_t>(d) * MAX_BITS, mode, &s,
                         set);
    cache.d = d;
    cache.mode = mode;
    cache.set = set;
    cache.seed = seed;
    cache.valid = true;
  }
  const int* integers = INTEGER(cache.vector);
  return CachedScramble{cache.vector, integers, integers + static_cast<R_xlen_t>(d) * MAX_BITS,
                        cache.generation};
}

bool still_cached(const CachedScramble& scramble) {
  return cache.valid && cache.generation == scramble.generation && cache.vector == scramble.vector;
}

}  // namespace rinterface
}  // namespace lodiseq
