// The prime bases of the Halton coordinates.
#ifndef LODISEQ_HALTON_PRIME_BASES_H
#define LODISEQ_HALTON_PRIME_BASES_H

#include <climits>

#include "fill/tiles.h"

namespace lodiseq {

// Writes the first `count` primes into bases[0 .. count - 1], count >= 1.
// Places whose prime would exceed `largest` (by default the largest
// Integer, which no base can pass) get 0, which the radical inverse treats
// as an invalid base. A long search calls checkpoint(), when given, between
// stretches of a few million numbers.
void first_primes(int* bases, int count, int largest = INT_MAX, Checkpoint checkpoint = nullptr);

}  // namespace lodiseq

#endif
