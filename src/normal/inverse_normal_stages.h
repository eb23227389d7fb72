// The batched normal transform in its stages: the tails of a batch of
// values, their logarithms, then the arithmetic, each stage a loop of
// independent evaluations (two at a time where the processor has two-lane
// doubles). The stage of logarithms is a parameter: the library's own, and
// in the benchmarks the C library's, to hold the two to each other.
#ifndef LODISEQ_NORMAL_INVERSE_NORMAL_STAGES_H
#define LODISEQ_NORMAL_INVERSE_NORMAL_STAGES_H

#include <cmath>

#include "normal/inverse_normal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace lodiseq {

namespace inverse_normal_stages {

constexpr int BATCH = 256;

// Steps 1 to 4 of inverse_normal for one value: the tail whose logarithm it
// takes (a harmless stand-in where it answers without one) and the sign of
// the lower half, as a factor: negating by -1 is exact, as negation is.
inline void prepare(double x, double* tail, double* sign) {
  if (x >= PROB_MAX) x = PROB_MAX;
  const bool answered = x <= PROB_MIN || x == 0.5;
  *tail = answered ? 0.5 : (x > 0.5 ? 1.0 - x : x);
  *sign = 0.5 > x ? -1.0 : 1.0;
}

// Steps 5 to 9, operation for operation, and the answers given without
// evaluating.
inline double finish(double x, double log_tail, double sign) {
  using namespace odeh_evans;
  const double t = std::sqrt(-(log_tail + log_tail));
  const double numerator = (((p4 * t + p3) * t + p2) * t + p1) * t + p0;
  const double denominator = (((q4 * t + q3) * t + q2) * t + q1) * t + q0;
  const double r = (numerator / denominator + t) * sign;
  return x <= PROB_MIN ? NORMAL_MIN : (x == 0.5 ? 0.0 : r);
}

// The same steps on two values at once where the processor has two-lane
// doubles: every lane is rounded exactly as the scalar operation, and the
// choices are bitwise selects. Comparisons with a NaN are false in both.
#if defined(__SSE2__)
#define LODISEQ_PAIRS 1
inline __m128d select(__m128d mask, __m128d yes, __m128d no) {
  return _mm_or_pd(_mm_and_pd(mask, yes), _mm_andnot_pd(mask, no));
}

inline void prepare_pair(const double* value, double* tail, double* sign) {
  const __m128d half = _mm_set1_pd(0.5);
  __m128d x = _mm_loadu_pd(value);
  x = select(_mm_cmpge_pd(x, _mm_set1_pd(PROB_MAX)), _mm_set1_pd(PROB_MAX), x);
  const __m128d answered = _mm_or_pd(_mm_cmple_pd(x, _mm_set1_pd(PROB_MIN)), _mm_cmpeq_pd(x, half));
  const __m128d upper = select(_mm_cmpgt_pd(x, half), _mm_sub_pd(_mm_set1_pd(1.0), x), x);
  _mm_storeu_pd(tail, select(answered, half, upper));
  _mm_storeu_pd(sign, select(_mm_cmplt_pd(x, half), _mm_set1_pd(-1.0), _mm_set1_pd(1.0)));
}

inline void finish_pair(double* value, const double* log_tail, const double* sign) {
  using namespace odeh_evans;
  const __m128d x = _mm_loadu_pd(value);
  const __m128d l = _mm_loadu_pd(log_tail);
  const __m128d t = _mm_sqrt_pd(_mm_xor_pd(_mm_add_pd(l, l), _mm_set1_pd(-0.0)));
  __m128d n = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(p4), t), _mm_set1_pd(p3));
  n = _mm_add_pd(_mm_mul_pd(n, t), _mm_set1_pd(p2));
  n = _mm_add_pd(_mm_mul_pd(n, t), _mm_set1_pd(p1));
  n = _mm_add_pd(_mm_mul_pd(n, t), _mm_set1_pd(p0));
  __m128d d = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(q4), t), _mm_set1_pd(q3));
  d = _mm_add_pd(_mm_mul_pd(d, t), _mm_set1_pd(q2));
  d = _mm_add_pd(_mm_mul_pd(d, t), _mm_set1_pd(q1));
  d = _mm_add_pd(_mm_mul_pd(d, t), _mm_set1_pd(q0));
  const __m128d r = _mm_mul_pd(_mm_add_pd(_mm_div_pd(n, d), t), _mm_loadu_pd(sign));
  const __m128d at_half = select(_mm_cmpeq_pd(x, _mm_set1_pd(0.5)), _mm_setzero_pd(), r);
  _mm_storeu_pd(value,
                select(_mm_cmple_pd(x, _mm_set1_pd(PROB_MIN)), _mm_set1_pd(NORMAL_MIN), at_half));
}
#elif defined(__aarch64__) && defined(__ARM_NEON)
#define LODISEQ_PAIRS 1
inline void prepare_pair(const double* value, double* tail, double* sign) {
  const float64x2_t half = vdupq_n_f64(0.5);
  float64x2_t x = vld1q_f64(value);
  x = vbslq_f64(vcgeq_f64(x, vdupq_n_f64(PROB_MAX)), vdupq_n_f64(PROB_MAX), x);
  const uint64x2_t answered = vorrq_u64(vcleq_f64(x, vdupq_n_f64(PROB_MIN)), vceqq_f64(x, half));
  const float64x2_t upper = vbslq_f64(vcgtq_f64(x, half), vsubq_f64(vdupq_n_f64(1.0), x), x);
  vst1q_f64(tail, vbslq_f64(answered, half, upper));
  vst1q_f64(sign, vbslq_f64(vcltq_f64(x, half), vdupq_n_f64(-1.0), vdupq_n_f64(1.0)));
}

