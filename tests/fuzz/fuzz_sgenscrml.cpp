// sgenscrml_ with arbitrary row and column counts and seed; the arrays have
// exactly the extent the routine documents: 1111 x min(nrows, 31) packed
// rows and one shift per coordinate.
#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int nrows = in.integer();
  int ncols = in.integer();
  int dimension = in.bounded(-3, 1200);
  int seed = in.integer();
  if (in.integer() & 1) nrows = nrows & 63;
  if (in.integer() & 1) ncols = ncols & 63;
  const int rows = nrows < 0 ? 0 : (nrows > 31 ? 31 : nrows);
  const int columns = ncols < 0 ? 0 : (ncols > 31 ? 31 : ncols);
  Exact<int> lower(1111 * static_cast<std::size_t>(rows));
  Exact<int> shift(at_least_zero(dimension));
  in.fill(lower.data, lower.size);
  in.fill(shift.data, shift.size);
  sgenscrml_(&nrows, lower.data, shift.data, &dimension, &ncols, &seed);
  const int coordinates = dimension < 1111 ? dimension : 1111;
  const unsigned long long row_limit = 1ull << columns;
  for (int i = 0; i < coordinates; ++i) {
    require(shift[i] >= 0 && static_cast<unsigned long long>(shift[i]) < (1ull << rows));
    for (int j = 1; j <= rows; ++j) {
      const unsigned row = static_cast<unsigned>(lower[i + (j - 1) * 1111]);
      require(row < row_limit);
      if (j <= columns) {
        // Column k sits at bit columns - k: the diagonal is set and every
        // column right of it is clear.
        const unsigned diagonal = 1u << (columns - j);
        require((row & diagonal) != 0u && (row & (diagonal - 1u)) == 0u);
      }
    }
  }
  return 0;
}
