// A block of one coordinate's digits made into doubles: the scalar forms
// that define the values, and the kernels that give the same bits with two
// or four lanes (net/output.cpp, net/output_avx2.cpp). Only integer
// operations and exact conversions are involved, so every form agrees bit
// for bit.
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

// out[r] for digits[r], r < m: nested-scrambled first under `keys` when
// there are (the digits then held reversed), and written past the caches
// when `streaming`. out and digits must not overlap.
struct NetOutputBlock {
  double* out;
  const std::uint64_t* digits;
  int m;
  NetOutput output;
  const std::uint64_t* keys;  // NESTED_KEYS, or null
  bool streaming;
};
void write_net_block(const NetOutputBlock& block);

// Its forms: two lanes where the build has SSE2 (else one), and four,
// chosen at run time where the processor has AVX2.
void write_net_block_portable(const NetOutputBlock& block);
void write_net_block_avx2(const NetOutputBlock& block);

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
