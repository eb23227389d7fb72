// Dick's interlacing of digits, which makes a higher-order digital net of
// order a from a net of d * a coordinates: digit t of output coordinate j
// (t = 0 the most significant) is digit floor(t / a) of input coordinate
// j a + t mod a, to the 64 digits an output holds. Orders 2 and 3, by
// spreading the bits of each input to every a-th place (Morton's masks).
#ifndef LODISEQ_NET_INTERLACE_H
#define LODISEQ_NET_INTERLACE_H

#include <cstdint>

#include "net/word_lanes.h"

namespace lodiseq {

constexpr int MAX_ORDER = 3;

// Bit b of x (x < 2^32) to bit 2b, in every lane of W (net/word_lanes.h).
template <class W>
inline W spread_by_two(W x) {
  x = (x | x.template left<16>()) & W::all(0x0000FFFF0000FFFFull);
  x = (x | x.template left<8>()) & W::all(0x00FF00FF00FF00FFull);
  x = (x | x.template left<4>()) & W::all(0x0F0F0F0F0F0F0F0Full);
  x = (x | x.template left<2>()) & W::all(0x3333333333333333ull);
  return (x | x.template left<1>()) & W::all(0x5555555555555555ull);
}

// Bit b of x (x < 2^21) to bit 3b.
template <class W>
inline W spread_by_three(W x) {
  x = (x | x.template left<32>()) & W::all(0x001F00000000FFFFull);
  x = (x | x.template left<16>()) & W::all(0x001F0000FF0000FFull);
  x = (x | x.template left<8>()) & W::all(0x100F00F00F00F00Full);
  x = (x | x.template left<4>()) & W::all(0x10C30C30C30C30C3ull);
  return (x | x.template left<2>()) & W::all(0x1249249249249249ull);
}

// The interlacing of `order` inputs (digit 1 at bit 63 of each), lane by
// lane: the output kernels' form, and through one word the matrices'.
template <class W>
inline W interlaced(const W* in, int order) {
  if (order == 2) {
    return spread_by_two(in[0].template right<32>()).template left<1>() |
           spread_by_two(in[1].template right<32>());
  }
  if (order == 3) {
    // 22 digits of the first input (its 22nd is the output's 64th), 21 of
    // the others.
    return spread_by_three(in[0].template right<43>()).template left<3>() |
           spread_by_three(in[1].template right<43>()).template left<2>() |
           spread_by_three(in[2].template right<43>()).template left<1>() |
           (in[0].template right<42>() & W::all(1));
  }
  return in[0];
}

inline std::uint64_t interlace(const std::uint64_t* in, int order) {
  OneWord words[MAX_ORDER] = {};
  for (int a = 0; a < order; ++a) words[a] = OneWord{in[a]};
  return interlaced(words, order).v;
}

// Index bits a net of this order has digits for: 2^m points need order x m.
constexpr int interlaced_columns(int order) { return order == 1 ? 53 : 64 / order; }

}  // namespace lodiseq

#endif
