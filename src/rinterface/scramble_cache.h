// The built sequences of the R functions' Sobol generators: a generator
// holds its dimension, randomisation, direction set and key, and a draw
// builds the generating columns, start and keys from them (net/
// randomisations.h) into one of a few vectors kept here, reused by the next
// build, so that a thousand replicates leave no thousand vectors for the
// garbage collector, and kept while the same sequences are drawn from
// again.
#ifndef LODISEQ_RINTERFACE_SCRAMBLE_CACHE_H
#define LODISEQ_RINTERFACE_SCRAMBLE_CACHE_H

#include <cstdint>

#include "net/digital_net.h"
#include "rinterface/r_api.h"
#include "sobol/direction_sets.h"

namespace lodiseq {
namespace rinterface {

struct CachedNet {
  SEXP vector;  // the vector that holds the net, returned unprotected: the caller protects it
  DigitalNet net;
  int slot;
  unsigned generation;  // which build this is
};

// The sequence of (d, randomisation code, order, key, set), built now
// unless it is one of those built last.
CachedNet cached_net(int d, int code, int order, std::uint64_t key, DirectionSet set);

// Whether the cache still holds the build `cached` was given: R code that
// ran while the caller worked (at a check for an interrupt) may have built
// another into the same vector.
bool still_cached(const CachedNet& cached);

}  // namespace rinterface
}  // namespace lodiseq

#endif
