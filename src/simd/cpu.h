// What the processor offers beyond the baseline the library is built for,
// asked once at run time.
#ifndef LODISEQ_SIMD_CPU_H
#define LODISEQ_SIMD_CPU_H

namespace lodiseq {

// AVX2, and the system saving the 256-bit registers (x86-64 only).
bool cpu_has_avx2();

}  // namespace lodiseq

#endif
