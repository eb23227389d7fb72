#include "halton/scrambled_halton.h"

#include "random/split_mix.h"

namespace lodiseq {

namespace {

constexpr int MAX_DIGITS = 64;
constexpr std::uint64_t EXACT_LIMIT = 1ull << 53;

// Digits of the largest index, 2^31 - 1, in base b.
int index_digits(std::uint64_t b) {
  int k = 0;
  for (std::uint64_t t = 2147483647u; t > 0; t /= b) ++k;
  return k;
}

}  // namespace

DigitPermutation digit_permutation(std::uint64_t key, int coordinate, int digit, int base,
                                   bool last) {
  const std::uint64_t b = static_cast<std::uint64_t>(base);
  const std::uint64_t where =
      split_mix(key ^ split_mix((static_cast<std::uint64_t>(coordinate) << 8) | digit));
  DigitPermutation p;
  p.a = 1 + split_mix(where) % (b - 1);
  p.c = last ? 1 + split_mix(where + 1) % (b - 1) : split_mix(where + 1) % b;
  return p;
}

void scrambled_halton_column(double* out, int m, int first, int base, std::uint64_t key,
                             int coordinate) {
  if (m <= 0) return;
  const std::uint64_t b = static_cast<std::uint64_t>(base);
  // Digits carried: those of the largest index and at least one more, and
  // more while b^digits stays exact in a double (2^53); weights
  // b^(digits - k). Past the index's digits every permuted digit is its
  // permutation's constant, and the last one is never 0 (see
  // digit_permutation), so no point is 0.
  const int needed = index_digits(b) + 1;
  int digits = 0;
  std::uint64_t scale = 1;  // b^digits, while it is at most 2^53
  bool exact = true;
  while (digits < needed || (exact && scale <= EXACT_LIMIT / b)) {
    if (exact && scale > EXACT_LIMIT / b) exact = false;
    if (exact) scale *= b;
    ++digits;
  }
  DigitPermutation perm[MAX_DIGITS];
  std::uint64_t weight[MAX_DIGITS];  // b^(digits - 1 - k): digit k, least significant first
  std::uint64_t w = exact ? scale / b : 0;
  for (int k = 0; k < digits; ++k) {
    perm[k] = digit_permutation(key, coordinate, k, base, k + 1 == digits);
    weight[k] = w;
    w /= b;
  }
  // The digits of `first` and the scrambled integer of the first point:
  // then each next index is a carry through the digits, each changed digit
  // changing the integer by the difference of its permuted values.
  std::uint64_t d[MAX_DIGITS] = {};
  std::uint64_t n = static_cast<std::uint64_t>(first);
  for (int k = 0; k < digits && n > 0; ++k) {
    d[k] = n % b;
    n /= b;
  }
  std::uint64_t integer = 0;
  const double inverse_b = 1.0 / static_cast<double>(b);
  auto permuted = [&](int k) { return (perm[k].a * d[k] + perm[k].c) % b; };
  auto evaluate = [&]() {
    if (exact) return static_cast<double>(integer) / static_cast<double>(scale);
    // Beyond 2^53 (bases above 2^26.5, past the 5.8 millionth coordinate):
    // the digits summed in double, the least significant first.
    double s = 0.0;
    for (int k = digits - 1; k >= 0; --k) s = (s + static_cast<double>(permuted(k))) * inverse_b;
    return s;
  };
  if (exact) {
    for (int k = 0; k < digits; ++k) integer += permuted(k) * weight[k];
  }
  for (int i = 0; i < m; ++i) {
    out[i] = evaluate();
    if (i + 1 == m) break;
    for (int k = 0; k < digits; ++k) {
      const std::uint64_t before = exact ? permuted(k) : 0;
      if (++d[k] < b) {
        if (exact) integer = integer - before * weight[k] + permuted(k) * weight[k];
        break;
      }
      d[k] = 0;
      if (exact) integer = integer - before * weight[k] + permuted(k) * weight[k];
    }
  }
}

}  // namespace lodiseq
