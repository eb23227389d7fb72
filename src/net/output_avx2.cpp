// The output kernels four lanes wide in AVX2 registers, chosen at run time:
// the same integer operations and exact conversions as the scalar forms,
// so the same bits. Only this file is compiled for AVX2, and everything it
// defines but the one entry has internal linkage, so no code compiled here
// can stand in for portable code.
#include "net/output.h"

#include "simd/cpu.h"

#if defined(LODISEQ_AVX2_DISPATCH)

#include "simd/avx2_target_begin.h"

#include "net/interlace.h"
#include "net/output_kernels.h"

namespace lodiseq {

namespace {

struct WordQuad {
  static constexpr int LANES = 4;
  __m256i v;
  static WordQuad all(std::uint64_t x) { return WordQuad{_mm256_set1_epi64x(static_cast<long long>(x))}; }
  static WordQuad load(const std::uint64_t* p) {
    return WordQuad{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p))};
  }
  void store(std::uint64_t* p) const { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  template <int K> WordQuad right() const { return WordQuad{_mm256_srli_epi64(v, K)}; }
  template <int K> WordQuad left() const { return WordQuad{_mm256_slli_epi64(v, K)}; }
  WordQuad halves_swapped() const { return WordQuad{_mm256_shuffle_epi32(v, 0xB1)}; }
};
inline WordQuad operator^(WordQuad a, WordQuad b) { return WordQuad{_mm256_xor_si256(a.v, b.v)}; }
inline WordQuad operator&(WordQuad a, WordQuad b) { return WordQuad{_mm256_and_si256(a.v, b.v)}; }
inline WordQuad operator|(WordQuad a, WordQuad b) { return WordQuad{_mm256_or_si256(a.v, b.v)}; }
inline WordQuad operator+(WordQuad a, WordQuad b) { return WordQuad{_mm256_add_epi64(a.v, b.v)}; }
inline WordQuad operator*(WordQuad a, WordQuad b) {
  const __m256i low = _mm256_mul_epu32(a.v, b.v);
  const __m256i cross = _mm256_add_epi64(_mm256_mul_epu32(_mm256_srli_epi64(a.v, 32), b.v),
                                         _mm256_mul_epu32(a.v, _mm256_srli_epi64(b.v, 32)));
  return WordQuad{_mm256_add_epi64(low, _mm256_slli_epi64(cross, 32))};
}

// The reversal of each word's bits: each byte's bits reversed by two
// nibble lookups, then the bytes of each word in reverse order (the same
// result as reversed_lanes(), in fewer steps).
inline WordQuad reversed_quad(WordQuad x) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  const __m256i reversed_low = _mm256_setr_epi8(
      0x00, 0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0xE0, 0x10, 0x90, 0x50, 0xD0, 0x30, 0xB0, 0x70, 0xF0,
      0x00, 0x80, 0x40, 0xC0, 0x20, 0xA0, 0x60, 0xE0, 0x10, 0x90, 0x50, 0xD0, 0x30, 0xB0, 0x70, 0xF0);
  const __m256i reversed_high = _mm256_setr_epi8(
      0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A, 0x06, 0x0E, 0x01, 0x09, 0x05, 0x0D, 0x03, 0x0B, 0x07, 0x0F,
      0x00, 0x08, 0x04, 0x0C, 0x02, 0x0A, 0x06, 0x0E, 0x01, 0x09, 0x05, 0x0D, 0x03, 0x0B, 0x07, 0x0F);
  const __m256i bytes = _mm256_or_si256(
      _mm256_shuffle_epi8(reversed_low, _mm256_and_si256(x.v, nibble)),
      _mm256_shuffle_epi8(reversed_high, _mm256_and_si256(_mm256_srli_epi16(x.v, 4), nibble)));
  const __m256i order = _mm256_setr_epi8(7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8,
                                         7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9, 8);
  return WordQuad{_mm256_shuffle_epi8(bytes, order)};
}

inline __m256d from_one(__m256i x) {
  return _mm256_castsi256_pd(
      _mm256_or_si256(_mm256_srli_epi64(x, 12), _mm256_set1_epi64x(0x3FF0000000000000ll)));
}
inline __m256d odd_quad(__m256i x) { return _mm256_sub_pd(from_one(x), _mm256_set1_pd(1.0 - 0x1p-53)); }
inline __m256d exact_quad(__m256i x) {
  const __m256i digit = _mm256_and_si256(_mm256_srli_epi64(x, 11), _mm256_set1_epi64x(1));
  const __m256i tiny = _mm256_and_si256(_mm256_sub_epi64(_mm256_setzero_si256(), digit),
                                        _mm256_set1_epi64x(0x3CA0000000000000ll));
  return _mm256_add_pd(_mm256_sub_pd(from_one(x), _mm256_set1_pd(1.0)), _mm256_castsi256_pd(tiny));
}

}  // namespace

