// Everything from here to simd/avx2_target_end.h is compiled for AVX2,
// the templates of headers included in between too: only the AVX2 files,
// chosen at run time, include this pair. No include guard: each such file
// opens and closes its own region.
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
