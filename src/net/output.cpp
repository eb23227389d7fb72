#include "net/output.h"

#include "net/interlace.h"
#include "net/output_kernels.h"
#include "net/word_lanes.h"
#include "simd/cpu.h"

namespace lodiseq {

namespace {

// A block of one coordinate's digits made into doubles.
struct DigitBlock {
  double* out;
  const std::uint64_t* digits;
  int m;
  NetOutput output;
  const std::uint64_t* keys;
  bool streaming;
};

inline double scalar_value(const DigitBlock& b, std::uint64_t x) {
  if (b.keys != nullptr) x = nested_scramble(x, b.keys);
  return b.output == NetOutput::EXACT ? exact_value(x) : odd_value(x);
}

#if defined(__SSE2__)
// Digits 1 .. 52 as the mantissa of a double in [1, 2); the value then
// comes from one exact subtraction (Sterbenz: both lie within a factor two)
// and, for EXACT, the 53rd digit added exactly.
inline __m128d from_one(__m128i x) {
  return _mm_castsi128_pd(_mm_or_si128(_mm_srli_epi64(x, 12), _mm_set1_epi64x(0x3FF0000000000000ll)));
}
inline __m128d odd_pair(__m128i x) { return _mm_sub_pd(from_one(x), _mm_set1_pd(1.0 - 0x1p-53)); }
inline __m128d exact_pair(__m128i x) {
  const __m128i digit = _mm_and_si128(_mm_srli_epi64(x, 11), _mm_set1_epi64x(1));
  const __m128i tiny = _mm_and_si128(_mm_sub_epi64(_mm_setzero_si128(), digit),
                                     _mm_set1_epi64x(0x3CA0000000000000ll));  // 2^-53
  return _mm_add_pd(_mm_sub_pd(from_one(x), _mm_set1_pd(1.0)), _mm_castsi128_pd(tiny));
}
#endif

void write_digit_block(const DigitBlock& b) {
  int r = 0;
#if defined(__SSE2__)
  // Streaming stores need 16-byte alignment: the first value alone when
  // the column starts between two.
  if (b.streaming && (reinterpret_cast<std::uintptr_t>(b.out) & 15u) != 0 && b.m > 0) {
    b.out[0] = scalar_value(b, b.digits[0]);
    r = 1;
  }
  const bool exact = b.output == NetOutput::EXACT;
  if (b.keys != nullptr) {
    const NestedKeys<WordPair> keys(b.keys);
    for (; r + 2 <= b.m; r += 2) {
      const WordPair x = reversed_lanes(nested_lanes(WordPair::load(b.digits + r), keys));
      const __m128d v = exact ? exact_pair(x.v) : odd_pair(x.v);
      if (b.streaming) _mm_stream_pd(b.out + r, v); else _mm_storeu_pd(b.out + r, v);
    }
  } else {
    for (; r + 2 <= b.m; r += 2) {
      const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b.digits + r));
      const __m128d v = exact ? exact_pair(x) : odd_pair(x);
      if (b.streaming) _mm_stream_pd(b.out + r, v); else _mm_storeu_pd(b.out + r, v);
    }
  }
#endif
  for (; r < b.m; ++r) b.out[r] = scalar_value(b, b.digits[r]);
}

}  // namespace

void write_net_walk(const NetWalk& w) {
#if defined(LODISEQ_AVX2_DISPATCH)
  if (cpu_has_avx2()) {
    write_net_walk_avx2(w);
    return;
  }
#endif
  write_net_walk_portable(w);
}

// The digits go through a buffer of this many at a time.
constexpr int WALK_BUFFER = 2048;

void write_net_walk_portable(const NetWalk& w) {
  alignas(64) std::uint64_t digits[WALK_BUFFER];
  std::uint64_t x = w.digits;
  for (int from = 0; from < w.m; from += WALK_BUFFER) {
    const int m = w.m - from < WALK_BUFFER ? w.m - from : WALK_BUFFER;
    for (int r = 0; r < m; ++r) {
      if (from + r > 0) x ^= w.column[w.step[from + r - 1]];
      digits[r] = x;
    }
    write_digit_block(DigitBlock{w.out + from, digits, m, w.output, w.keys, w.streaming});
  }
}

void write_interlaced_block(const InterlacedBlock& b) {
#if defined(LODISEQ_AVX2_DISPATCH)
  if (cpu_has_avx2()) {
    write_interlaced_block_avx2(b);
    return;
  }
#endif
  write_interlaced_block_portable(b);
}

namespace {

template <class W>
W interlaced_value(const InterlacedBlock& b, const NestedKeys<W>* keys, int r) {
  W in[MAX_ORDER];
  for (int a = 0; a < b.order; ++a) in[a] = reversed_lanes(nested_lanes(W::load(b.inputs[a] + r), keys[a]));
  return interlaced(in, b.order) ^ W::all(b.shift);
}

}  // namespace

void write_interlaced_block_portable(const InterlacedBlock& b) {
  int r = 0;
  const NestedKeys<OneWord> one[MAX_ORDER] = {NestedKeys<OneWord>(b.keys[0]),
                                             NestedKeys<OneWord>(b.keys[b.order > 1 ? 1 : 0]),
                                             NestedKeys<OneWord>(b.keys[b.order > 2 ? 2 : 0])};
#if defined(__SSE2__)
  if (b.streaming && (reinterpret_cast<std::uintptr_t>(b.out) & 15u) != 0 && b.m > 0) {
    b.out[0] = odd_value(interlaced_value(b, one, 0).v);
    r = 1;
  }
  const NestedKeys<WordPair> pair[MAX_ORDER] = {NestedKeys<WordPair>(b.keys[0]),
                                               NestedKeys<WordPair>(b.keys[b.order > 1 ? 1 : 0]),
                                               NestedKeys<WordPair>(b.keys[b.order > 2 ? 2 : 0])};
  for (; r + 2 <= b.m; r += 2) {
    const __m128d v = odd_pair(interlaced_value(b, pair, r).v);
    if (b.streaming) _mm_stream_pd(b.out + r, v); else _mm_storeu_pd(b.out + r, v);
  }
#endif
  for (; r < b.m; ++r) b.out[r] = odd_value(interlaced_value(b, one, r).v);
}

}  // namespace lodiseq
