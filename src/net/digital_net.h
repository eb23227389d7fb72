// A base-2 digital sequence: every coordinate of the point at index i is
// the XOR of the generating columns at the set bits of the Gray code of i
// (Antonov and Saleev's order), XOR its start, with 64 digits (digit 1, the
// most significant, at bit 63), and optionally each point's digits
// scrambled on their own (nested uniform scrambling). The R functions'
// Sobol points, unscrambled or randomised in every mode, are such
// sequences; the compatibility library keeps its own driver.
#ifndef LODISEQ_NET_DIGITAL_NET_H
#define LODISEQ_NET_DIGITAL_NET_H

#include <cstdint>

namespace lodiseq {

// Index bits a sequence may have columns for: up to 2^53 points, the
// largest index a double holds exactly.
constexpr int NET_COLUMNS = 53;
constexpr std::int64_t NET_POINTS = std::int64_t{1} << NET_COLUMNS;
constexpr int NET_DIGITS = 64;

// How 64 digits become a double. EXACT: the first 53 digits, exactly (a
// sequence whose points have no more, as an unscrambled one of up to 2^53
// points has none). ODD: the first 52 digits and a last one of 1, so that a
// coordinate uniform on its digits is uniform on the odd multiples of
// 2^-53 in (0, 1), never 0 or 1, its mean exactly 1/2.
enum class NetOutput { EXACT, ODD };

struct DigitalNet {
  int dimension;
  int columns;                  // 2^columns points, indices 0 .. 2^columns - 1
  const std::uint64_t* matrix;  // coordinate j's column k at j * NET_COLUMNS + k
  const std::uint64_t* start;   // each coordinate's point at index 0
  // Null, or four keys per coordinate: the points are then scrambled digit
  // by digit (net/nested_uniform.h), and the matrix and start hold the
  // unscrambled sequence's digits in reversed order, digit 1 at bit 0.
  const std::uint64_t* nested;
  NetOutput output;
  // Nested scrambling of a higher-order net (net/interlace.h), whose points
  // are no linear function of the index: the matrix, start and keys are
  // those of the dimension x order input coordinates, each output
  // coordinate the interlacing of its inputs' scrambled points XOR its
  // shift. Order 1 and null otherwise (a linear net of higher order has
  // its interlaced columns in the matrix).
  int order;
  const std::uint64_t* shift;
};

inline std::int64_t net_points(const DigitalNet& net) { return std::int64_t{1} << net.columns; }

// The column a step from index i takes: the lowest zero bit of i.
inline int gray_step_column(std::int64_t i) {
  return __builtin_ctzll(~static_cast<std::uint64_t>(i));
}

// Coordinate j's digits at index i, before any nested scrambling: a jump
// in at most `columns` XORs, whatever the distance.
inline std::uint64_t net_digits_at(const DigitalNet& net, int j, std::int64_t i) {
  const std::uint64_t* column = net.matrix + static_cast<std::int64_t>(j) * NET_COLUMNS;
  std::uint64_t gray = static_cast<std::uint64_t>(i ^ (i >> 1));
  std::uint64_t x = net.start[j];
  for (int k = 0; gray != 0; ++k, gray >>= 1) x ^= column[k] & (0 - (gray & 1));
  return x;
}

}  // namespace lodiseq

#endif
