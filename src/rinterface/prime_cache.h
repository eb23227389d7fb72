// The prime bases of Halton coordinates, computed once per session and
// shared by every Halton generator: a generator holds only its dimension, so
// a draw checks nothing that grows with the dimension.
#ifndef LODISEQ_RINTERFACE_PRIME_CACHE_H
#define LODISEQ_RINTERFACE_PRIME_CACHE_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

// An integer vector that starts with the first `count` primes (1 <= count
// <= MAX_HALTON_DIMENSION), returned unprotected: a caller that runs R code
// or checks for interrupts before it is done with the primes protects it,
// since a later, longer request replaces the cache. A long search answers
// interrupts and leaves the cache as it was.
SEXP prime_bases(int count);

}  // namespace rinterface
}  // namespace lodiseq

#endif