inline void finish_pair(double* value, const double* log_tail, const double* sign) {
  using namespace odeh_evans;
  const float64x2_t x = vld1q_f64(value);
  const float64x2_t l = vld1q_f64(log_tail);
  const float64x2_t t = vsqrtq_f64(vnegq_f64(vaddq_f64(l, l)));
  float64x2_t n = vaddq_f64(vmulq_f64(vdupq_n_f64(p4), t), vdupq_n_f64(p3));
  n = vaddq_f64(vmulq_f64(n, t), vdupq_n_f64(p2));
  n = vaddq_f64(vmulq_f64(n, t), vdupq_n_f64(p1));
  n = vaddq_f64(vmulq_f64(n, t), vdupq_n_f64(p0));
  float64x2_t d = vaddq_f64(vmulq_f64(vdupq_n_f64(q4), t), vdupq_n_f64(q3));
  d = vaddq_f64(vmulq_f64(d, t), vdupq_n_f64(q2));
  d = vaddq_f64(vmulq_f64(d, t), vdupq_n_f64(q1));
  d = vaddq_f64(vmulq_f64(d, t), vdupq_n_f64(q0));
  const float64x2_t r = vmulq_f64(vaddq_f64(vdivq_f64(n, d), t), vld1q_f64(sign));
  const float64x2_t at_half = vbslq_f64(vceqq_f64(x, vdupq_n_f64(0.5)), vdupq_n_f64(0.0), r);
  vst1q_f64(value,
            vbslq_f64(vcleq_f64(x, vdupq_n_f64(PROB_MIN)), vdupq_n_f64(NORMAL_MIN), at_half));
}
#endif

// inverse_normal_in_place with `logs(values, n)` taking the logarithms of
// n values in place.
template <class Logs>
void transform(double* values, int m, Logs logs) {
  double log_tail[BATCH];
  double sign[BATCH];
  for (int first = 0; first < m; first += BATCH) {
    const int n = m - first < BATCH ? m - first : BATCH;
    double* v = values + first;
    int i = 0;
#if defined(LODISEQ_PAIRS)
    for (; i + 1 < n; i += 2) prepare_pair(v + i, log_tail + i, sign + i);
#endif
    for (; i < n; ++i) prepare(v[i], log_tail + i, sign + i);
    logs(log_tail, n);
    i = 0;
#if defined(LODISEQ_PAIRS)
    for (; i + 1 < n; i += 2) finish_pair(v + i, log_tail + i, sign + i);
#endif
    for (; i < n; ++i) v[i] = finish(v[i], log_tail[i], sign[i]);
  }
}

}  // namespace inverse_normal_stages

}  // namespace lodiseq

#endif
