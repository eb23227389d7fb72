// Dick's interlacing of digits, which makes a higher-order digital net of
// order a from a net of d * a coordinates: digit t of output coordinate j
// (t = 0 the most significant) is digit floor(t / a) of input coordinate
// j a + t mod a, to the 64 digits an output holds. Orders 2 and 3, by
// spreading the bits of each input to every a-th place (Morton's masks).
#ifndef LODISEQ_NET_INTERLACE_H
#define LODISEQ_NET_INTERLACE_H

#include <cstdint>

namespace lodiseq {

constexpr int MAX_ORDER = 3;

// Bit b of x (x < 2^32) to bit 2b.
inline std::uint64_t spread_by_two(std::uint64_t x) {
  x = (x | x << 16) & 0x0000FFFF0000FFFFull;
  x = (x | x << 8) & 0x00FF00FF00FF00FFull;
  x = (x | x << 4) & 0x0F0F0F0F0F0F0F0Full;
  x = (x | x << 2) & 0x3333333333333333ull;
  return (x | x << 1) & 0x5555555555555555ull;
}

// Bit b of x (x < 2^21) to bit 3b.
inline std::uint64_t spread_by_three(std::uint64_t x) {
  x = (x | x << 32) & 0x001F00000000FFFFull;
  x = (x | x << 16) & 0x001F0000FF0000FFull;
  x = (x | x << 8) & 0x100F00F00F00F00Full;
  x = (x | x << 4) & 0x10C30C30C30C30C3ull;
  return (x | x << 2) & 0x1249249249249249ull;
}

// The interlacing of `order` inputs (digit 1 at bit 63 of each).
inline std::uint64_t interlace(const std::uint64_t* in, int order) {
  if (order == 2) return spread_by_two(in[0] >> 32) << 1 | spread_by_two(in[1] >> 32);
  if (order == 3) {
    // 22 digits of the first input (its 22nd is the output's 64th), 21 of
    // the others.
    return spread_by_three(in[0] >> 43) << 3 | spread_by_three(in[1] >> 43) << 2 |
           spread_by_three(in[2] >> 43) << 1 | (in[0] >> 42 & 1);
  }
  return in[0];
}

// Index bits a net of this order has digits for: 2^m points need order x m.
constexpr int interlaced_columns(int order) { return order == 1 ? 53 : 64 / order; }

}  // namespace lodiseq

#endif
