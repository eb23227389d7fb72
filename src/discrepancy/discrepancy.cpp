#include "discrepancy/discrepancy.h"

#include <cmath>

#include "discrepancy/kernels.h"
#include "numerics/exact_arithmetic.h"
#include "simd/cpu.h"
#include "simd/quad.h"

namespace lodiseq {

// One row of a pair sum, as kernels.h's row_sum computes it.
using RowSum = PairSum(const double*, const double*, const double*, std::ptrdiff_t, int,
                       std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t);

// The rows four lanes in one AVX2 register (discrepancy_avx2.cpp): the same
// values as row_sum<Quad, K>.
RowSum centred_row_avx2, wrap_around_row_avx2, mixture_row_avx2, l2_star_row_avx2;

namespace {

using namespace discrepancy_kernels;
using Row = RowSum*;

// The constants below as double-doubles, so that the large terms a
// discrepancy is the small difference of are themselves exact to about
// 2^-100.
using exact::DoubleDouble;

// (a / b)^d for small integers a, b: a^d and b^d exact as far as 2^106 go,
// then one double-double quotient.
DoubleDouble rational_power(double a, double b, int d) {
  DoubleDouble numerator{1.0, 0.0}, denominator{1.0, 0.0};
  for (int k = 0; k < d; ++k) {
    numerator = exact::dd_times(numerator, DoubleDouble{a, 0.0});
    denominator = exact::dd_times(denominator, DoubleDouble{b, 0.0});
  }
  const double q = numerator.hi / denominator.hi;
  double p, e;
  exact::two_product(q, denominator.hi, p, e);
  const double r = ((numerator.hi - p) - e + numerator.lo - q * denominator.lo) / denominator.hi;
  DoubleDouble out;
  exact::fast_two_sum(q, r, out.hi, out.lo);
  return out;
}

// Each kernel's precomputed value per coordinate value, the part of a pair
// factor that depends on point i alone, the factor of the one-point sum,
// and what that factor lacks of its exact value (its constant's rounding).
struct Terms {
  double (*point)(double x);
  double (*own)(double p);
  double (*single)(double x, double p);
  double single_low = 0.0;
};

// sum_i sum_j prod_k pair(x_ik, x_jk), as the diagonal plus twice the pairs
// i < j, point by point, each point's pairs chunk by chunk (kernels.h), as
// a compensated sum; and the compensated sum of the one-point terms.
// The columns are copied `stride` apart, not n: with n a power of two, the
// columns of every array would fall into the same cache sets and evict
// each other.
template <class K>
Compensated<double> pair_sum(const double* points, std::ptrdiff_t n, int d, const Terms& terms,
                             Row wide_row, double* scratch, void (*checkpoint)(),
                             Compensated<double>& singles) {
  const std::ptrdiff_t stride = discrepancy_stride(n);
  const std::ptrdiff_t values = stride * d;
  double* x = scratch;
  double* p = scratch + values;
  double* own = scratch + 2 * values;
  double* rows = scratch + 3 * values;  // n sums, then n errors
  for (int k = 0; k < d; ++k) {
    for (std::ptrdiff_t i = 0; i < n; ++i) {
      const std::ptrdiff_t at = i + k * stride;
      x[at] = points[i + k * n];
      p[at] = terms.point(x[at]);
      own[at] = terms.own(p[at]);
    }
  }
  for (std::ptrdiff_t i = 0; i < 2 * n; ++i) rows[i] = 0.0;
  const bool wide = cpu_has_avx2();
  for (std::ptrdiff_t start = 0; start < n; start += CHUNK) {
    const std::ptrdiff_t end = start + CHUNK < n ? start + CHUNK : n;
    for (std::ptrdiff_t i = 0; i + 1 < end; ++i) {
      const std::ptrdiff_t first = i + 1 > start ? i + 1 : start;
      const PairSum part = wide ? wide_row(x, p, own, stride, d, i, first, end)
                                            : row_sum<Quad, K>(x, p, own, stride, d, i, first, end);
      double e;
      exact::two_sum(rows[i], part.sum, rows[i], e);
      rows[n + i] = rows[n + i] + (e + part.error);
    }
    if (checkpoint != nullptr) checkpoint();
  }
  Compensated<double> total;
  singles = Compensated<double>();
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    double diagonal = 1.0;
    double single = 1.0;
    double relative_low = 0.0;
    for (int k = 0; k < d; ++k) {
      const std::ptrdiff_t at = i + static_cast<std::ptrdiff_t>(k) * stride;
      diagonal = diagonal * K::pair(x[at], own[at], x[at], p[at]);
      const double factor = terms.single(x[at], p[at]);
      single = single * factor;
      if (terms.single_low != 0.0) relative_low = relative_low + terms.single_low / factor;
    }
    total.add(diagonal);
    total.add(2.0 * rows[i]);  // doubling is exact
    total.error = total.error + 2.0 * rows[n + i];
    singles.add(single);
    singles.error = singles.error + single * relative_low;
  }
  return total;
}

double nothing(double) { return 0.0; }

// 5/3 = FIVE_THIRDS + FIVE_THIRDS_LOW: the mixture's one-point factors are
// f = FIVE_THIRDS - p - 4 p^2, each FIVE_THIRDS_LOW short of its exact
// value; their product is corrected by its first-order term,
// product * sum_k FIVE_THIRDS_LOW / f_k.
constexpr double FIVE_THIRDS = 5.0 / 3.0;
constexpr double FIVE_THIRDS_LOW = -0x1.5555555555555p-54;

// constant + a singles + b pairs, with the sums' errors carried: the
// compensated sums rounded once at the end.
double combine(DoubleDouble constant, double a, const Compensated<double>& singles, double b,
               const Compensated<double>& pairs) {
  Compensated<double> total;
  total.add(constant.hi);
  total.error = total.error + constant.lo;
  double p, e;
  exact::two_product(a, singles.sum, p, e);
  total.add(p);
  total.error = total.error + (e + a * singles.error);
  exact::two_product(b, pairs.sum, p, e);
  total.add(p);
  total.error = total.error + (e + b * pairs.error);
  return total.sum + total.error;
}

}  // namespace

