// The discrete Walsh coefficients of a digital net's values, and the
// discrete Fourier coefficients of a lattice's, kept up to date as a
// sequence doubles: the transforms the guaranteed stopping rules read the
// decay of an integrand's coefficients from. Values and coefficients are
// normalised by the number of points, so coefficient 0 is the mean.
// Deterministic operations only (no library trigonometry: the lattice's
// roots of unity come from square roots, which are correctly rounded), so
// every platform gives the same bits.
#ifndef LODISEQ_RULES_WALSH_H
#define LODISEQ_RULES_WALSH_H

#include <cstdint>

namespace lodiseq {

// y[0 .. n) (n a power of two) replaced by its normalised Walsh-Hadamard
// transform: c[k] = (1/n) sum_i (-1)^popcount(k & i) y[i].
void walsh_transform(double* y, std::int64_t n);

// The coefficients of 2n values from those of the first n (in c[0 .. n))
// and the next n values in c[n .. 2n): the new half transformed, then the
// halves combined as (a + b) / 2 and (a - b) / 2.
void walsh_double(double* c, std::int64_t n);

// The same for the Fourier coefficients of a lattice's values taken in
// the order of the lattice's generator (radical-inverse order: the bit
// reversal of the lattice's own index), as pairs (re, im): c holds 2n
// complex values, the first n the coefficients of the first n points, the
// next n the raw values of the next n (imaginary parts 0). Coefficient h of
// n points is (1/n) sum_i y(i) exp(-2 pi sqrt(-1) h i / n), i the lattice
// index.
void fourier_transform(double* c, std::int64_t n);
void fourier_double(double* c, std::int64_t n);

}  // namespace lodiseq

#endif
