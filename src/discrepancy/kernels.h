// The pair sums of the discrepancies as templates over a four-lane type Q
// (simd/quad.h, or the AVX2 register), so that every build forms the same
// products and sums in the same order. The j > i of each point i are taken
// in chunks of CHUNK (so that a chunk's values stay in the caches while
// every i meets them); within a chunk, from j = max(i + 1, chunk start),
// the products over the coordinates go to eight running sums by the
// position of j modulo 8 (the last values, past the last whole eight, to
// the first four and then one by one), which are added lane by lane, the
// second four to the first, and then as (s0 + s1) + (s2 + s3). Two groups
// of four in flight let one product's chain overlap the other's. Every sum
// is compensated (Knuth's two-sum, lane by lane): a discrepancy is a small
// difference of large sums, and plain sums would lose up to 1e-11 of it.
// Private to the discrepancy files, with internal linkage, so that the
// AVX2 file shares no code with the others.
#ifndef LODISEQ_DISCREPANCY_KERNELS_H
#define LODISEQ_DISCREPANCY_KERNELS_H

#include <cstddef>

#include "numerics/exact_arithmetic.h"

namespace lodiseq {

// A pair sum of one row and its rounding errors: what a row function of
// another file returns (a plain type, the same in every file).
struct PairSum {
  double sum, error;
};

namespace discrepancy_kernels {
// Internal linkage in every file that includes this (see
// numerics/exact_arithmetic.h).
namespace {

// s + e, a sum and its rounding errors, for any lane type.
template <class T>
struct Compensated {
  T sum, error;
  explicit Compensated(double zero = 0.0) : sum(zero), error(zero) {}
  void add(T value) {
    T e;
    exact::two_sum(sum, value, sum, e);
    error = error + e;
  }
};

inline double abs(double x) { return x < 0 ? -x : x; }
inline double max(double a, double b) { return a > b ? a : b; }

// The factor of one coordinate for a pair, from x and the point's
// precomputed value p (see each kernel): the same operations for scalars
// and lanes. `own` is the factor's part that depends on point i alone.
struct Centred {  // p = |x - 1/2| / 2; own = 1 + p_i
  template <class T>
  static T pair(T xi, T own, T xj, T pj) {
    return (own + pj) - T(0.5) * abs(xi - xj);
  }
};
struct WrapAround {
  template <class T>
  static T pair(T xi, T, T xj, T) {
    const T t = abs(xi - xj);
    return T(1.5) - t * (T(1.0) - t);
  }
};
struct Mixture {  // p = |x - 1/2| / 4; own = 15/8 - p_i
  template <class T>
  static T pair(T xi, T own, T xj, T pj) {
    const T t = xi - xj;
    return ((own - pj) - T(0.75) * abs(t)) + T(0.5) * (t * t);
  }
};
struct L2Star {
  template <class T>
  static T pair(T xi, T, T xj, T) {
    return T(1.0) - max(xi, xj);
  }
};

constexpr std::ptrdiff_t CHUNK = 1024;

// sum_{j = first}^{last - 1} prod_k pair(x_ik, x_jk), in the order the
// header gives. x, p and own are column-major with columns `n` apart; own
// is each point's own part of the pair factor.
template <class Q, class K>
PairSum row_sum(const double* x, const double* p, const double* own, std::ptrdiff_t n,
                            int d, std::ptrdiff_t i, std::ptrdiff_t first, std::ptrdiff_t last) {
  std::ptrdiff_t j = first;
  Compensated<Q> low, high;
  for (; j + 7 < last; j += 8) {
    Q a(1.0), b(1.0);
    for (int k = 0; k < d; ++k) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(k) * n;
      const Q xi(x[i + column]), own_k(own[i + column]);
      a = a * K::pair(xi, own_k, Q::load(x + column + j), Q::load(p + column + j));
      b = b * K::pair(xi, own_k, Q::load(x + column + j + 4), Q::load(p + column + j + 4));
    }
    low.add(a);
    high.add(b);
  }
  if (j + 3 < last) {
    Q a(1.0);
    for (int k = 0; k < d; ++k) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(k) * n;
      a = a * K::pair(Q(x[i + column]), Q(own[i + column]), Q::load(x + column + j),
                      Q::load(p + column + j));
    }
    low.add(a);
    j += 4;
  }
  low.add(high.sum);
  low.error = low.error + high.error;
  double sums[4], errors[4];
  low.sum.store(sums);
  low.error.store(errors);
  for (int r = 0; j < last; ++j, ++r) {
    double product = 1.0;
    for (int k = 0; k < d; ++k) {
      const std::ptrdiff_t column = static_cast<std::ptrdiff_t>(k) * n;
      product = product * K::pair(x[i + column], own[i + column], x[column + j], p[column + j]);
    }
    double e;
    exact::two_sum(sums[r], product, sums[r], e);
    errors[r] = errors[r] + e;
  }
  Compensated<double> total;
  for (int r = 0; r < 4; ++r) {
    total.add(sums[r]);
    total.error = total.error + errors[r];
  }
  return PairSum{total.sum, total.error};
}

}  // namespace
}  // namespace discrepancy_kernels
}  // namespace lodiseq

#endif
