// The discrepancies' pair sums four lanes in one AVX2 register, chosen at
// run time: the kernels of kernels.h on a fourth lane type, the same bits.
// Only this file is compiled for AVX2, and everything it defines beyond the
// four row functions has internal linkage (the headers' unnamed
// namespaces), so no code compiled here can stand in for portable code.
#include <cstddef>

#include "simd/cpu.h"

#if defined(LODISEQ_AVX2_DISPATCH)

#include "simd/avx2_target_begin.h"

#include "discrepancy/kernels.h"
#include "simd/avx2_quad.h"

namespace lodiseq {

using namespace discrepancy_kernels;

#define LODISEQ_ROW(name, Kernel)                                                         \
  PairSum name(const double* x, const double* p, const double* own, std::ptrdiff_t n, int d, \
               std::ptrdiff_t i, std::ptrdiff_t first, std::ptrdiff_t last) {               \
    return row_sum<DoubleQuad, Kernel>(x, p, own, n, d, i, first, last);                  \
  }
LODISEQ_ROW(centred_row_avx2, Centred)
LODISEQ_ROW(wrap_around_row_avx2, WrapAround)
LODISEQ_ROW(mixture_row_avx2, Mixture)
LODISEQ_ROW(l2_star_row_avx2, L2Star)
#undef LODISEQ_ROW

}  // namespace lodiseq

#include "simd/avx2_target_end.h"

#else

#include "discrepancy/kernels.h"

namespace lodiseq {

// Never called where the processor has no AVX2.
#define LODISEQ_ROW(name)                                                                   \
  PairSum name(const double*, const double*, const double*, std::ptrdiff_t, int, std::ptrdiff_t, \
               std::ptrdiff_t, std::ptrdiff_t) {                                            \
    return PairSum{0.0, 0.0};                                                               \
  }
LODISEQ_ROW(centred_row_avx2)
LODISEQ_ROW(wrap_around_row_avx2)
LODISEQ_ROW(mixture_row_avx2)
LODISEQ_ROW(l2_star_row_avx2)
#undef LODISEQ_ROW

}  // namespace lodiseq

#endif
