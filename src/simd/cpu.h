// What the processor offers beyond the baseline the library is built for,
// asked once at run time.
#ifndef LODISEQ_SIMD_CPU_H
#define LODISEQ_SIMD_CPU_H

// Run-time AVX2 paths exist for GCC-compatible x86-64 builds that keep the
// two-lane baseline; a build without it (as the portable test build) runs
// the portable forms only.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
#define LODISEQ_AVX2_DISPATCH 1
#endif

namespace lodiseq {

// AVX2, and the system saving the 256-bit registers (x86-64 only).
bool cpu_has_avx2();

}  // namespace lodiseq

#endif
