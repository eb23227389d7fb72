// Four doubles in one AVX2 register, with the operators of double, for the
// files compiled for AVX2 (and chosen at run time). Include it only there,
// after the target pragma: its definitions have internal linkage, so no
// AVX2 code can stand in for an inline function that must run without it.
#ifndef LODISEQ_SIMD_AVX2_QUAD_H
#define LODISEQ_SIMD_AVX2_QUAD_H

#include <immintrin.h>

namespace lodiseq {
namespace {

struct DoubleQuad {
  __m256d v;
  DoubleQuad() = default;
  explicit DoubleQuad(__m256d value) : v(value) {}
  explicit DoubleQuad(double all) : v(_mm256_set1_pd(all)) {}
  static DoubleQuad load(const double* p) { return DoubleQuad(_mm256_loadu_pd(p)); }
  void store(double* p) const { _mm256_storeu_pd(p, v); }
};
inline DoubleQuad operator+(DoubleQuad a, DoubleQuad b) { return DoubleQuad(_mm256_add_pd(a.v, b.v)); }
inline DoubleQuad operator-(DoubleQuad a, DoubleQuad b) { return DoubleQuad(_mm256_sub_pd(a.v, b.v)); }
inline DoubleQuad operator*(DoubleQuad a, DoubleQuad b) { return DoubleQuad(_mm256_mul_pd(a.v, b.v)); }
inline DoubleQuad abs(DoubleQuad a) { return DoubleQuad(_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)); }
// a > b ? a : b in every lane, as the scalar kernels have it.
inline DoubleQuad max(DoubleQuad a, DoubleQuad b) { return DoubleQuad(_mm256_max_pd(a.v, b.v)); }

}  // namespace
}  // namespace lodiseq

#endif
