// The prime bases of Halton coordinates, computed once per session and
// shared by every Halton generator: a generator holds only its dimension, so
// a draw checks nothing that grows with the dimension.
#ifndef LODISEQ_RINTERFACE_PRIME_CACHE_H
#define LODISEQ_RINTERFACE_PRIME_CACHE_H

namespace lodiseq {
namespace rinterface {

// The first `count` primes (1 <= count <= 105097565), valid until the next
// call asks for more.
const int* prime_bases(int count);

}  // namespace rinterface
}  // namespace lodiseq

#endif
