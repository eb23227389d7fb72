// The walk and output kernels four lanes wide in AVX2 registers, chosen at
// run time: the same XORs, integer operations and exact conversions as the
// scalar forms, so the same bits. Only this file is compiled for AVX2, and
// everything it defines but the entries has internal linkage, so no code
// compiled here can stand in for portable code.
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
// The low 64 bits of the products: the low halves' 64-bit product, and
// both cross products modulo 2^32 from one 32-bit multiplication by b with
// its halves swapped (a loop hoists the swap of a constant b), each added
// in the high half.
inline WordQuad operator*(WordQuad a, WordQuad b) {
  const __m256i low = _mm256_mul_epu32(a.v, b.v);
  const __m256i cross = _mm256_mullo_epi32(a.v, _mm256_shuffle_epi32(b.v, 0xB1));
  const __m256i high = _mm256_and_si256(cross, _mm256_set1_epi64x(static_cast<long long>(0xFFFFFFFF00000000ull)));
  return WordQuad{_mm256_add_epi64(_mm256_add_epi64(low, high), _mm256_slli_epi64(cross, 32))};
}

// Four registers of four words, each operation on all four: the hash of
// nested scrambling is a long chain of dependent multiplications, and four
// independent chains in step keep the processor's multipliers busy, where
// one chain at a time leaves them waiting.
struct QuadGroup {
  WordQuad a, b, c, d;
  static QuadGroup all(std::uint64_t x) {
    const WordQuad q = WordQuad::all(x);
    return QuadGroup{q, q, q, q};
  }
};
inline QuadGroup operator^(QuadGroup x, QuadGroup y) { return {x.a ^ y.a, x.b ^ y.b, x.c ^ y.c, x.d ^ y.d}; }
inline QuadGroup operator+(QuadGroup x, QuadGroup y) { return {x.a + y.a, x.b + y.b, x.c + y.c, x.d + y.d}; }
inline QuadGroup operator*(QuadGroup x, QuadGroup y) { return {x.a * y.a, x.b * y.b, x.c * y.c, x.d * y.d}; }

// Four words of which only the low 32 bits are kept, products modulo 2^32
// in one multiplication: the nested hash's low 32 bits depend on its
// input's low 32 bits alone (no step carries information downwards), and a
// net of order 2 or 3 takes at most the first 32 digits of each scrambled
// input, those bits reversed.
struct LowHalves {
  __m256i v;
  static LowHalves all(std::uint64_t x) { return LowHalves{_mm256_set1_epi64x(static_cast<long long>(x))}; }
};
inline LowHalves operator^(LowHalves a, LowHalves b) { return LowHalves{_mm256_xor_si256(a.v, b.v)}; }
inline LowHalves operator+(LowHalves a, LowHalves b) { return LowHalves{_mm256_add_epi32(a.v, b.v)}; }
inline LowHalves operator*(LowHalves a, LowHalves b) { return LowHalves{_mm256_mullo_epi32(a.v, b.v)}; }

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
// Digits 2 .. 53 as the mantissa of a double in [1/2, 1), which is then
// the value itself where digit 1 is 1, and the value plus 1/2 where it is
// 0: one exact subtraction (Sterbenz), of 1/2 or of zero as digit 1 (the
// sign bit) picks.
inline __m256d exact_quad(__m256i x) {
  const __m256d half_up = _mm256_castsi256_pd(_mm256_or_si256(
      _mm256_srli_epi64(_mm256_slli_epi64(x, 1), 12), _mm256_set1_epi64x(0x3FE0000000000000ll)));
  const __m256d below = _mm256_blendv_pd(_mm256_set1_pd(0.5), _mm256_setzero_pd(), _mm256_castsi256_pd(x));
  return _mm256_sub_pd(half_up, below);
}

// Digits already nested-scrambled, when they are, into values.
template <NetOutput OUTPUT, bool NESTED>
inline __m256d quad_values(WordQuad x) {
  if (NESTED) x = reversed_quad(x);
  return OUTPUT == NetOutput::EXACT ? exact_quad(x.v) : odd_quad(x.v);
}

