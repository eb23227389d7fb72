// The batched fast path of the natural logarithm (log.cpp), as templates
// over the lane type, so that the two-lane and four-lane batches round
// every operation exactly as each other. Private to the logarithm's files,
// with internal linkage, so that the four-lane file, compiled for a wider
// instruction set, shares no code with the others.
#ifndef LODISEQ_NORMAL_LOG_KERNEL_H
#define LODISEQ_NORMAL_LOG_KERNEL_H

#include "numerics/exact_arithmetic.h"
#include "normal/log_table.h"

namespace lodiseq {
namespace log_kernel {
// Internal linkage in every file that includes this (see
// numerics/exact_arithmetic.h).
namespace {

// (-1)^(k+1) / k, rounded to double.
template <int k>
constexpr double coefficient = log_table::series[k - 3][0];

// The batch's rounding test: the error bound of fast_away_from_one, twice
// over, absolute.
constexpr double BATCH_ERROR = 0x1p-68;

// The batched fast path, for x = 2^k z with k != 0, where |ln x| >= 0.34:
// fewer exact steps, as every error now counts against a larger result.
// hi + lo approximates ln x within 2^-69.2 (absolute). The constants come
// in one place, made once per batch, so that they stay in registers.
template <class V>
struct AwayConstants {
  V one{1.0}, half{0.5}, ln2_high{log_table::ln2[0]}, ln2_small{log_table::ln2_low};
  V c3{coefficient<3>}, c4{coefficient<4>}, c5{coefficient<5>}, c6{coefficient<6>},
      c7{coefficient<7>}, c8{coefficient<8>};
};

template <class V>
inline void fast_away_from_one(const AwayConstants<V>& K, V z, V m1, V c, V minus_log_hi,
                               V minus_log_lo, V k, V& hi, V& lo) {
  using namespace exact;
  const V r_hi = m1 * c - K.one;
  const V r_lo = (z - m1) * c;
  V s_hi, s_lo;
  fast_two_sum(k * K.ln2_high, minus_log_hi, s_hi, s_lo);
  V u_hi, u_lo;
  fast_two_sum(s_hi, r_hi, u_hi, u_lo);
  const V t = r_hi + r_lo;
  // -1/2 + t/3 - ... + t^6/8 by Estrin's scheme: short chains, so that one
  // evaluation overlaps the next.
  const V t2 = t * t;
  const V t4 = t2 * t2;
  const V p = ((t * K.c3 - K.half) + t2 * (t * K.c5 + K.c4)) + t4 * ((t * K.c7 + K.c6) + t2 * K.c8);
  const V q = t2 * p;
  lo = (((u_lo + s_lo) + (minus_log_lo + k * K.ln2_small)) + r_lo) + q;
  hi = u_hi;
}

}  // namespace
}  // namespace log_kernel
}  // namespace lodiseq

#endif
