#include "rules/wavenumbers.h"

#include "numerics/running_sum.h"

namespace lodiseq {

void order_wavenumbers(const double* magnitude, int m, std::int64_t* map) {
  const std::int64_t n = std::int64_t{1} << m;
  for (std::int64_t k = 0; k < n; ++k) map[k] = k;
  for (int l = m - 1; l >= 1; --l) {
    const std::int64_t span = std::int64_t{1} << l;
    for (std::int64_t k = 1; k < span; ++k) {
      if (magnitude[map[k + span]] > magnitude[map[k]]) {
        const std::int64_t t = map[k];
        map[k] = map[k + span];
        map[k + span] = t;
      }
    }
  }
}

void level_sums(const double* magnitude, const std::int64_t* map, int m, double* sums) {
  for (int l = 0; l <= m; ++l) {
    const std::int64_t from = l == 0 ? 0 : std::int64_t{1} << (l - 1);
    const std::int64_t to = std::int64_t{1} << l;
    // Compensated, in wavenumber order: the same bits everywhere.
    RunningSum s;
    for (std::int64_t k = from; k < to; ++k) s.add(magnitude[map[k]]);
    sums[l] = s.total();
  }
}

}  // namespace lodiseq