template <bool NESTED>
inline WordQuad scrambled(WordQuad x, const NestedKeys<WordQuad>& keys) {
  return NESTED ? nested_lanes(x, keys) : x;
}

// Fewer than four values (before an aligned address, or at the end):
// through a full register, from and to copies.
template <NetOutput OUTPUT, bool NESTED>
void write_few(double* out, const std::uint64_t* digits, int count, const NestedKeys<WordQuad>& keys) {
  alignas(32) std::uint64_t lanes[4] = {0, 0, 0, 0};
  alignas(32) double values[4];
  for (int l = 0; l < count; ++l) lanes[l] = digits[l];
  _mm256_store_pd(values, quad_values<OUTPUT, NESTED>(scrambled<NESTED>(WordQuad::load(lanes), keys)));
  for (int l = 0; l < count; ++l) out[l] = values[l];
}

// Four consecutive indices a register, moved on four indices at once. The
// Gray code is linear, and 4Q + u = 4Q XOR u for u < 4, so the digits at
// 4Q + u are those at 4Q XOR a pattern of u alone, and every lane moves
// from 4Q + u to 4Q + 4 + u by one XOR with D(Q), the digits at 4Q + 4 XOR
// those at 4Q: column 1 (which 4Q + 3 adds) XOR the column of the step
// from 4Q + 3. A register that starts at 4Q + phase has its last `phase`
// lanes in the next group of four, which take D(Q + 1).
struct QuadSteps {
  const std::uint64_t* column;
  const unsigned char* step;
  int phase;
  WordQuad second;  // column 1 in every lane
  __m256i later;    // the lanes in the next group of four
  WordQuad now;     // D(Q) of the register to move next, when phase > 0
  // The register of rows r + 4 .. r + 7 from that of rows r .. r + 3, all
  // eight rows within the walk (step[r'] is the step from row r').
  WordQuad next(WordQuad quad, int r) {
    if (phase == 0) return quad ^ (second ^ WordQuad::all(column[step[r + 3]]));
    const WordQuad then = second ^ WordQuad::all(column[step[r - phase + 7]]);
    const WordQuad moved = quad ^ WordQuad{_mm256_blendv_epi8(now.v, then.v, later)};
    now = then;
    return moved;
  }
};

