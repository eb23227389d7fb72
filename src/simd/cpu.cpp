#include "simd/cpu.h"

#include <atomic>

#if defined(LODISEQ_AVX2_DISPATCH)
#include <cpuid.h>
#endif

namespace lodiseq {

bool cpu_has_avx2() {
#if defined(LODISEQ_AVX2_DISPATCH)
  // No guarded static and no constructor (the library runs nothing at load):
  // an atomic that starts unknown and is set at the first question.
  static std::atomic<int> known{-1};
  int available = known.load(std::memory_order_relaxed);
  if (available < 0) {
    unsigned a, b, c, d;
    available = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) && (c & bit_OSXSAVE) && (c & bit_AVX)) {
      unsigned low, high;
      __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
      if ((low & 6u) == 6u && __get_cpuid_max(0, nullptr) >= 7) {
        __cpuid_count(7, 0, a, b, c, d);
        available = (b & bit_AVX2) ? 1 : 0;
      }
    }
    known.store(available, std::memory_order_relaxed);
  }
  return available == 1;
#else
  return false;
#endif
}

}  // namespace lodiseq
