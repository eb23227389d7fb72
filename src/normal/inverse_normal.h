// Inverse of the standard normal distribution function: the rational
// approximation of Odeh and Evans (1974) in the tail variable
// t = sqrt(-2 ln x), shared by both drivers and exported on its own. ln is
// the library's own, correctly rounded, so the results are the same bits
// on every platform. It is
// defined here, inline, so that the drivers' loops over many coordinates
// can overlap one evaluation with the next.
#ifndef LODISEQ_NORMAL_INVERSE_NORMAL_H
#define LODISEQ_NORMAL_INVERSE_NORMAL_H

#include <cmath>

#include "normal/log.h"

namespace lodiseq {

constexpr double PROB_MIN = 1e-6;
constexpr double PROB_MAX = 0.999999;
// What the rational function yields at PROB_MIN; returned without evaluating.
constexpr double NORMAL_MIN = -4.75342433039567;

namespace odeh_evans {

// The coefficients rounded to single precision, held as the exact doubles of
// those floats: the last bits of every result depend on them.
constexpr double p0 = -0.3222324252128601;
constexpr double p1 = -1.0;
constexpr double p2 = -0.3422420918941498;
constexpr double p3 = -0.020423121750354767;
constexpr double p4 = -4.536422056844458e-05;
constexpr double q0 = 0.09934846311807632;
constexpr double q1 = 0.5885815620422363;
constexpr double q2 = 0.5311034917831421;
constexpr double q3 = 0.10353775322437286;
constexpr double q4 = 0.0038560701068490744;

// The rational function of t = sqrt(-2 ln tail) plus t, operation for
// operation, for double and for the lane types with its operators, so that
// the one-value and the batched transform round alike.
template <class V>
inline V tail_quantile(V log_tail) {
  using std::sqrt;
  const V t = sqrt(-(log_tail + log_tail));
  const V numerator = (((V(p4) * t + V(p3)) * t + V(p2)) * t + V(p1)) * t + V(p0);
  const V denominator = (((V(q4) * t + V(q3)) * t + V(q2)) * t + V(q1)) * t + V(q0);
  return numerator / denominator + t;
}

}  // namespace odeh_evans

// Whether inverse_normal replaces x by a bound.
inline bool clamped_by_inverse_normal(double x) { return x >= PROB_MAX || x <= PROB_MIN; }

// Maps *prob to the normal quantile. A value at or beyond a bound is
// replaced by that bound in *prob itself, so a caller that passes its running
// state keeps the clamped value; a NaN passes through unchanged (it fails
// every comparison below and its logarithm is NaN).
inline double inverse_normal(double* prob) {
  double x = *prob;
  if (x >= PROB_MAX) {
    // The upper bound is evaluated, at 1 - 0.999999 = 1.0000000000287557e-6,
    // so it is not the mirror image of NORMAL_MIN.
    *prob = PROB_MAX;
    x = PROB_MAX;
  } else if (x <= PROB_MIN) {
    *prob = PROB_MIN;
    return NORMAL_MIN;
  } else if (x == 0.5) {
    return 0.0;
  }
  // The tail nearer x: 1 - x in the upper half, x itself otherwise. A select
  // rather than a branch, as either half is as likely as the other.
  const double tail = x > 0.5 ? 1.0 - x : x;
  const double r = odeh_evans::tail_quantile(natural_log(tail));
  return 0.5 > x ? -r : r;
}

// The quantiles of m values, in place: the same doubles as inverse_normal
// for each, computed a batch at a time in stages (the tails, their
// logarithms, then the arithmetic, which vectorises), so that one value's
// evaluation overlaps the next. The bound a clamp would write back is the
// caller's to keep: clamped_by_inverse_normal tells where it applies.
void inverse_normal_in_place(double* values, int m);

}  // namespace lodiseq

#endif