// Everything it calls inlined: the hash of four registers is too long for
// the compiler to inline by itself, and a call would carry the registers
// and keys through memory.
template <NetOutput OUTPUT, bool NESTED, bool STREAMING>
__attribute__((flatten)) void walk_quads(const NetWalk& w) {
  static const std::uint64_t none[NESTED_KEYS] = {0, 0, 0, 0};
  const NestedKeys<WordQuad> keys(NESTED ? w.keys : none);
  const NestedKeys<QuadGroup> group_keys(NESTED ? w.keys : none);
  double* const out = w.out;
  const std::uint64_t* column = w.column;
  const unsigned char* step = w.step;
  const int m = w.m;
  // Streaming stores need 32-byte alignment: the values before it first.
  int head = 0;
  if (STREAMING) {
    head = static_cast<int>(((32 - (reinterpret_cast<std::uintptr_t>(out) & 31u)) & 31u) / 8);
    if (head > m) head = m;
  }
  // The digits up to the end of the first full register.
  std::uint64_t first[8];
  const int known = head + 4 < m ? head + 4 : m;
  std::uint64_t x = w.digits;
  first[0] = x;
  for (int r = 1; r < known; ++r) {
    x ^= column[step[r - 1]];
    first[r] = x;
  }
  if (head > 0) write_few<OUTPUT, NESTED>(out, first, head, keys);
  if (m - head < 4) {
    if (m > head) write_few<OUTPUT, NESTED>(out + head, first + head, m - head, keys);
    return;
  }
  const auto store = [out](int r, __m256d v) {
    if (STREAMING) _mm256_stream_pd(out + r, v); else _mm256_storeu_pd(out + r, v);
  };
  const int phase = static_cast<int>((w.index + head) & 3);
  alignas(32) std::uint64_t later[4];
  for (int l = 0; l < 4; ++l) later[l] = l >= 4 - phase ? ~0ull : 0;
  const WordQuad second = WordQuad::all(column[1]);
  QuadSteps steps{column, step, phase, second,
                  _mm256_load_si256(reinterpret_cast<const __m256i*>(later)),
                  phase == 0 ? second : second ^ WordQuad::all(column[step[head - phase + 3]])};
  // quad: the digits of rows r .. r + 3; last: those of the four rows
  // before r, once written.
  WordQuad quad = WordQuad::load(first + head), last = quad;
  int r = head;
  for (;;) {
    if (r + 16 <= m) {
      const WordQuad b = steps.next(quad, r), c = steps.next(b, r + 4), d = steps.next(c, r + 8);
      const QuadGroup g = NESTED ? nested_lanes(QuadGroup{quad, b, c, d}, group_keys)
                                 : QuadGroup{quad, b, c, d};
      store(r, quad_values<OUTPUT, NESTED>(g.a));
      store(r + 4, quad_values<OUTPUT, NESTED>(g.b));
      store(r + 8, quad_values<OUTPUT, NESTED>(g.c));
      store(r + 12, quad_values<OUTPUT, NESTED>(g.d));
      last = d;
      r += 16;
    } else {
      store(r, quad_values<OUTPUT, NESTED>(scrambled<NESTED>(quad, keys)));
      last = quad;
      r += 4;
    }
    if (r + 4 > m) break;
    quad = steps.next(last, r - 4);
  }
  // Fewer than four rows after the last register, from its last lane.
  if (r < m) {
    std::uint64_t rest[4];
    x = static_cast<std::uint64_t>(_mm256_extract_epi64(last.v, 3));
    for (int t = 0; r + t < m; ++t) {
      x ^= column[step[r + t - 1]];
      rest[t] = x;
    }
    write_few<OUTPUT, NESTED>(out + r, rest, m - r, keys);
  }
}

template <NetOutput OUTPUT, bool NESTED>
void walk_quads_to(const NetWalk& w) {
  if (w.streaming) walk_quads<OUTPUT, NESTED, true>(w); else walk_quads<OUTPUT, NESTED, false>(w);
}

template <NetOutput OUTPUT>
void walk_quads_of(const NetWalk& w) {
  if (w.keys != nullptr) walk_quads_to<OUTPUT, true>(w); else walk_quads_to<OUTPUT, false>(w);
}

}  // namespace

void write_net_walk_avx2(const NetWalk& w) {
  if (w.m <= 0) return;
  if (w.output == NetOutput::EXACT) walk_quads_of<NetOutput::EXACT>(w); else walk_quads_of<NetOutput::ODD>(w);
}

void write_interlaced_block_avx2(const InterlacedBlock& b) {
  NestedKeys<LowHalves> keys[MAX_ORDER] = {NestedKeys<LowHalves>(b.keys[0]),
                                           NestedKeys<LowHalves>(b.keys[b.order > 1 ? 1 : 0]),
                                           NestedKeys<LowHalves>(b.keys[b.order > 2 ? 2 : 0])};
  const WordQuad shift = WordQuad::all(b.shift);
  const auto values = [&](const std::uint64_t* const* from, int r) {
    WordQuad in[MAX_ORDER];
    for (int a = 0; a < b.order; ++a) {
      in[a] = reversed_quad(WordQuad{nested_lanes(LowHalves{WordQuad::load(from[a] + r).v}, keys[a]).v});
    }
    return odd_quad((interlaced(in, b.order) ^ shift).v);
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
void write_net_walk_avx2(const NetWalk&) {}
void write_interlaced_block_avx2(const InterlacedBlock&) {}

}  // namespace lodiseq

#endif
