#include "halton/prime_bases.h"

#include <cstring>

namespace lodiseq {

namespace {

constexpr int SEGMENT = 1 << 15;  // odd numbers sieved at a time, in one stack buffer
constexpr int SEGMENTS_PER_CHECKPOINT = 32;

}  // namespace

void first_primes(int* bases, int count, int largest, Checkpoint checkpoint) {
  bases[0] = 2;
  int found = 1;
  // A segmented sieve over the odd numbers. The primes it needs to strike
  // out multiples are the bases already written, so nothing is allocated and
  // the cost stays near-linear (10000 bases in well under a millisecond).
  // Numbers are held in 64 bits so that nothing overflows near `largest`.
  unsigned char composite[SEGMENT];
  const long long limit = largest;
  int segment = 0;
  for (long long low = 3; found < count && low <= limit; low += 2LL * SEGMENT) {
    if (checkpoint != nullptr && ++segment % SEGMENTS_PER_CHECKPOINT == 0) checkpoint();
    const long long high = low + 2LL * SEGMENT;  // the segment is low, low + 2, ... < high
    std::memset(composite, 0, sizeof composite);
    const int earlier = found;
    for (int i = 1; i < earlier; ++i) {
      const long long p = bases[i];
      if (p * p >= high) break;
      long long m = p * p;
      if (m < low) {
        m = (low + p - 1) / p * p;
        if (m % 2 == 0) m += p;
      }
      for (; m < high; m += 2 * p) composite[(m - low) / 2] = 1;
    }
    // A number left unstruck is prime: every prime factor up to its square
    // root comes from an earlier segment or was found (and struck) before it.
    for (int k = 0; k < SEGMENT && found < count; ++k) {
      if (composite[k]) continue;
      const long long x = low + 2LL * k;
      if (x > limit) break;
      bases[found++] = static_cast<int>(x);
      for (long long m = x * x; m < high; m += 2 * x) composite[(m - low) / 2] = 1;
    }
  }
  for (; found < count; ++found) bases[found] = 0;
}

}  // namespace lodiseq
