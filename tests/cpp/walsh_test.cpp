// The coefficient transforms of the stopping rules: against their sums
// written out, and a doubling equal, bit for bit, to the transform of all
// the values at once (the order of a run's stages cannot change a bit).
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "rules/walsh.h"
#include "rules/wavenumbers.h"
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

// The transforms level by level over the whole array, as written in the
// papers: the blocked ones must give their bits.
void plain_walsh(double* y, std::int64_t n) {
  for (std::int64_t half = 1; half < n; half *= 2) {
    for (std::int64_t i = 0; i < n; ++i) {
      if (i & half) continue;
      const double a = y[i], b = y[i + half];
      y[i] = (a + b) * 0.5;
      y[i + half] = (a - b) * 0.5;
    }
  }
}

void plain_fourier(double* c, std::int64_t n) {
  for (std::int64_t half = 1; half < n; half *= 2) {
    double step_c = -1.0, step_s = 0.0;
    if (half > 1) {
      step_c = 0.0;
      step_s = 1.0;
      for (std::int64_t h = 4; h <= half; h *= 2) {
        const double co = std::sqrt((1.0 + step_c) * 0.5);
        step_s = step_s / (2.0 * co);
        step_c = co;
      }
    }
    double wr = 1.0, wi = 0.0;
    for (std::int64_t k = 0; k < half; ++k) {
      for (std::int64_t block = 0; block < n; block += 2 * half) {
        double* a = c + 2 * (block + k);
        double* b = c + 2 * (block + k + half);
        const double tr = wr * b[0] + wi * b[1];
        const double ti = wr * b[1] - wi * b[0];
        const double ar = a[0], ai = a[1];
        a[0] = (ar + tr) * 0.5;
        a[1] = (ai + ti) * 0.5;
        b[0] = (ar - tr) * 0.5;
        b[1] = (ai - ti) * 0.5;
      }
      const double r = wr * step_c - wi * step_s;
      wi = wi * step_c + wr * step_s;
      wr = r;
    }
  }
}

TEST(Transforms, BlockedEqualTheLevelByLevelOnesBitForBit) {
  for (std::int64_t n : std::vector<std::int64_t>{1, 4, 2048, 4096, 8192, 1 << 15}) {
    std::vector<double> y = values(n), blocked = y, plain = y;
    lodiseq::walsh_transform(blocked.data(), n);
    plain_walsh(plain.data(), n);
    for (std::int64_t k = 0; k < n; ++k) EXPECT_SAME_DOUBLE(blocked[k], plain[k]);
    std::vector<double> cb(2 * n), cp(2 * n);
    for (std::int64_t k = 0; k < n; ++k) cb[2 * k] = cp[2 * k] = y[k];
    lodiseq::fourier_transform(cb.data(), n);
    plain_fourier(cp.data(), n);
    for (std::int64_t k = 0; k < 2 * n; ++k) EXPECT_SAME_DOUBLE(cb[k], cp[k]);
  }
}

TEST(Wavenumbers, OrderingSwapsPartnersFromTheTopLevelDown) {
  // Written out for 8 wavenumbers: level 2 compares 1..3 with 5..7 (5 and
  // 7 move up), then level 1 compares 1 with 3 (7 moves up again).
  std::vector<double> magnitude = {9, 1, 2, 3, 4, 5, 0.5, 7};
  lodiseq::order_magnitudes(magnitude.data(), 3);
  EXPECT_EQ(magnitude, (std::vector<double>{9, 7, 2, 5, 4, 1, 0.5, 3}));
  double sums[4];
  lodiseq::level_sums(magnitude.data(), 3, sums);
  EXPECT_EQ(sums[0], 9);
  EXPECT_EQ(sums[1], 7);
  EXPECT_EQ(sums[2], 7);
  EXPECT_EQ(sums[3], 8.5);
}

}  // namespace
