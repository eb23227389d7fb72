// The radical inverse of an index in one base: its base-b digits mirrored
// about the radix point.
#ifndef LODISEQ_HALTON_RADICAL_INVERSE_H
#define LODISEQ_HALTON_RADICAL_INVERSE_H

#include <limits>

namespace lodiseq {

// Digits are taken from the least significant up and summed in that order
// from 0.0, each times its own factor 1/b, 1/b/b, ...: successive divisions,
// not powers formed apart. That order fixes the last bits (base 3 at index
// 5 gives 0.7777777777777777, not ...78). A negative index has negative
// digits (remainders truncate toward zero), so its radical inverse is the
// negative of that of its absolute value. A base below 2 has no radical
// inverse: NaN, rather than a loop that never ends or a division by zero.
inline double radical_inverse(int index, int base) {
  if (base < 2) return std::numeric_limits<double>::quiet_NaN();
  const double b = static_cast<double>(base);
  double factor = 1.0 / b;
  double sum = 0.0;
  for (int m = index; m != 0;) {
    const int digit = m % base;
    m = (m - digit) / base;
    sum = sum + static_cast<double>(digit) * factor;
    factor = factor / b;
  }
  return sum;
}

}  // namespace lodiseq

#endif
