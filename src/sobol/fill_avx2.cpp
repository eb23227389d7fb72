// Eight neighbouring Sobol coordinates side by side in AVX2 registers, for
// the R functions' fill, chosen at run time: the same steps, conversions,
// products and sums as one coordinate's, each lane rounded as the scalar
// operation (all exact here), so the same bits. Only this file is compiled
// for AVX2, and everything it defines but the one entry has internal
// linkage, so no code compiled here can stand in for portable code.
#include "sobol/fill_lanes.h"

#include "simd/cpu.h"

#if defined(LODISEQ_AVX2_DISPATCH)

#include "simd/avx2_target_begin.h"

namespace lodiseq {

void eight_coordinates_avx2(double* out, std::ptrdiff_t n, int m, int* running,
                            const int* directions, std::ptrdiff_t d, const unsigned char* column,
                            const double* low) {
  const __m256d scale = _mm256_set1_pd(0x1p-30);
  const __m256d low_a = _mm256_loadu_pd(low);
  const __m256d low_b = _mm256_loadu_pd(low + 4);
  __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(running));
  int i = 0;
  // Two rows at a time, so that each coordinate's two values go out in one
  // store: after the unpacks, the low half of `even` holds coordinate 0's
  // pair, its high half coordinate 2's; `odd` coordinates 1 and 3.
  for (; i + 1 < m; i += 2) {
    const __m256d a0 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), scale), low_a);
    const __m256d b0 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), scale), low_b);
    x = _mm256_xor_si256(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                directions + static_cast<std::ptrdiff_t>(column[i]) * d)));
    const __m256d a1 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), scale), low_a);
    const __m256d b1 = _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), scale), low_b);
    x = _mm256_xor_si256(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                directions + static_cast<std::ptrdiff_t>(column[i + 1]) * d)));
    const __m256d a_even = _mm256_unpacklo_pd(a0, a1), a_odd = _mm256_unpackhi_pd(a0, a1);
    const __m256d b_even = _mm256_unpacklo_pd(b0, b1), b_odd = _mm256_unpackhi_pd(b0, b1);
    _mm_storeu_pd(out + i, _mm256_castpd256_pd128(a_even));
    _mm_storeu_pd(out + n + i, _mm256_castpd256_pd128(a_odd));
    _mm_storeu_pd(out + 2 * n + i, _mm256_extractf128_pd(a_even, 1));
    _mm_storeu_pd(out + 3 * n + i, _mm256_extractf128_pd(a_odd, 1));
    _mm_storeu_pd(out + 4 * n + i, _mm256_castpd256_pd128(b_even));
    _mm_storeu_pd(out + 5 * n + i, _mm256_castpd256_pd128(b_odd));
    _mm_storeu_pd(out + 6 * n + i, _mm256_extractf128_pd(b_even, 1));
    _mm_storeu_pd(out + 7 * n + i, _mm256_extractf128_pd(b_odd, 1));
  }
  for (; i < m; ++i) {
    alignas(32) double values[8];
    _mm256_store_pd(values, _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_castsi256_si128(x)), scale), low_a));
    _mm256_store_pd(values + 4, _mm256_add_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(_mm256_extracti128_si256(x, 1)), scale), low_b));
    for (int l = 0; l < 8; ++l) out[l * n + i] = values[l];
    x = _mm256_xor_si256(x, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(
                                directions + static_cast<std::ptrdiff_t>(column[i]) * d)));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(running), x);
}

}  // namespace lodiseq

#include "simd/avx2_target_end.h"

#else

namespace lodiseq {

// Never called where the processor has no AVX2.
void eight_coordinates_avx2(double*, std::ptrdiff_t, int, int*, const int*, std::ptrdiff_t,
                            const unsigned char*, const double*) {}

}  // namespace lodiseq

#endif
