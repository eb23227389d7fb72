// One coordinate's digits over a block of indices made into doubles: the
// scalar forms that define the values, and the kernels that give the same
// bits with two or four lanes (net/output.cpp, net/output_avx2.cpp). Only
// XORs, integer operations and exact conversions are involved, so every
// form agrees bit for bit.
#ifndef LODISEQ_NET_OUTPUT_H
#define LODISEQ_NET_OUTPUT_H

#include <cstdint>

#include "net/digital_net.h"
#include "net/nested_uniform.h"

namespace lodiseq {

// The first 53 digits, exactly.
inline double exact_value(std::uint64_t x) {
  return static_cast<double>(static_cast<std::int64_t>(x >> 11)) * 0x1p-53;
}

// The first 52 digits and a last one of 1.
inline double odd_value(std::uint64_t x) {
  return static_cast<double>(static_cast<std::int64_t>((x >> 11) | 1)) * 0x1p-53;
}

// The most indices of one walk: long runs of one column, which streaming
// stores were measured to write out faster than runs of 2048.
constexpr int NET_WALK_ROWS = 8192;

// One coordinate's values at indices index .. index + m - 1 (m at most
// NET_WALK_ROWS) into out[0 .. m - 1]: its digits at `index` carried
// through the Gray-code steps (step[r] the column of the step from
// index + r, r < m - 1), nested-scrambled under `keys` when there are (the
// digits then held reversed), made into doubles and written past the
// caches when `streaming`.
struct NetWalk {
  double* out;
  const std::uint64_t* column;  // the coordinate's NET_COLUMNS columns
  std::uint64_t digits;         // at index
  std::int64_t index;
  int m;
  const unsigned char* step;
  NetOutput output;
  const std::uint64_t* keys;  // NESTED_KEYS, or null
  bool streaming;
};
void write_net_walk(const NetWalk& walk);

// Its forms: one that walks the digits into a buffer and writes them two
// lanes at a time where the build has SSE2 (else one), and one that walks
// four consecutive indices in one AVX2 register, chosen at run time where
// the processor has AVX2.
void write_net_walk_portable(const NetWalk& walk);
void write_net_walk_avx2(const NetWalk& walk);

// A block of one coordinate of a nested-scrambled net of higher order
// made into doubles: out[r] from the inputs' unscrambled digits
// inputs[a][r] (held reversed), each scrambled under its keys, interlaced,
// XOR the shift, with the last digit 1. With its forms likewise.
struct InterlacedBlock {
  double* out;
  const std::uint64_t* const* inputs;  // `order` of them
  const std::uint64_t* const* keys;    // NESTED_KEYS for each input
  int order;
  std::uint64_t shift;
  int m;
  bool streaming;
};
void write_interlaced_block(const InterlacedBlock& block);
void write_interlaced_block_portable(const InterlacedBlock& block);
void write_interlaced_block_avx2(const InterlacedBlock& block);

}  // namespace lodiseq

#endif