double discrepancy(const double* x, std::ptrdiff_t n, int d, Discrepancy method, double* scratch,
                   void (*checkpoint)()) {
  const double nn = static_cast<double>(n);
  const double a = -2.0 / nn;
  const double b = 1.0 / (nn * nn);
  Compensated<double> singles;
  switch (method) {
    case Discrepancy::CENTRED: {
      const Terms terms{[](double x) { return 0.5 * std::fabs(x - 0.5); },
                        [](double p) { return 1.0 + p; },
                        [](double, double p) { return (1.0 + p) - 2.0 * (p * p); }};
      const auto pairs = pair_sum<Centred>(x, n, d, terms, centred_row_avx2, scratch, checkpoint, singles);
      return combine(rational_power(13, 12, d), a, singles, b, pairs);
    }
    case Discrepancy::WRAP_AROUND: {
      const Terms terms{nothing, nothing, [](double, double) { return 1.0; }};
      const auto pairs =
          pair_sum<WrapAround>(x, n, d, terms, wrap_around_row_avx2, scratch, checkpoint, singles);
      const DoubleDouble c = rational_power(4, 3, d);
      return combine(DoubleDouble{-c.hi, -c.lo}, 0.0, singles, b, pairs);
    }
    case Discrepancy::MIXTURE: {
      const Terms terms{[](double x) { return 0.25 * std::fabs(x - 0.5); },
                        [](double p) { return 1.875 - p; },
                        [](double, double p) { return (FIVE_THIRDS - p) - 4.0 * (p * p); },
                        FIVE_THIRDS_LOW};
      const auto pairs = pair_sum<Mixture>(x, n, d, terms, mixture_row_avx2, scratch, checkpoint, singles);
      return combine(rational_power(19, 12, d), a, singles, b, pairs);
    }
    case Discrepancy::L2_STAR: {
      const Terms terms{nothing, nothing, [](double x, double) { return 0.5 * (1.0 - x * x); }};
      const auto pairs = pair_sum<L2Star>(x, n, d, terms, l2_star_row_avx2, scratch, checkpoint, singles);
      return std::sqrt(combine(rational_power(1, 3, d), a, singles, b, pairs));
    }
  }
  return 0.0;
}

}  // namespace lodiseq
