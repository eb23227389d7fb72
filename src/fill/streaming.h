// Writes past the caches: an output far larger than the caches is better
// stored without reading its lines in first, two values at a time with
// 16-byte alignment, and the streaming stores ordered before anything that
// follows. A normal transform, which reads its tile back at once, never
// streams.
#ifndef LODISEQ_FILL_STREAMING_H
#define LODISEQ_FILL_STREAMING_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lodiseq {

inline bool streams_past_caches(std::int64_t n, std::int64_t d) {
  constexpr double STREAMING_BYTES = 32.0 * 1024 * 1024;
  return static_cast<double>(n) * static_cast<double>(d) * sizeof(double) > STREAMING_BYTES;
}

// Orders the streaming stores of a fill before anything that follows.
inline void end_streaming(bool streaming) {
#if defined(__SSE2__)
  if (streaming) _mm_sfence();
#else
  (void)streaming;
#endif
}

}  // namespace lodiseq

#endif
