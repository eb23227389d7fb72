#include "rules/walsh.h"

#include <cmath>

namespace lodiseq {

void walsh_transform(double* y, std::int64_t n) {
  for (std::int64_t half = 1; half < n; half *= 2) {
    for (std::int64_t block = 0; block < n; block += 2 * half) {
      for (std::int64_t i = block; i < block + half; ++i) {
        const double a = y[i], b = y[i + half];
        // Halved at every level: the normalisation, exact in binary.
        y[i] = (a + b) * 0.5;
        y[i + half] = (a - b) * 0.5;
      }
    }
  }
}

void walsh_double(double* c, std::int64_t n) {
  walsh_transform(c + n, n);
  for (std::int64_t k = 0; k < n; ++k) {
    const double a = c[k], b = c[k + n];
    c[k] = (a + b) * 0.5;
    c[k + n] = (a - b) * 0.5;
  }
}

namespace {

// cos and sin of pi / 2^level (level >= 1) by halving the angle from
// pi / 2: square roots, sums and quotients, each correctly rounded.
void half_angles(int level, double& cosine, double& sine) {
  cosine = 0.0;
  sine = 1.0;
  for (int l = 1; l < level; ++l) {
    const double c = std::sqrt((1.0 + cosine) * 0.5);
    sine = sine / (2.0 * c);
    cosine = c;
  }
}

int level_of(std::int64_t n) {
  int m = 0;
  while ((std::int64_t{1} << m) < n) ++m;
  return m;
}

// The butterflies of span `half` over c[from .. from + 2 half) (complex
// pairs), b times exp(-pi i k / half), the roots from the previous by one
// product each, in a fixed order.
void butterflies(double* c, std::int64_t half, std::int64_t count) {
  double step_c = -1.0, step_s = 0.0;  // exp(-pi i): half = 1 needs no step
  if (half > 1) half_angles(level_of(half), step_c, step_s);
  double wr = 1.0, wi = 0.0;
  for (std::int64_t k = 0; k < half; ++k) {
    for (std::int64_t block = 0; block < count; block += 2 * half) {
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

}  // namespace

void fourier_transform(double* c, std::int64_t n) {
  // Values in bit-reversed order: decimation in time, butterflies of
  // growing span, each level halved.
  for (std::int64_t half = 1; half < n; half *= 2) butterflies(c, half, n);
}

void fourier_double(double* c, std::int64_t n) {
  fourier_transform(c + 2 * n, n);
  butterflies(c, n, 2 * n);
}

}  // namespace lodiseq
