// The natural logarithm, correctly rounded to nearest.
//
// Only binary64 additions, subtractions, multiplications and integer bit
// operations are used, each rounded on its own (the build forbids
// contraction into fused multiply-adds and any evaluation wider than
// binary64), so the result is the same double on every IEEE-754 platform.
//
// Reduction. A positive normal x is 2^k z with z in [0.6875, 1.375) (x = 1
// + r with |r| < 2^-7 is taken apart, below). The top 8 bits of z pick an
// entry with a factor c of 11 significant bits, close to 1 / z, and -ln c
// to about 2^-159. With m1, z with its 12 low bits cleared (42 significant
// bits), m1 c - 1 and (z - m1) c are exact doubles (Sterbenz, and 53 bits
// at most), so t = z c - 1 = r_hi + r_lo exactly, with |t| < 2^-8.886 over
// every entry (the generator checks it). Then
//     ln x = k ln 2 - ln c + log1p(t),
// and |ln x| >= 2^-7.01, so none of the terms cancels the others.
// Near 1, ln(1 + r) = log1p(r) with r = x - 1 exact (Sterbenz).
//
// Fast path. ln x is formed as hi + lo: the exact sums k ln2[0] + -ln c,
// + t, - t^2 / 2 (t^2 exact by Dekker's product) are carried as a double
// and its error terms, and the rest (t^3/3 ... t^8/8 by Horner's rule, the
// low parts of ln 2 and -ln c, the error terms) is summed in double. Its
// error is at most 2^-72 |ln x| away from 1 (the largest pieces: the
// truncated series, below 2^-79.7 absolute; about twenty roundings of terms
// below 2^-28, each at most 2^-81; k times the error of ln 2, 2^-85) and at
// most 2^-66.4 |ln x| near 1 (the roundings of r^3/3 relative to r^2/3 <
// 2^-15.6). The rounding test takes twice a bound above these (2^-70 and
// 2^-65): when hi + (lo - e) and hi + (lo + e) round to the same double,
// every real within e of hi + lo rounds to it (rounding is monotonic, and
// the two sums are formed exactly enough that the interval only grows), so
// that double is ln x correctly rounded. About 1 input in 50,000 (1 in
// 1,500 near 1) falls within e of a midpoint between two doubles and goes
// to the accurate path.
//
// Accurate path. The same terms, now exactly: k ln 2 with ln 2 to 2^-137
// relative, -ln c to 2^-159, t, t^2 / 2 and t^3 / 3 (1/3 to 2^-161) as
// floating-point expansions (exact sums of doubles, Shewchuk 1997), and
// the tail t^4/4 ... t^15/15 in double-double arithmetic (relative error
// below 2^-99 on a tail below 2^-37.5). Near 1: r, r^2/2, r^3/3, r^4/4
// exactly and r^5/5 ... r^20/20 in double-double. All of it is added
// exactly into one expansion, whose error is below 2^-129 |ln x| (2^-128
// near 1). The correctly rounded double of the expansion is found by exact
// comparisons with the midpoints around it; it is ln x correctly rounded
// unless ln x lies within 2^-127 (2^-126 near 1) of a midpoint. No double
// does: the worst cases of the natural logarithm in double precision,
// found by exhaustive search (Lefevre and Muller, 2001; Lefevre, 2005), lie
// no closer to a midpoint than about 2^-118 relative. The path reports
// whether its own comparison decided, and the tests hold that it always
// does.
#include "normal/log.h"

#include <cmath>
#include <cstdint>
#include <limits>


#include "simd/cpu.h"
#include "simd/double_pair.h"
#include "normal/double_bits.h"
#include "numerics/exact_arithmetic.h"
#include "normal/expansion.h"
#include "normal/log_kernel.h"
#include "normal/log_table.h"

