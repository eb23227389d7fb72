// 64-bit words handled a few at a time, for the output kernels written once
// as templates (net/output_kernels.h): one word, or two in an SSE2
// register; the AVX2 file adds four. Integer operations only: every form
// gives the same bits.
#ifndef LODISEQ_NET_WORD_LANES_H
#define LODISEQ_NET_WORD_LANES_H

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lodiseq {

struct OneWord {
  static constexpr int LANES = 1;
  std::uint64_t v;
  static OneWord all(std::uint64_t x) { return OneWord{x}; }
  static OneWord load(const std::uint64_t* p) { return OneWord{*p}; }
  void store(std::uint64_t* p) const { *p = v; }
  template <int K> OneWord right() const { return OneWord{v >> K}; }
  template <int K> OneWord left() const { return OneWord{v << K}; }
  // Its 32-bit halves swapped.
  OneWord halves_swapped() const { return OneWord{v >> 32 | v << 32}; }
};
inline OneWord operator^(OneWord a, OneWord b) { return OneWord{a.v ^ b.v}; }
inline OneWord operator&(OneWord a, OneWord b) { return OneWord{a.v & b.v}; }
inline OneWord operator|(OneWord a, OneWord b) { return OneWord{a.v | b.v}; }
inline OneWord operator+(OneWord a, OneWord b) { return OneWord{a.v + b.v}; }
inline OneWord operator*(OneWord a, OneWord b) { return OneWord{a.v * b.v}; }

#if defined(__SSE2__)
struct WordPair {
  static constexpr int LANES = 2;
  __m128i v;
  static WordPair all(std::uint64_t x) { return WordPair{_mm_set1_epi64x(static_cast<long long>(x))}; }
  static WordPair load(const std::uint64_t* p) {
    return WordPair{_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))};
  }
  void store(std::uint64_t* p) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  template <int K> WordPair right() const { return WordPair{_mm_srli_epi64(v, K)}; }
  template <int K> WordPair left() const { return WordPair{_mm_slli_epi64(v, K)}; }
  WordPair halves_swapped() const { return WordPair{_mm_shuffle_epi32(v, 0xB1)}; }
};
inline WordPair operator^(WordPair a, WordPair b) { return WordPair{_mm_xor_si128(a.v, b.v)}; }
inline WordPair operator&(WordPair a, WordPair b) { return WordPair{_mm_and_si128(a.v, b.v)}; }
inline WordPair operator|(WordPair a, WordPair b) { return WordPair{_mm_or_si128(a.v, b.v)}; }
inline WordPair operator+(WordPair a, WordPair b) { return WordPair{_mm_add_epi64(a.v, b.v)}; }
// The low 64 bits of the products, from 32 x 32-bit products.
inline WordPair operator*(WordPair a, WordPair b) {
  const __m128i low = _mm_mul_epu32(a.v, b.v);
  const __m128i cross = _mm_add_epi64(_mm_mul_epu32(_mm_srli_epi64(a.v, 32), b.v),
                                      _mm_mul_epu32(a.v, _mm_srli_epi64(b.v, 32)));
  return WordPair{_mm_add_epi64(low, _mm_slli_epi64(cross, 32))};
}
#endif

}  // namespace lodiseq

#endif
