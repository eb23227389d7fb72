// Where a scrambled Sobol sequence keeps the balance of a net: in blocks of
// 2^m consecutive points that start at a multiple of 2^m.
#ifndef LODISEQ_SOBOL_NETS_H
#define LODISEQ_SOBOL_NETS_H

#include <cstdint>

namespace lodiseq {

inline bool is_power_of_two(std::int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

// The n points from index `first` form a net (a single point trivially).
inline bool is_net_block(std::int64_t n, std::int64_t first) {
  return n <= 1 || (is_power_of_two(n) && first % n == 0);
}

}  // namespace lodiseq

#endif
