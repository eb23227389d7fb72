#include "normal/inverse_normal.h"

#include <cmath>

namespace lodiseq {

namespace {

// The Odeh-Evans coefficients rounded to single precision, held as the exact
// doubles of those floats: the last bits of every result depend on them.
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

}  // namespace

double inverse_normal(double* prob) {
  double x = *prob;
  double log_tail;
  if (x >= PROB_MAX) {
    // The upper bound is evaluated, at 1 - 0.999999 = 1.0000000000287557e-6,
    // so it is not the mirror image of NORMAL_MIN.
    *prob = PROB_MAX;
    x = PROB_MAX;
    log_tail = std::log(1.0 - x);
  } else if (x <= PROB_MIN) {
    *prob = PROB_MIN;
    return NORMAL_MIN;
  } else if (x == 0.5) {
    return 0.0;
  } else if (x > 0.5) {
    log_tail = std::log(1.0 - x);
  } else {
    log_tail = std::log(x);  // lower tail, and NaN, which fails every test above
  }
  const double t = std::sqrt(-(log_tail + log_tail));
  const double numerator = (((p4 * t + p3) * t + p2) * t + p1) * t + p0;
  const double denominator = (((q4 * t + q3) * t + q2) * t + q1) * t + q0;
  const double r = numerator / denominator + t;
  return 0.5 > x ? -r : r;
}

}  // namespace lodiseq