void write_net_block_avx2(const NetOutputBlock& b) {
  const bool exact = b.output == NetOutput::EXACT;
  const bool nested = b.keys != nullptr;
  static const std::uint64_t none[NESTED_KEYS] = {0, 0, 0, 0};
  const NestedKeys<WordQuad> keys(nested ? b.keys : none);
  const auto values = [&](const std::uint64_t* digits) {
    WordQuad x = WordQuad::load(digits);
    if (nested) x = reversed_quad(nested_lanes(x, keys));
    return exact ? exact_quad(x.v) : odd_quad(x.v);
  };
  // Fewer than four values (before an aligned address, or at the end):
  // through a full register, from and to copies, so that no scalar code
  // need be compiled here.
  const auto few = [&](int r, int count) {
    alignas(32) std::uint64_t digits[4] = {0, 0, 0, 0};
    alignas(32) double out[4];
    for (int l = 0; l < count; ++l) digits[l] = b.digits[r + l];
    _mm256_store_pd(out, values(digits));
    for (int l = 0; l < count; ++l) b.out[r + l] = out[l];
  };
  int r = 0;
  // Streaming stores need 32-byte alignment: the values before it first.
  if (b.streaming) {
    const int before = static_cast<int>(((32 - (reinterpret_cast<std::uintptr_t>(b.out) & 31u)) & 31u) / 8);
    r = before < b.m ? before : b.m;
    if (r > 0) few(0, r);
  }
  for (; r + 4 <= b.m; r += 4) {
    const __m256d v = values(b.digits + r);
    if (b.streaming) _mm256_stream_pd(b.out + r, v); else _mm256_storeu_pd(b.out + r, v);
  }
  if (r < b.m) few(r, b.m - r);
}

void write_interlaced_block_avx2(const InterlacedBlock& b) {
  NestedKeys<WordQuad> keys[MAX_ORDER] = {NestedKeys<WordQuad>(b.keys[0]),
                                          NestedKeys<WordQuad>(b.keys[b.order > 1 ? 1 : 0]),
                                          NestedKeys<WordQuad>(b.keys[b.order > 2 ? 2 : 0])};
  const WordQuad shift = WordQuad::all(b.shift);
  const auto values = [&](const std::uint64_t* const* from, int r) {
    WordQuad in[MAX_ORDER];
    for (int a = 0; a < b.order; ++a) in[a] = reversed_quad(nested_lanes(WordQuad::load(from[a] + r), keys[a]));
    return odd_quad((interlaced_lanes(in, b.order) ^ shift).v);
  };
  // Fewer than four values: through a full register, from and to copies.
  const auto few = [&](int r, int count) {
    alignas(32) std::uint64_t digits[MAX_ORDER][4] = {};
    const std::uint64_t* from[MAX_ORDER] = {digits[0], digits[1], digits[2]};
    alignas(32) double out[4];
    for (int a = 0; a < b.order; ++a) {
      for (int l = 0; l < count; ++l) digits[a][l] = b.inputs[a][r + l];
    }
    _mm256_store_pd(out, values(from, 0));
    for (int l = 0; l < count; ++l) b.out[r + l] = out[l];
  };
  int r = 0;
  if (b.streaming) {
    const int before = static_cast<int>(((32 - (reinterpret_cast<std::uintptr_t>(b.out) & 31u)) & 31u) / 8);
    r = before < b.m ? before : b.m;
    if (r > 0) few(0, r);
  }
  for (; r + 4 <= b.m; r += 4) {
    const __m256d v = values(b.inputs, r);
    if (b.streaming) _mm256_stream_pd(b.out + r, v); else _mm256_storeu_pd(b.out + r, v);
  }
  if (r < b.m) few(r, b.m - r);
}

}  // namespace lodiseq

#include "simd/avx2_target_end.h"

#else

namespace lodiseq {

// Never called where the processor has no AVX2.
void write_net_block_avx2(const NetOutputBlock&) {}
void write_interlaced_block_avx2(const InterlacedBlock&) {}

}  // namespace lodiseq

#endif
