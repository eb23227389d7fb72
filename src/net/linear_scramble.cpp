#include "net/linear_scramble.h"

namespace lodiseq {

void scramble_columns_linearly(const std::uint64_t words[LINEAR_SCRAMBLE_WORDS],
                               std::uint64_t* column, int count) {
  // matrix[u]: the matrix's column of digit u + 1, digit t + 1 at bit 63 - t.
  std::uint64_t matrix[64];
  int n = 0;
  for (int u = 0; u < 64; ++u) {
    std::uint64_t entries = std::uint64_t{1} << (63 - u);
    for (int t = u + 1; t < 64; ++t, ++n) {
      entries |= ((words[n >> 6] >> (n & 63)) & 1) << (63 - t);
    }
    matrix[u] = entries;
  }
  for (int k = 0; k < count; ++k) {
    std::uint64_t product = 0;
    for (int u = 0; u < 64; ++u) product ^= matrix[u] & (0 - ((column[k] >> (63 - u)) & 1));
    column[k] = product;
  }
}

}  // namespace lodiseq
