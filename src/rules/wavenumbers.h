// The wavenumbers of a rule's coefficients, ordered so that the
// coefficients roughly decrease, and the sums of their magnitudes by level,
// from which a guaranteed rule bounds its error (Hickernell and Jimenez
// Rugama, 2016): for m levels, each coefficient at a wavenumber in
// [1, 2^l) is compared with its partner at the same wavenumber plus 2^l,
// for l from m - 1 down to 1, and the two swapped where the later one is
// the larger.
#ifndef LODISEQ_RULES_WAVENUMBERS_H
#define LODISEQ_RULES_WAVENUMBERS_H

#include <cstdint>

namespace lodiseq {

// magnitude[0 .. 2^m) put in the order of the wavenumbers.
void order_magnitudes(double* magnitude, int m);

// sums[l], l = 0 .. m: the ordered magnitudes at wavenumbers
// floor(2^(l - 1)) .. 2^l - 1 (level 0 the constant term alone).
void level_sums(const double* ordered, int m, double* sums);

}  // namespace lodiseq

#endif
