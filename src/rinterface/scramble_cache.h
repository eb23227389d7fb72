// The scrambled integers of the Sobol generators that qmc_scrambles() and
// qmc_integrate() make: built when such a generator is drawn from, into one
// vector that the next scramble reuses, so that a thousand replicates leave
// no thousand vectors for the garbage collector, and kept while the same
// scramble is drawn from again.
#ifndef LODISEQ_RINTERFACE_SCRAMBLE_CACHE_H
#define LODISEQ_RINTERFACE_SCRAMBLE_CACHE_H

#include <cstdint>

#include "rinterface/r_api.h"
#include "sobol/direction_sets.h"

namespace lodiseq {
namespace rinterface {

struct CachedScramble {
  SEXP vector;  // the integers' vector, returned unprotected: the caller protects it
  const int* directions;
  const int* start;
  const int* low;
  unsigned generation;  // which build this is
};

// The integers of the scramble of (d, mode, key, set), built now unless
// they are the ones built last.
CachedScramble cached_scramble(int d, int mode, std::uint64_t key, DirectionSet set);

// Whether the cache still holds the build `scramble` was given: R code
// that ran while the caller worked (at a check for an interrupt) may have
// built another into the same vector.
bool still_cached(const CachedScramble& scramble);

}  // namespace rinterface
}  // namespace lodiseq

#endif
