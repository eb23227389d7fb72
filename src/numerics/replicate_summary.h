// The mean of each column of replicate values (R replicates x k outputs),
// the standard errors of those means and their covariance, from compensated
// sums, so that every platform gives the same bits.
#ifndef LODISEQ_NUMERICS_REPLICATE_SUMMARY_H
#define LODISEQ_NUMERICS_REPLICATE_SUMMARY_H

#include <cstddef>

namespace lodiseq {

// v is the R x k column-major matrix of finite values, R >= 1; writes k
// means, k standard errors (NaN when R = 1) and the k x k covariance of the
// means (the covariance of the values over R); scratch holds R doubles.
// Values whose sums or squares overflow are summed in scaled units. Returns
// false when a result cannot be represented as a double.
bool summarise_replicates(const double* v, std::ptrdiff_t replicates, int outputs, double* mean,
                          double* std_error, double* covariance, double* scratch);

}  // namespace lodiseq

#endif
