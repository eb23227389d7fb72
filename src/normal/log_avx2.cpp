// The natural logarithm's batch four values at a time, for x86-64
// processors with AVX2, chosen at run time: the same operations as the
// two-lane batch (log_kernel.h), each lane rounded as the scalar operation,
// so the same bits. Only this file is compiled for AVX2, and everything in
// it that is not a four-lane template has internal linkage, so no code
// compiled here can stand in for code that must run without AVX2.
#include "normal/log.h"

#include "simd/cpu.h"

#if defined(LODISEQ_AVX2_DISPATCH)

#include "simd/avx2_target_begin.h"

#include "normal/log_kernel.h"
#include "normal/log_table.h"
#include "simd/avx2_quad.h"

namespace lodiseq {

namespace {

using namespace log_table;

// Four values of a batch: true when all four are positive, normal, finite
// with k != 0, decided by the test and stored.
inline bool batch_quad(const log_kernel::AwayConstants<DoubleQuad>& constants, double* values) {
  const __m256d x = _mm256_loadu_pd(values);
  const __m256i ix = _mm256_castpd_si256(x);
  const __m256i shifted = _mm256_sub_epi64(ix, _mm256_set1_epi64x(static_cast<long long>(OFFSET_BITS)));
  const __m256i z_bits = _mm256_sub_epi64(
      ix, _mm256_and_si256(shifted, _mm256_set1_epi64x(static_cast<long long>(0xFFFull << 52))));
  const DoubleQuad z(_mm256_castsi256_pd(z_bits));
  const DoubleQuad m1(_mm256_castsi256_pd(_mm256_and_si256(z_bits, _mm256_set1_epi64x(~0xFFFll))));
  // k, the top 12 bits of `shifted` as a signed number, as a double: the 12
  // bits put into the significand of 2^52, less 4096 where the sign was set.
  const __m256d magic = _mm256_set1_pd(0x1p52);
  const __m256d unsigned_k =
      _mm256_sub_pd(_mm256_or_pd(_mm256_castsi256_pd(_mm256_srli_epi64(shifted, 52)), magic), magic);
  const __m256d negative = _mm256_cmp_pd(unsigned_k, _mm256_set1_pd(2048.0), _CMP_GE_OQ);
  const DoubleQuad k(_mm256_sub_pd(unsigned_k, _mm256_and_pd(negative, _mm256_set1_pd(4096.0))));
  const __m256d fine = _mm256_and_pd(
      _mm256_and_pd(_mm256_cmp_pd(x, _mm256_set1_pd(0x1p-1022), _CMP_GE_OQ),
                    _mm256_cmp_pd(x, _mm256_set1_pd(__builtin_inf()), _CMP_LT_OQ)),
      _mm256_cmp_pd(k.v, _mm256_setzero_pd(), _CMP_NEQ_OQ));
  if (_mm256_movemask_pd(fine) != 15) return false;
  // Entries are four doubles: the index times 4, in units of doubles.
  const __m256i index = _mm256_slli_epi64(
      _mm256_and_si256(_mm256_srli_epi64(shifted, 52 - INDEX_BITS), _mm256_set1_epi64x(ENTRIES - 1)), 2);
  const double* base = &entries[0].c;
  const DoubleQuad c(_mm256_i64gather_pd(base, index, 8));
  const DoubleQuad minus_log_hi(_mm256_i64gather_pd(base + 1, index, 8));
  const DoubleQuad minus_log_lo(_mm256_i64gather_pd(base + 2, index, 8));
  DoubleQuad hi, lo;
  log_kernel::fast_away_from_one(constants, z, m1, c, minus_log_hi, minus_log_lo, k, hi, lo);
  const DoubleQuad e(log_kernel::BATCH_ERROR);
  const DoubleQuad below = hi + (lo - e);
  const DoubleQuad above = hi + (lo + e);
  if (_mm256_movemask_pd(_mm256_cmp_pd(below.v, above.v, _CMP_EQ_OQ)) != 15) return false;
  _mm256_storeu_pd(values, below.v);
  return true;
}

}  // namespace

namespace log_paths {

int batch_quads(double* values, int m) {
  const log_kernel::AwayConstants<DoubleQuad> constants;
  int i = 0;
  for (; i + 3 < m; i += 4) {
    if (!batch_quad(constants, values + i)) {
      for (int j = i; j < i + 4; ++j) values[j] = natural_log(values[j]);
    }
  }
  return i;
}

}  // namespace log_paths

}  // namespace lodiseq

#include "simd/avx2_target_end.h"

#else

namespace lodiseq {
namespace log_paths {

int batch_quads(double*, int) { return 0; }

}  // namespace log_paths
}  // namespace lodiseq

#endif
