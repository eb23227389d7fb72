#include "rinterface/scramble_cache.h"

#include "sobol/keyed_start.h"
#include "sobol/sobol_state.h"

namespace lodiseq {
namespace rinterface {

namespace {

struct Cache {
  SEXP vector = nullptr;  // preserved from R's garbage collector
  bool valid = false;
  int d = 0, mode = 0;
  DirectionSet set = DirectionSet::JOE_KUO_2003;
  std::uint64_t key = 0;
  unsigned generation = 0;
};
Cache cache;

// Per coordinate: 30 direction integers, the start and the low digits.
constexpr R_xlen_t PER_COORDINATE = MAX_BITS + 2;

CachedScramble parts(int d) {
  const int* integers = INTEGER(cache.vector);
  const R_xlen_t n = d;
  return CachedScramble{cache.vector, integers, integers + n * MAX_BITS,
                        integers + n * (MAX_BITS + 1), cache.generation};
}

}  // namespace

CachedScramble cached_scramble(int d, int mode, std::uint64_t key, DirectionSet set) {
  const bool hit = cache.valid && cache.d == d && cache.mode == mode && cache.set == set &&
                   cache.key == key;
  if (!hit) {
    cache.valid = false;
    ++cache.generation;
    const R_xlen_t needed = static_cast<R_xlen_t>(d) * PER_COORDINATE;
    if (cache.vector == nullptr || XLENGTH(cache.vector) < needed) {
      // A larger vector replaces the old one, which stays valid for any
      // caller that still holds it.
      SEXP larger = PROTECT(Rf_allocVector(INTSXP, needed));
      R_PreserveObject(larger);
      if (cache.vector != nullptr) R_ReleaseObject(cache.vector);
      cache.vector = larger;
      UNPROTECT(1);
    }
    const CachedScramble built = parts(d);
    start_sobol_keyed(d, d, const_cast<int*>(built.directions), const_cast<int*>(built.start),
                      const_cast<int*>(built.low), mode, key, set);
    cache.d = d;
    cache.mode = mode;
    cache.set = set;
    cache.key = key;
    cache.valid = true;
  }
  return parts(d);
}

bool still_cached(const CachedScramble& scramble) {
  return cache.valid && cache.generation == scramble.generation && cache.vector == scramble.vector;
}

}  // namespace rinterface
}  // namespace lodiseq
