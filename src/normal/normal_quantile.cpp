/*
 * Evaluates one of three pairs of degree-7 polynomials, chosen by how far p lies from the centre,
 * and takes their ratio. normal_quantile sends p above 0.5 through lower_half as 1 - p and negates
 * the result.
 */
#include "normal/normal_quantile.h"

#include <cmath>
#include <limits>

#include "normal/log.h"
#include "normal/normal_quantile_table.h"

namespace lodiseq {

namespace {

inline double polynomial(const double c[8], double t) {
  return ((((((c[7] * t + c[6]) * t + c[5]) * t + c[4]) * t + c[3]) * t + c[2]) * t + c[1]) * t +
         c[0];
}

// The quantile of p in [0, 0.5].
inline double lower_half(double p) {
  using namespace as241;
  const double q = p - 0.5;
  if (q >= -0.425) {
    const double r = 0.180625 - q * q;
    // The factor q carries the sign: p = 0.3 gives q = -0.2 and r = 0.140625.
    return q * polynomial(A, r) / polynomial(B, r);
  }
  if (p == 0.0) return -std::numeric_limits<double>::infinity();
  double r = std::sqrt(-natural_log(p));
  // r stays at or below 5 down to p = exp(-25), about 1.4e-11.
  if (r <= 5.0) {
    r = r - 1.6;
    return -(polynomial(C, r) / polynomial(D, r));
  }
  r = r - 5.0;
  return -(polynomial(E, r) / polynomial(F, r));
}

}  // namespace

double normal_quantile(double p) {
  if (p <= 0.5) return p >= 0.0 ? lower_half(p) : std::numeric_limits<double>::quiet_NaN();
  if (p <= 1.0) return -lower_half(1.0 - p);
  return std::numeric_limits<double>::quiet_NaN();  // above 1, or NaN
}

void normal_quantiles_in_place(double* values, std::ptrdiff_t m) {
  for (std::ptrdiff_t i = 0; i < m; ++i) values[i] = normal_quantile(values[i]);
}

}  // namespace lodiseq
