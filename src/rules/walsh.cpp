#include "rules/walsh.h"

#include <algorithm>
#include <cmath>

namespace lodiseq {

namespace {

// Levels whose butterflies stay within blocks of this many values (32 KB
// of doubles, 64 KB of complex pairs) run block by block, in cache; the
// butterflies of a level are independent of one another, so the order
// they run in cannot change a bit.
constexpr std::int64_t BLOCK = 4096;

inline void butterfly(double& u, double& v) {
  const double a = u, b = v;
  // Halved at every level: the normalisation, exact in binary.
  u = (a + b) * 0.5;
  v = (a - b) * 0.5;
}

void walsh_level(double* y, std::int64_t n, std::int64_t half) {
  for (std::int64_t block = 0; block < n; block += 2 * half) {
    double* a = y + block;
    double* b = a + half;
    for (std::int64_t i = 0; i < half; ++i) butterfly(a[i], b[i]);
  }
}

// Three levels at once, of spans half, 2 half and 4 half: the same
// butterflies in the same order for each value, one pass over the values
// instead of three.
void walsh_levels3(double* y, std::int64_t n, std::int64_t half) {
  for (std::int64_t block = 0; block < n; block += 8 * half) {
    double* p0 = y + block;
    double *p1 = p0 + half, *p2 = p1 + half, *p3 = p2 + half, *p4 = p3 + half;
    double *p5 = p4 + half, *p6 = p5 + half, *p7 = p6 + half;
    for (std::int64_t i = 0; i < half; ++i) {
      double x0 = p0[i], x1 = p1[i], x2 = p2[i], x3 = p3[i];
      double x4 = p4[i], x5 = p5[i], x6 = p6[i], x7 = p7[i];
      butterfly(x0, x1);
      butterfly(x2, x3);
      butterfly(x4, x5);
      butterfly(x6, x7);
      butterfly(x0, x2);
      butterfly(x1, x3);
      butterfly(x4, x6);
      butterfly(x5, x7);
      butterfly(x0, x4);
      butterfly(x1, x5);
      butterfly(x2, x6);
      butterfly(x3, x7);
      p0[i] = x0;
      p1[i] = x1;
      p2[i] = x2;
      p3[i] = x3;
      p4[i] = x4;
      p5[i] = x5;
      p6[i] = x6;
      p7[i] = x7;
    }
  }
}

// The levels of spans from `half` up to below `end`, three at a time.
void walsh_levels(double* y, std::int64_t n, std::int64_t half, std::int64_t end) {
  for (; half * 8 <= end; half *= 8) walsh_levels3(y, n, half);
  for (; half < end; half *= 2) walsh_level(y, n, half);
}

}  // namespace

void walsh_transform(double* y, std::int64_t n) {
  const std::int64_t block = std::min(n, BLOCK);
  for (std::int64_t start = 0; start < n; start += block) walsh_levels(y + start, block, 1, block);
  walsh_levels(y, n, block, n);
}

void walsh_double(double* c, std::int64_t n) {
  walsh_transform(c + n, n);
  walsh_level(c, 2 * n, n);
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

// The roots exp(-pi i k / half), k = 0, 1, ..., each from the one before
// by one product with exp(-pi i / half): the roots of a level have these
// bits wherever they are used, however many are taken at a time.
struct Roots {
  double step_c = -1.0, step_s = 0.0;  // exp(-pi i): half = 1 needs no step
  double wr = 1.0, wi = 0.0;

  explicit Roots(std::int64_t half) {
    if (half > 1) half_angles(level_of(half), step_c, step_s);
  }

  // The next `count` roots into w, as pairs.
  void next(double* w, std::int64_t count) {
    for (std::int64_t k = 0; k < count; ++k) {
      w[2 * k] = wr;
      w[2 * k + 1] = wi;
      const double r = wr * step_c - wi * step_s;
      wi = wi * step_c + wr * step_s;
      wr = r;
    }
  }
};

// The butterflies of span `half` over `count` complex pairs from c, for
// the wavenumbers k from `first` to `first + many`: b times its root w[k -
// first], then the two halved.
void fourier_level(double* c, std::int64_t half, std::int64_t count, const double* w,
                   std::int64_t first, std::int64_t many) {
  for (std::int64_t block = 0; block < count; block += 2 * half) {
    double* a = c + 2 * (block + first);
    double* b = a + 2 * half;
    for (std::int64_t k = 0; k < many; ++k) {
      const double wr = w[2 * k], wi = w[2 * k + 1];
      const double tr = wr * b[2 * k] + wi * b[2 * k + 1];
      const double ti = wr * b[2 * k + 1] - wi * b[2 * k];
      const double ar = a[2 * k], ai = a[2 * k + 1];
      a[2 * k] = (ar + tr) * 0.5;
      a[2 * k + 1] = (ai + ti) * 0.5;
      b[2 * k] = (ar - tr) * 0.5;
      b[2 * k + 1] = (ai - ti) * 0.5;
    }
  }
}

// Spans beyond the block: their roots a run at a time, each run's
// butterflies in every block before the next run's roots.
constexpr std::int64_t RUN = 512;

void fourier_span(double* c, std::int64_t half, std::int64_t count) {
  Roots roots(half);
  double w[2 * RUN];
  for (std::int64_t first = 0; first < half; first += RUN) {
    const std::int64_t many = std::min(RUN, half - first);
    roots.next(w, many);
    fourier_level(c, half, count, w, first, many);
  }
}

}  // namespace

void fourier_transform(double* c, std::int64_t n) {
  // Values in bit-reversed order: decimation in time, butterflies of
  // growing span, each level halved; the spans within a block of BLOCK / 2
  // pairs block by block, with their roots from one table.
  constexpr std::int64_t PAIRS = BLOCK / 2;
  const std::int64_t block = std::min(n, PAIRS);
  double w[2 * PAIRS];  // span h's roots at 2h
  for (std::int64_t half = 1; half < block; half *= 2) Roots(half).next(w + 2 * half, half);
  for (std::int64_t start = 0; start < n; start += block) {
    for (std::int64_t half = 1; half < block; half *= 2) {
      fourier_level(c + 2 * start, half, block, w + 2 * half, 0, half);
    }
  }
  for (std::int64_t half = block; half < n; half *= 2) fourier_span(c, half, n);
}

void fourier_double(double* c, std::int64_t n) {
  fourier_transform(c + 2 * n, n);
  fourier_span(c, n, 2 * n);
}

}  // namespace lodiseq
