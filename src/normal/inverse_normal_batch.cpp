#include <cmath>

#include "normal/inverse_normal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#endif

namespace lodiseq {

namespace {

constexpr int BATCH = 256;

// The rational function at the tail variable of log_tail, with the sign of
// the lower half: steps 5 to 9 of inverse_normal, operation for operation.
// Negating by a multiplication by -1 is exact, as the negation is.
inline double rational(double log_tail, double sign) {
  using namespace odeh_evans;
  const double t = std::sqrt(-(log_tail + log_tail));
  const double numerator = (((p4 * t + p3) * t + p2) * t + p1) * t + p0;
  const double denominator = (((q4 * t + q3) * t + q2) * t + q1) * t + q0;
  return (numerator / denominator + t) * sign;
}

// The same operations on two values at once where the processor has
// two-lane doubles: each lane is rounded exactly as the scalar operation.
#if defined(__SSE2__)
inline void rational_pair(const double* log_tail, const double* sign, double* out) {
  using namespace odeh_evans;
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
  _mm_storeu_pd(out, _mm_mul_pd(_mm_add_pd(_mm_div_pd(n, d), t), _mm_loadu_pd(sign)));
}
#define LODISEQ_RATIONAL_PAIR 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
inline void rational_pair(const double* log_tail, const double* sign, double* out) {
  using namespace odeh_evans;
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
  vst1q_f64(out, vmulq_f64(vaddq_f64(vdivq_f64(n, d), t), vld1q_f64(sign)));
}
#define LODISEQ_RATIONAL_PAIR 1
#endif

}  // namespace

void inverse_normal_in_place(double* values, int m) {
  double log_tail[BATCH];
  double sign[BATCH];
  double r[BATCH];
  for (int first = 0; first < m; first += BATCH) {
    const int n = m - first < BATCH ? m - first : BATCH;
    double* v = values + first;
    // The tail of each value, as inverse_normal chooses it; the values it
    // answers without evaluating get a harmless stand-in for now.
    for (int i = 0; i < n; ++i) {
      double x = v[i];
      if (x >= PROB_MAX) x = PROB_MAX;
      const bool answered = x <= PROB_MIN || x == 0.5;
      log_tail[i] = answered ? 0.5 : (x > 0.5 ? 1.0 - x : x);
      sign[i] = 0.5 > x ? -1.0 : 1.0;
    }
    for (int i = 0; i < n; ++i) log_tail[i] = std::log(log_tail[i]);
    int i = 0;
#if defined(LODISEQ_RATIONAL_PAIR)
    for (; i + 1 < n; i += 2) rational_pair(log_tail + i, sign + i, r + i);
#endif
    for (; i < n; ++i) r[i] = rational(log_tail[i], sign[i]);
    for (i = 0; i < n; ++i) {
      const double x = v[i];
      v[i] = x <= PROB_MIN ? NORMAL_MIN : (x == 0.5 ? 0.0 : r[i]);
    }
  }
}

}  // namespace lodiseq
