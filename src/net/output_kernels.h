// The output kernels, once for every lane type W of 64-bit words: the
// nested scramble and digit reversal of net/nested_uniform.h, lane by lane.
// Included by net/output.cpp and, within its AVX2 region, by
// net/output_avx2.cpp.
#ifndef LODISEQ_NET_OUTPUT_KERNELS_H
#define LODISEQ_NET_OUTPUT_KERNELS_H

#include <cstdint>

#include "net/nested_uniform.h"

namespace lodiseq {
namespace {

// reverse_digits(), lane by lane.
template <class W>
inline W reversed_lanes(W x) {
  const W m1 = W::all(0x5555555555555555ull), m2 = W::all(0x3333333333333333ull);
  const W m4 = W::all(0x0F0F0F0F0F0F0F0Full), m8 = W::all(0x00FF00FF00FF00FFull);
  const W m16 = W::all(0x0000FFFF0000FFFFull);
  x = (x.template right<1>() & m1) | (x & m1).template left<1>();
  x = (x.template right<2>() & m2) | (x & m2).template left<2>();
  x = (x.template right<4>() & m4) | (x & m4).template left<4>();
  x = (x.template right<8>() & m8) | (x & m8).template left<8>();
  x = (x.template right<16>() & m16) | (x & m16).template left<16>();
  return x.halves_swapped();
}

// A coordinate's nested scramble as lanes: its keys, the multipliers odd.
template <class W>
struct NestedKeys {
  W add1, times1, add2, times2;
  explicit NestedKeys(const std::uint64_t key[NESTED_KEYS])
      : add1(W::all(key[0])), times1(W::all(key[1] | 1)), add2(W::all(key[2])),
        times2(W::all(key[3] | 1)) {}
};

// nested_scramble_reversed(), lane by lane.
template <class W>
inline W nested_lanes(W y, const NestedKeys<W>& k) {
  y = y + k.add1;
  y = y ^ (y * W::all(NESTED_MIX[0]));
  y = y * k.times1;
  y = y ^ (y * W::all(NESTED_MIX[1]));
  y = y + k.add2;
  y = y ^ (y * W::all(NESTED_MIX[2]));
  y = y * k.times2;
  y = y ^ (y * W::all(NESTED_MIX[3]));
  return y;
}

}  // namespace
}  // namespace lodiseq

#endif
