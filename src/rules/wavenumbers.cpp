#include "rules/wavenumbers.h"

#include <cstring>

#include "numerics/running_sum.h"

namespace lodiseq {

void order_magnitudes(double* magnitude, int m) {
  // The magnitudes themselves move, rather than a map of where they are:
  // each pass then reads and writes two contiguous runs.
  for (int l = m - 1; l >= 1; --l) {
    const std::int64_t span = std::int64_t{1} << l;
    double* low = magnitude;
    double* high = magnitude + span;
    // A swap where the later is larger, by masks on the bits rather than a
    // branch: the comparisons are as unpredictable as the values.
    for (std::int64_t k = 1; k < span; ++k) {
      std::uint64_t a, b;
      std::memcpy(&a, low + k, sizeof a);
      std::memcpy(&b, high + k, sizeof b);
      const std::uint64_t mask = -static_cast<std::uint64_t>(high[k] > low[k]);
      const std::uint64_t exchanged = (a ^ b) & mask;
      a ^= exchanged;
      b ^= exchanged;
      std::memcpy(low + k, &a, sizeof a);
      std::memcpy(high + k, &b, sizeof b);
    }
  }
}

void level_sums(const double* ordered, int m, double* sums) {
  for (int l = 0; l <= m; ++l) {
    const std::int64_t from = l == 0 ? 0 : std::int64_t{1} << (l - 1);
    const std::int64_t to = std::int64_t{1} << l;
    // Compensated, in wavenumber order: the same bits everywhere.
    RunningSum s;
    for (std::int64_t k = from; k < to; ++k) s.add(ordered[k]);
    sums[l] = s.total();
  }
}

}  // namespace lodiseq