namespace lodiseq {

namespace {

using namespace log_table;

constexpr double NEAR_ONE = 0x1p-7;      // |x - 1| below this: the series in r = x - 1
constexpr double FAST_ERROR = 0x1p-70;   // the fast path's test, relative
constexpr double FAST_ERROR_NEAR_ONE = 0x1p-65;
constexpr double ACCURATE_MARGIN = 0x1p-127;
constexpr double ACCURATE_MARGIN_NEAR_ONE = 0x1p-126;
constexpr std::uint64_t SMALLEST_NORMAL = 0x0010000000000000ull;
constexpr std::uint64_t INFINITE = 0x7FF0000000000000ull;
constexpr double INFINITY_VALUE = std::numeric_limits<double>::infinity();

// (-1)^(k+1) / k, rounded to double.
constexpr double coefficient(int k) { return series[k - 3][0]; }

// x = 2^k z for a positive normal x, z in [0.6875, 1.375); the entry of z
// and m1, z with its 12 low bits cleared.
struct Reduced {
  int k;
  const Entry* entry;
  double z;
  double m1;
};

inline Reduced reduce(std::uint64_t ix) {
  const std::uint64_t shifted = ix - OFFSET_BITS;
  const std::uint64_t z_bits = ix - (shifted & (0xFFFull << 52));
  // The exponent of x less that of z: -1 more when z was halved into
  // [0.6875, 1), written without shifting a negative number.
  const int exponent = static_cast<int>(ix >> 52) - 1023;
  const bool halved = (ix & 0x000FFFFFFFFFFFFFull) >= (OFFSET_BITS & 0x000FFFFFFFFFFFFFull);
  Reduced out;
  out.k = exponent + (halved ? 1 : 0);
  out.entry = &entries[(shifted >> (52 - INDEX_BITS)) & (ENTRIES - 1)];
  out.z = from_bits(z_bits);
  out.m1 = from_bits(z_bits & ~0xFFFull);
  return out;
}

// hi + lo approximates k ln 2 - ln c + log1p(t) as the header says. Written
// for any two-lane type with double's operators, like exact_arithmetic.h.
template <class V>
inline void fast_reduced(V z, V m1, V c, V minus_log_hi, V minus_log_lo, V k, V& hi, V& lo) {
  using namespace exact;
  const V r_hi = m1 * c - V(1.0);
  const V r_lo = (z - m1) * c;
  V t, t_error;
  two_sum(r_hi, r_lo, t, t_error);
  V square, square_error;
  two_square(t, square, square_error);
  V s_hi, s_lo;
  two_sum(k * V(ln2[0]), minus_log_hi, s_hi, s_lo);
  V u_hi, u_lo;
  fast_two_sum(s_hi, t, u_hi, u_lo);
  V v_hi, v_lo;
  fast_two_sum(u_hi, V(-0.5) * square, v_hi, v_lo);
  V p = V(coefficient(8));
  p = p * t + V(coefficient(7));
  p = p * t + V(coefficient(6));
  p = p * t + V(coefficient(5));
  p = p * t + V(coefficient(4));
  p = p * t + V(coefficient(3));
  const V cubic = (square * t) * p;
  // log1p(t + t_error) = log1p(t) + t_error (1 - t) + O(t t_error^2 ...).
  lo = ((((u_lo + v_lo) + s_lo) + (minus_log_lo + k * V(ln2_low))) + (t_error - t * t_error)) +
       (cubic - V(0.5) * square_error);
  hi = v_hi;
}

inline void fast_near_one(double r, double& hi, double& lo) {
  using namespace exact;
  double square, square_error;
  two_square(r, square, square_error);
  double v_hi, v_lo;
  fast_two_sum(r, -0.5 * square, v_hi, v_lo);
  double p = coefficient(12);
  for (int k = 11; k >= 3; --k) p = p * r + coefficient(k);
  const double cubic = (square * r) * p;
  lo = v_lo + (cubic - 0.5 * square_error);
  hi = v_hi;
}

// The tails of the series in double-double.
using exact::DoubleDouble;
using exact::dd_plus;
using exact::dd_times;

DoubleDouble dd_coefficient(int k) { return DoubleDouble{series[k - 3][0], series[k - 3][1]}; }

// sum_{k = first}^{last} (-1)^(k+1) u^k / k in double-double, for small u.
DoubleDouble series_tail(DoubleDouble u, int first, int last) {
  DoubleDouble w = dd_coefficient(last);
  for (int k = last - 1; k >= first; --k) w = dd_plus(dd_times(w, u), dd_coefficient(k));
  for (int k = 0; k < first; ++k) w = dd_times(w, u);
  return w;
}

double accurate_near_one(double r, bool* decided) {
  const Expansion one(r);
  const Expansion square = one.times(r);
  const Expansion cube = square.times(r);
  const Expansion fourth = cube.times(r);
  Expansion sum(r);
  sum.add(square.times(-0.5));
  sum.add(cube.times(series[0], 3));
  sum.add(fourth.times(-0.25));
  const DoubleDouble tail = series_tail(DoubleDouble{r, 0.0}, 5, 20);
  sum.add(tail.hi);
  sum.add(tail.lo);
  return sum.rounded(ACCURATE_MARGIN_NEAR_ONE * std::fabs(sum.estimate()), decided);
}

double accurate_reduced(const Reduced& x, bool* decided) {
  const Entry& e = *x.entry;
  const double r_hi = x.m1 * e.c - 1.0;
  const double r_lo = (x.z - x.m1) * e.c;
  Expansion t(r_lo);
  t.add(r_hi);
  const Expansion square = t.times(t);
  const Expansion cube = square.times(t);
  const double k = x.k;
  Expansion sum(k * ln2[0]);
  sum.add(k * ln2[1]);
  double p, p_error;
  exact::two_product(k, ln2[2], p, p_error);
  sum.add(p);
  sum.add(p_error);
  for (double part : e.minus_log) sum.add(part);
  sum.add(t);
  sum.add(square.times(-0.5));
  sum.add(cube.times(series[0], 3));
  DoubleDouble u;
  exact::two_sum(r_hi, r_lo, u.hi, u.lo);
  const DoubleDouble tail = series_tail(u, 4, 15);
  sum.add(tail.hi);
  sum.add(tail.lo);
  return sum.rounded(ACCURATE_MARGIN * std::fabs(sum.estimate()), decided);
}

}  // namespace

namespace log_paths {

bool fast(double x, double* y) {
  const std::uint64_t ix = bits_of(x);
  // Positive, normal and finite: anything else wraps past this bound.
  if (ix - SMALLEST_NORMAL >= INFINITE - SMALLEST_NORMAL) return false;
  double hi, lo, error;
  if (std::fabs(x - 1.0) < NEAR_ONE) {
    fast_near_one(x - 1.0, hi, lo);
    error = FAST_ERROR_NEAR_ONE;
  } else {
    const Reduced r = reduce(ix);
    fast_reduced(r.z, r.m1, r.entry->c, r.entry->minus_log[0], r.entry->minus_log[1],
                 static_cast<double>(r.k), hi, lo);
    error = FAST_ERROR;
  }
  const double e = error * std::fabs(hi);
  const double below = hi + (lo - e);
  const double above = hi + (lo + e);
  if (below != above) return false;
  *y = below;
  return true;
}

double accurate(double x, bool* decided) {
  *decided = true;
  if (x != x) return x + x;  // NaN, quiet
  if (x < 0.0) return std::numeric_limits<double>::quiet_NaN();
  if (x == 0.0) return -std::numeric_limits<double>::infinity();
  if (x == std::numeric_limits<double>::infinity()) return x;
  if (x == 1.0) return 0.0;
  if (std::fabs(x - 1.0) < NEAR_ONE) return accurate_near_one(x - 1.0, decided);
  // A subnormal x is 2^-54 times a normal double, exactly.
  const bool subnormal = x < 0x1p-1022;
  Reduced r = reduce(bits_of(subnormal ? x * 0x1p54 : x));
  if (subnormal) r.k -= 54;
  return accurate_reduced(r, decided);
}

double accurate(double x) {
  bool decided;
  return accurate(x, &decided);
}

}  // namespace log_paths

double natural_log(double x) {
  double y;
  if (log_paths::fast(x, &y)) return y;
  return log_paths::accurate(x);
}

#if defined(LODISEQ_DOUBLE_PAIR)
namespace {

// reduce() on two values at once: the reduced arguments, their entries'
// constants side by side, k as doubles, and whether both lanes are
// positive, normal, finite and away from 1 (k != 0).
struct ReducedPair {
  DoublePair z, m1, c, minus_log_hi, minus_log_lo, k;
  bool ordinary;
};

inline void gather(int ia, int ib, ReducedPair& out);

#if defined(__aarch64__) && defined(__ARM_NEON)
inline ReducedPair reduce_pair(DoublePair x) {
  const uint64x2_t ix = vreinterpretq_u64_f64(x.v);
  const uint64x2_t shifted = vsubq_u64(ix, vdupq_n_u64(OFFSET_BITS));
  const uint64x2_t z_bits = vsubq_u64(ix, vandq_u64(shifted, vdupq_n_u64(0xFFFull << 52)));
  ReducedPair out;
  out.z = DoublePair(vreinterpretq_f64_u64(z_bits));
  out.m1 = DoublePair(vreinterpretq_f64_u64(vandq_u64(z_bits, vdupq_n_u64(~0xFFFull))));
  out.k = DoublePair(vcvtq_f64_s64(vshrq_n_s64(vreinterpretq_s64_u64(shifted), 52)));
  const uint64x2_t index = vandq_u64(vshrq_n_u64(shifted, 52 - INDEX_BITS), vdupq_n_u64(ENTRIES - 1));
  gather(static_cast<int>(vgetq_lane_u64(index, 0)), static_cast<int>(vgetq_lane_u64(index, 1)), out);
  const uint64x2_t fine = vandq_u64(vandq_u64(vcgeq_f64(x.v, vdupq_n_f64(0x1p-1022)),
                                              vcltq_f64(x.v, vdupq_n_f64(INFINITY_VALUE))),
                                    vreinterpretq_u64_u32(vmvnq_u32(vreinterpretq_u32_u64(
                                        vceqq_f64(out.k.v, vdupq_n_f64(0.0))))));
  out.ordinary = (vgetq_lane_u64(fine, 0) & vgetq_lane_u64(fine, 1)) != 0;
  return out;
}
#else
inline ReducedPair reduce_pair(DoublePair x) {
  const __m128i ix = _mm_castpd_si128(x.v);
  const __m128i shifted = _mm_sub_epi64(ix, _mm_set1_epi64x(static_cast<long long>(OFFSET_BITS)));
  const __m128i z_bits =
      _mm_sub_epi64(ix, _mm_and_si128(shifted, _mm_set1_epi64x(static_cast<long long>(0xFFFull << 52))));
  ReducedPair out;
  out.z = DoublePair(_mm_castsi128_pd(z_bits));
  out.m1 = DoublePair(_mm_castsi128_pd(_mm_and_si128(z_bits, _mm_set1_epi64x(~0xFFFll))));
  // k is the top 12 bits of `shifted` as a signed number: as a double, the
  // unsigned 12 bits put into the significand of 2^52, less 4096 where the
  // sign bit was set.
  const __m128i top = _mm_srli_epi64(shifted, 52);
  const __m128d magic = _mm_set1_pd(0x1p52);
  const __m128d unsigned_k = _mm_sub_pd(_mm_or_pd(_mm_castsi128_pd(top), magic), magic);
  const __m128d negative = _mm_cmpge_pd(unsigned_k, _mm_set1_pd(2048.0));
  out.k = DoublePair(_mm_sub_pd(unsigned_k, _mm_and_pd(negative, _mm_set1_pd(4096.0))));
  const __m128i index = _mm_srli_epi64(shifted, 52 - INDEX_BITS);
  gather(_mm_cvtsi128_si32(index) & (ENTRIES - 1),
         _mm_cvtsi128_si32(_mm_unpackhi_epi64(index, index)) & (ENTRIES - 1), out);
  const __m128d fine = _mm_and_pd(_mm_and_pd(_mm_cmpge_pd(x.v, _mm_set1_pd(0x1p-1022)),
                                             _mm_cmplt_pd(x.v, _mm_set1_pd(INFINITY_VALUE))),
                                  _mm_cmpneq_pd(out.k.v, _mm_setzero_pd()));
  out.ordinary = _mm_movemask_pd(fine) == 3;
  return out;
}
#endif

inline void gather(int ia, int ib, ReducedPair& out) {
  const Entry& a = entries[ia];
  const Entry& b = entries[ib];
  out.c = DoublePair::of(a.c, b.c);
  out.minus_log_hi = DoublePair::of(a.minus_log[0], b.minus_log[0]);
  out.minus_log_lo = DoublePair::of(a.minus_log[1], b.minus_log[1]);
}

}  // namespace
#endif

#if defined(LODISEQ_DOUBLE_PAIR)
namespace {

// Two values of a batch: true when both are decided and stored.
inline bool batch_pair(const log_kernel::AwayConstants<DoublePair>& constants, double* values) {
  const DoublePair x = DoublePair::load(values);
  const ReducedPair r = reduce_pair(x);
  if (!r.ordinary) return false;
  DoublePair hi, lo;
  log_kernel::fast_away_from_one(constants, r.z, r.m1, r.c, r.minus_log_hi, r.minus_log_lo, r.k,
                                 hi, lo);
  const DoublePair e(log_kernel::BATCH_ERROR);
  const DoublePair below = hi + (lo - e);
  const DoublePair above = hi + (lo + e);
  if (equal_lanes(below, above) != 3) return false;
  below.store(values);
  return true;
}

}  // namespace
#endif

namespace log_paths {

bool has_batch_quads() { return cpu_has_avx2(); }

void batch_pairs(double* values, int m) {
  int i = 0;
#if defined(LODISEQ_DOUBLE_PAIR)
  // Two values at a time, positive, normal, finite and with k != 0 (as the
  // normal transform's tails are, all at most 0.5); a pair with any other
  // value, or not decided by the test, goes through natural_log one value
  // at a time.
  const log_kernel::AwayConstants<DoublePair> constants;
  for (; i + 1 < m; i += 2) {
    if (!batch_pair(constants, values + i)) {
      values[i] = natural_log(values[i]);
      values[i + 1] = natural_log(values[i + 1]);
    }
  }
#endif
  for (; i < m; ++i) values[i] = natural_log(values[i]);
}

}  // namespace log_paths

void natural_logs_in_place(double* values, int m) {
  const int done = log_paths::has_batch_quads() ? log_paths::batch_quads(values, m) : 0;
  log_paths::batch_pairs(values + done, m - done);
}

}  // namespace lodiseq
