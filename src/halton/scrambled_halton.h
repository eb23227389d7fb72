// Randomised Halton points: in every coordinate (base b) each digit of the
// radical inverse goes through its own random linear permutation
// d -> (a d + c) mod b (a != 0, so a bijection of the digits, b being
// prime), the digits past the index's own running on as random digits c,
// at least one and down to a resolution of 2^-53 at least. Each point is
// then uniform on (0, 1) up to that resolution, so estimates are unbiased
// (the last digit never 0, so no point is 0), and every block
// of b^m consecutive indices from a multiple of b^m still puts one point in
// each interval [k b^-m, (k + 1) b^-m) of that coordinate.
#ifndef LODISEQ_HALTON_SCRAMBLED_HALTON_H
#define LODISEQ_HALTON_SCRAMBLED_HALTON_H

#include <cstddef>
#include <cstdint>

namespace lodiseq {

// The permutation of digit k (0-based, least significant first) of
// coordinate j (0-based) for a 64-bit scrambling key: drawn from
// SplitMix64's output function on the key, j and k, reduced modulo the base
// (a bias below 2^-33). The last digit carried, beyond every index's own,
// has a constant from 1 to b - 1, never 0: no point is then 0, and the mean
// of every point over scrambles is exactly 1/2.
struct DigitPermutation {
  std::uint64_t a, c;
};
DigitPermutation digit_permutation(std::uint64_t key, int coordinate, int digit, int base,
                                   bool last);

// The scrambled points of coordinate j (base b) at indices first ..
// first + m - 1 (first >= 0, the last at most 2^31 - 1) into out[0 .. m).
void scrambled_halton_column(double* out, int m, int first, int base, std::uint64_t key,
                             int coordinate);

}  // namespace lodiseq

#endif
