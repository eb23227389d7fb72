// The natural logarithm of the library's own, correctly rounded to nearest
// for every double, so that the normal transform gives the same bits on
// every IEEE-754 platform, whatever its C library's log. See log.cpp.
#ifndef LODISEQ_NORMAL_LOG_H
#define LODISEQ_NORMAL_LOG_H

namespace lodiseq {

// ln x rounded to nearest, ties to even; ln(+-0) = -inf, ln of a negative
// number or NaN is NaN, ln(+inf) = +inf.
double natural_log(double x);

// ln of each of the m values, in place, two at a time where the processor
// has two-lane doubles: the same doubles as natural_log.
void natural_logs_in_place(double* values, int m);

// The two paths natural_log is made of, for the tests.
namespace log_paths {

// The fast path, for positive normal doubles: true, with *y set to the
// correctly rounded result, when its rounding test decides; false when it
// cannot (or x is not a positive normal double).
bool fast(double x, double* y);

// The accurate path alone, for every double; *decided tells whether its
// own comparison with the midpoints decided (the tests hold that it always
// does).
double accurate(double x, bool* decided);
double accurate(double x);

// The batches alone: the four-lane one (on processors with AVX2; it returns
// how many values it did, a multiple of four, and 0 where it cannot run)
// and the two-lane one, done by natural_logs_in_place otherwise.
int batch_quads(double* values, int m);
bool has_batch_quads();
void batch_pairs(double* values, int m);

}  // namespace log_paths

}  // namespace lodiseq

#endif
