// Inverse of the standard normal distribution function: the rational
// approximation of Odeh and Evans (1974) in the tail variable
// t = sqrt(-2 ln x), shared by both drivers and exported on its own.
#ifndef LODISEQ_NORMAL_INVERSE_NORMAL_H
#define LODISEQ_NORMAL_INVERSE_NORMAL_H

namespace lodiseq {

constexpr double PROB_MIN = 1e-6;
constexpr double PROB_MAX = 0.999999;
// What the rational function yields at PROB_MIN; returned without evaluating.
constexpr double NORMAL_MIN = -4.75342433039567;

// Maps *prob to the normal quantile. A value at or beyond a bound is
// replaced by that bound in *prob itself, so a caller that passes its running
// state keeps the clamped value; a NaN passes through unchanged.
double inverse_normal(double* prob);

}  // namespace lodiseq

#endif
