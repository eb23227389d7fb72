// Two doubles in one register where the processor has two-lane doubles
// (SSE2, NEON), with the operators of double, so that the templates of
// exact_arithmetic.h, log.cpp, the normal transform and the discrepancies
// run on two values at once. Every lane is
// rounded exactly as the scalar operation: the same bits, twice as fast.
#ifndef LODISEQ_SIMD_DOUBLE_PAIR_H
#define LODISEQ_SIMD_DOUBLE_PAIR_H

#if defined(__SSE2__) || (defined(_M_X64) && !defined(__clang__))
#include <emmintrin.h>
#define LODISEQ_DOUBLE_PAIR 1
#elif defined(__aarch64__) && defined(__ARM_NEON)
#include <arm_neon.h>
#define LODISEQ_DOUBLE_PAIR 1
#endif

#if defined(LODISEQ_DOUBLE_PAIR)

namespace lodiseq {

#if defined(__aarch64__) && defined(__ARM_NEON)
struct DoublePair {
  float64x2_t v;
  DoublePair() = default;
  explicit DoublePair(float64x2_t value) : v(value) {}
  explicit DoublePair(double both) : v(vdupq_n_f64(both)) {}
  static DoublePair load(const double* p) { return DoublePair(vld1q_f64(p)); }
  static DoublePair of(double first, double second) {
    return DoublePair(vsetq_lane_f64(second, vdupq_n_f64(first), 1));
  }
  void store(double* p) const { vst1q_f64(p, v); }
  double first() const { return vgetq_lane_f64(v, 0); }
  double second() const { return vgetq_lane_f64(v, 1); }
};
inline DoublePair operator+(DoublePair a, DoublePair b) { return DoublePair(vaddq_f64(a.v, b.v)); }
inline DoublePair operator-(DoublePair a, DoublePair b) { return DoublePair(vsubq_f64(a.v, b.v)); }
inline DoublePair operator*(DoublePair a, DoublePair b) { return DoublePair(vmulq_f64(a.v, b.v)); }
inline DoublePair abs(DoublePair a) { return DoublePair(vabsq_f64(a.v)); }
inline DoublePair max(DoublePair a, DoublePair b) { return DoublePair(vmaxq_f64(a.v, b.v)); }
inline DoublePair operator/(DoublePair a, DoublePair b) { return DoublePair(vdivq_f64(a.v, b.v)); }
inline DoublePair operator-(DoublePair a) { return DoublePair(vnegq_f64(a.v)); }
inline DoublePair sqrt(DoublePair a) { return DoublePair(vsqrtq_f64(a.v)); }
// Comparisons lane by lane, false where either side is a NaN, and a
// bitwise choice by their result.
struct PairMask {
  uint64x2_t v;
};
inline PairMask operator<(DoublePair a, DoublePair b) { return PairMask{vcltq_f64(a.v, b.v)}; }
inline PairMask operator<=(DoublePair a, DoublePair b) { return PairMask{vcleq_f64(a.v, b.v)}; }
inline PairMask operator>(DoublePair a, DoublePair b) { return PairMask{vcgtq_f64(a.v, b.v)}; }
inline PairMask operator>=(DoublePair a, DoublePair b) { return PairMask{vcgeq_f64(a.v, b.v)}; }
inline PairMask operator==(DoublePair a, DoublePair b) { return PairMask{vceqq_f64(a.v, b.v)}; }
inline PairMask operator|(PairMask a, PairMask b) { return PairMask{vorrq_u64(a.v, b.v)}; }
inline DoublePair select(PairMask mask, DoublePair yes, DoublePair no) {
  return DoublePair(vbslq_f64(mask.v, yes.v, no.v));
}
// Lanes where a == b, as a bit mask (bit 0: first lane).
inline int equal_lanes(DoublePair a, DoublePair b) {
  const uint64x2_t eq = vceqq_f64(a.v, b.v);
  return static_cast<int>((vgetq_lane_u64(eq, 0) & 1u) | ((vgetq_lane_u64(eq, 1) & 1u) << 1));
}
#else
struct DoublePair {
  __m128d v;
  DoublePair() = default;
  explicit DoublePair(__m128d value) : v(value) {}
  explicit DoublePair(double both) : v(_mm_set1_pd(both)) {}
  static DoublePair load(const double* p) { return DoublePair(_mm_loadu_pd(p)); }
  static DoublePair of(double first, double second) { return DoublePair(_mm_set_pd(second, first)); }
  void store(double* p) const { _mm_storeu_pd(p, v); }
  double first() const { return _mm_cvtsd_f64(v); }
  double second() const { return _mm_cvtsd_f64(_mm_unpackhi_pd(v, v)); }
};
inline DoublePair operator+(DoublePair a, DoublePair b) { return DoublePair(_mm_add_pd(a.v, b.v)); }
inline DoublePair operator-(DoublePair a, DoublePair b) { return DoublePair(_mm_sub_pd(a.v, b.v)); }
inline DoublePair operator*(DoublePair a, DoublePair b) { return DoublePair(_mm_mul_pd(a.v, b.v)); }
inline DoublePair abs(DoublePair a) { return DoublePair(_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)); }
inline DoublePair max(DoublePair a, DoublePair b) { return DoublePair(_mm_max_pd(a.v, b.v)); }
inline DoublePair operator/(DoublePair a, DoublePair b) { return DoublePair(_mm_div_pd(a.v, b.v)); }
inline DoublePair operator-(DoublePair a) { return DoublePair(_mm_xor_pd(a.v, _mm_set1_pd(-0.0))); }
inline DoublePair sqrt(DoublePair a) { return DoublePair(_mm_sqrt_pd(a.v)); }
// Comparisons lane by lane, false where either side is a NaN, and a
// bitwise choice by their result.
struct PairMask {
  __m128d v;
};
inline PairMask operator<(DoublePair a, DoublePair b) { return PairMask{_mm_cmplt_pd(a.v, b.v)}; }
inline PairMask operator<=(DoublePair a, DoublePair b) { return PairMask{_mm_cmple_pd(a.v, b.v)}; }
inline PairMask operator>(DoublePair a, DoublePair b) { return PairMask{_mm_cmpgt_pd(a.v, b.v)}; }
inline PairMask operator>=(DoublePair a, DoublePair b) { return PairMask{_mm_cmpge_pd(a.v, b.v)}; }
inline PairMask operator==(DoublePair a, DoublePair b) { return PairMask{_mm_cmpeq_pd(a.v, b.v)}; }
inline PairMask operator|(PairMask a, PairMask b) { return PairMask{_mm_or_pd(a.v, b.v)}; }
inline DoublePair select(PairMask mask, DoublePair yes, DoublePair no) {
  return DoublePair(_mm_or_pd(_mm_and_pd(mask.v, yes.v), _mm_andnot_pd(mask.v, no.v)));
}
inline int equal_lanes(DoublePair a, DoublePair b) { return _mm_movemask_pd(_mm_cmpeq_pd(a.v, b.v)); }
#endif

}  // namespace lodiseq

#endif
#endif
