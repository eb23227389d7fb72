// The coefficient transforms of the stopping rules: against their sums
// written out, and a doubling equal, bit for bit, to the transform of all
// the values at once (the order of a run's stages cannot change a bit).
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "rules/walsh.h"
#include "test_support.h"

namespace {

std::vector<double> values(std::int64_t n) {
  std::vector<double> y(n);
  for (std::int64_t i = 0; i < n; ++i) y[i] = std::exp(-0.001 * i) + ((i * 7919) % 13) * 0.01;
  return y;
}

int popcount(std::int64_t x) { return __builtin_popcountll(static_cast<unsigned long long>(x)); }

std::int64_t reversed(std::int64_t i, int m) {
  std::int64_t r = 0;
  for (int b = 0; b < m; ++b) r |= ((i >> b) & 1) << (m - 1 - b);
  return r;
}

TEST(Walsh, TransformIsTheSumWrittenOut) {
  const std::int64_t n = 256;
  std::vector<double> y = values(n), c = y;
  lodiseq::walsh_transform(c.data(), n);
  for (std::int64_t k = 0; k < n; ++k) {
    double sum = 0;
    for (std::int64_t i = 0; i < n; ++i) sum += (popcount(k & i) % 2 ? -1.0 : 1.0) * y[i];
    EXPECT_NEAR(c[k], sum / n, 1e-14) << k;
  }
}

TEST(Walsh, DoublingEqualsTheWholeTransform) {
  for (std::int64_t n : {1, 2, 8, 1024}) {
    std::vector<double> y = values(2 * n), whole = y, doubled = y;
    lodiseq::walsh_transform(whole.data(), 2 * n);
    lodiseq::walsh_transform(doubled.data(), n);
    lodiseq::walsh_double(doubled.data(), n);
    for (std::int64_t k = 0; k < 2 * n; ++k) EXPECT_SAME_DOUBLE(doubled[k], whole[k]);
  }
}

TEST(Fourier, TransformOfValuesInBitReversedOrderIsTheSumWrittenOut) {
  const int m = 7;
  const std::int64_t n = std::int64_t{1} << m;
  std::vector<double> y = values(n);
  // Value at generator position k is the lattice's value at index
  // reversed(k).
  std::vector<double> c(2 * n);
  for (std::int64_t k = 0; k < n; ++k) c[2 * k] = y[reversed(k, m)];
  lodiseq::fourier_transform(c.data(), n);
  const double pi = 3.14159265358979323846;
  for (std::int64_t h = 0; h < n; ++h) {
    std::complex<double> sum = 0;
    for (std::int64_t i = 0; i < n; ++i) sum += y[i] * std::polar(1.0, -2 * pi * h * i / n);
    EXPECT_NEAR(c[2 * h], sum.real() / n, 1e-13) << h;
    EXPECT_NEAR(c[2 * h + 1], sum.imag() / n, 1e-13) << h;
  }
}

TEST(Fourier, DoublingEqualsTheWholeTransform) {
  for (std::int64_t n : {1, 2, 16, 512}) {
    std::vector<double> y = values(2 * n);
    std::vector<double> whole(4 * n), doubled(4 * n);
    for (std::int64_t k = 0; k < 2 * n; ++k) whole[2 * k] = doubled[2 * k] = y[k];
    lodiseq::fourier_transform(whole.data(), 2 * n);
    lodiseq::fourier_transform(doubled.data(), n);
    lodiseq::fourier_double(doubled.data(), n);
    for (std::int64_t k = 0; k < 4 * n; ++k) EXPECT_SAME_DOUBLE(doubled[k], whole[k]);
  }
}

}  // namespace
