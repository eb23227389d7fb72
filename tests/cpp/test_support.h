// Helpers shared by the C++ tests: exact comparison of doubles and arrays
// with guard zones that catch writes outside the extent a routine is given.
#ifndef LODISEQ_TESTS_TEST_SUPPORT_H
#define LODISEQ_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "normal/double_bits.h"

namespace lodiseq_test {

using lodiseq::bits_of;
using lodiseq::from_bits;

inline std::string show(double x) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", x, x);
  return text;
}

// Equal to the last bit; every NaN matches every NaN.
inline ::testing::AssertionResult same_double(double actual, double expected) {
  if ((std::isnan(actual) && std::isnan(expected)) || bits_of(actual) == bits_of(expected)) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got " << show(actual) << ", expected " << show(expected);
}

#define EXPECT_SAME_DOUBLE(actual, expected) \
  EXPECT_TRUE(::lodiseq_test::same_double((actual), (expected)))

// The primes up to `limit` by a plain sieve, at most `count` of them.
inline std::vector<int> primes_up_to(int limit, int count) {
  std::vector<int> primes;
  std::vector<bool> composite(static_cast<std::size_t>(limit) + 1, false);
  for (int c = 2; c <= limit && static_cast<int>(primes.size()) < count; ++c) {
    if (composite[c]) continue;
    primes.push_back(c);
    for (long long m = static_cast<long long>(c) * c; m <= limit; m += c) composite[m] = true;
  }
  return primes;
}

// An array of n elements with guard zones on both sides, filled with a
// pattern no routine writes; intact() tells whether the guards survived.
template <typename T>
class Guarded {
 public:
  explicit Guarded(std::size_t n, T fill = T(), T guard = sentinel())
      : n_(n), guard_(guard), store_(n + 2 * kGuard, guard) {
    for (std::size_t i = 0; i < n; ++i) store_[kGuard + i] = fill;
  }
  T* data() { return store_.data() + kGuard; }
  T& operator[](std::size_t i) { return store_[kGuard + i]; }
  std::size_t size() const { return n_; }
  bool intact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (!same(store_[i]) || !same(store_[kGuard + n_ + i])) return false;
    }
    return true;
  }
  std::vector<T> values() const {
    return std::vector<T>(store_.begin() + kGuard, store_.begin() + kGuard + n_);
  }

 private:
  static constexpr std::size_t kGuard = 64;
  static T sentinel() { return static_cast<T>(-12345); }
  bool same(T x) const { return std::memcmp(&x, &guard_, sizeof x) == 0; }
  std::size_t n_;
  T guard_;
  std::vector<T> store_;
};

}  // namespace lodiseq_test

#endif
