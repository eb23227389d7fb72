// The inverse of the standard normal distribution function to full double
// precision: Wichura's algorithm AS 241 (PPND16, 1988) with the library's
// own correctly rounded logarithm, so that it gives the same bits on every
// platform. The normal transform of the R interface.
#ifndef LODISEQ_NORMAL_NORMAL_QUANTILE_H
#define LODISEQ_NORMAL_NORMAL_QUANTILE_H

#include <cstddef>

namespace lodiseq {

// The quantile of p in [0, 1]: exactly antisymmetric, q(1 - p) = -q(p)
// (the upper half is computed from its tail 1 - p, which is exact), and
// monotone; q(0) = -Inf and q(1) = Inf, the true quantiles, as R's qnorm()
// gives them. Values outside [0, 1] and NaN give NaN.
double normal_quantile(double p);

// normal_quantile of each of m values, in place.
void normal_quantiles_in_place(double* values, std::ptrdiff_t m);

}  // namespace lodiseq

#endif
