#include "numerics/replicate_summary.h"

#include <cmath>
#include <limits>

#include "numerics/running_sum.h"

namespace lodiseq {

namespace {

double compensated_sum(const double* v, std::ptrdiff_t n) {
  RunningSum s;
  for (std::ptrdiff_t i = 0; i < n; ++i) s.add(v[i]);
  return s.total();
}

// The summary of the values times `scale` (a power of two), in those units.
void summarise(const double* v, std::ptrdiff_t r, int k, double scale, double* mean,
               double* std_error, double* covariance, double* scratch) {
  const double count = static_cast<double>(r);
  for (int j = 0; j < k; ++j) {
    const double* column = v + static_cast<std::ptrdiff_t>(j) * r;
    for (std::ptrdiff_t i = 0; i < r; ++i) scratch[i] = column[i] * scale;
    mean[j] = compensated_sum(scratch, r) / count;
  }
  for (int j = 0; j < k; ++j) {
    for (int l = j; l < k; ++l) {
      const double* a = v + static_cast<std::ptrdiff_t>(j) * r;
      const double* b = v + static_cast<std::ptrdiff_t>(l) * r;
      for (std::ptrdiff_t i = 0; i < r; ++i) {
        scratch[i] = (a[i] * scale - mean[j]) * (b[i] * scale - mean[l]);
      }
      // The covariance of the means: of the values, over R.
      const double c = r > 1 ? compensated_sum(scratch, r) / (count - 1.0) / count
                             : std::numeric_limits<double>::quiet_NaN();
      covariance[j + static_cast<std::ptrdiff_t>(l) * k] = c;
      covariance[l + static_cast<std::ptrdiff_t>(j) * k] = c;
    }
    std_error[j] = std::sqrt(covariance[j + static_cast<std::ptrdiff_t>(j) * k]);
  }
}

bool finite(const double* x, std::ptrdiff_t n) {
  for (std::ptrdiff_t i = 0; i < n; ++i) {
    if (!std::isfinite(x[i])) return false;
  }
  return true;
}

}  // namespace

bool summarise_replicates(const double* v, std::ptrdiff_t replicates, int outputs, double* mean,
                          double* std_error, double* covariance, double* scratch) {
  const std::ptrdiff_t k = outputs;
  summarise(v, replicates, outputs, 1.0, mean, std_error, covariance, scratch);
  if (replicates < 2) return finite(mean, k);
  if (finite(mean, k) && finite(covariance, k * k)) return true;
  // Finite values whose sums or squares overflow: the same sums on the
  // values scaled by a power of two (exact, but for values so small beside
  // the large ones that they cannot matter), scaled back.
  double largest = 0.0;
  for (std::ptrdiff_t i = 0; i < replicates * k; ++i) largest = std::fmax(largest, std::fabs(v[i]));
  const int exponent = std::ilogb(largest) + 2;
  summarise(v, replicates, outputs, std::ldexp(1.0, -exponent), mean, std_error, covariance, scratch);
  for (std::ptrdiff_t j = 0; j < k; ++j) {
    mean[j] = std::ldexp(mean[j], exponent);
    std_error[j] = std::ldexp(std_error[j], exponent);
  }
  for (std::ptrdiff_t i = 0; i < k * k; ++i) covariance[i] = std::ldexp(covariance[i], 2 * exponent);
  // A covariance may overflow where the standard errors do not: only those
  // and the means must be represented.
  return finite(mean, k) && finite(std_error, k);
}

}  // namespace lodiseq
