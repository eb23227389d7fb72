// The minimal standard generator of Park and Miller (multiplier 16807,
// modulus 2^31 - 1) in 32-bit arithmetic by Schrage's decomposition, and the
// random bits the scrambling matrices are drawn from. Its whole state is the
// caller's seed.
#ifndef LODISEQ_SOBOL_UNIFORM_H
#define LODISEQ_SOBOL_UNIFORM_H

namespace lodiseq {

constexpr int UNIS_MULTIPLIER = 16807;
constexpr int UNIS_MODULUS = 2147483647;
constexpr int UNIS_QUOTIENT = 127773;  // UNIS_MODULUS / UNIS_MULTIPLIER
constexpr int UNIS_REMAINDER = 2836;   // UNIS_MODULUS % UNIS_MULTIPLIER
// Ten decimal digits, slightly below 1 / (2^31 - 1): bit pattern
// 0x3E000000001C5F68. The bits drawn depend on exactly this value.
constexpr double UNIS_FACTOR = 4.656612875e-10;
constexpr double BIT_FACTOR = 1000.0;

// (16807 seed) mod (2^31 - 1) as the non-negative residue, for every 32-bit
// seed: no intermediate leaves the signed 32-bit range.
inline int next_seed(int seed) {
  const int q = seed / UNIS_QUOTIENT;
  const int r = seed - q * UNIS_QUOTIENT;
  int t = UNIS_MULTIPLIER * r - UNIS_REMAINDER * q;
  if (t < 0) t += UNIS_MODULUS;
  return t;
}

// The same step for a seed already reduced to 0 .. 2^31 - 2, as every seed is
// after one step: one 64-bit product folded by 2^31 = 1 (mod 2^31 - 1).
inline int next_reduced_seed(int seed) {
  const unsigned long long product = 16807ull * static_cast<unsigned>(seed);
  unsigned long long t = (product & 0x7fffffffu) + (product >> 31);
  if (t >= static_cast<unsigned>(UNIS_MODULUS)) t -= static_cast<unsigned>(UNIS_MODULUS);
  return static_cast<int>(t);
}

// a b mod (2^31 - 1) for reduced a and b, folding twice by 2^31 = 1.
inline int multiply_reduced(int a, int b) {
  const unsigned long long m = static_cast<unsigned>(UNIS_MODULUS);
  unsigned long long t =
      static_cast<unsigned long long>(static_cast<unsigned>(a)) * static_cast<unsigned>(b);
  t = (t & m) + (t >> 31);
  t = (t & m) + (t >> 31);
  if (t >= m) t -= m;
  return static_cast<int>(t);
}

// The multiplier of n steps at once: the seed n draws later is
// multiply_reduced(seed, multiplier_of_steps(n)).
constexpr int multiplier_of_steps(int n) {
  unsigned long long result = 1;
  unsigned long long base = UNIS_MULTIPLIER;
  for (; n > 0; n >>= 1) {
    if (n & 1) result = result * base % static_cast<unsigned>(UNIS_MODULUS);
    base = base * base % static_cast<unsigned>(UNIS_MODULUS);
  }
  return static_cast<int>(result);
}

// Any seed as its residue in 0 .. 2^31 - 2: the generator's next value is
// the same from either.
inline int reduced_seed(int seed) {
  const int r = seed % UNIS_MODULUS;
  return r < 0 ? r + UNIS_MODULUS : r;
}

inline double uniform_of(int seed) { return static_cast<double>(seed) * UNIS_FACTOR; }

// The parity of the integer part of 1000 u: two separate roundings (u
// first, then u times 1000), not one combined factor.
inline int bit_of(int seed) {
  const double x = uniform_of(seed) * BIT_FACTOR;
  return static_cast<int>(x) & 1;
}

// One bit draw from a reduced seed: a generator step, then bit_of.
inline int draw_bit(int& reduced) {
  reduced = next_reduced_seed(reduced);
  return bit_of(reduced);
}

}  // namespace lodiseq

#endif
