// sgenscrmu_ with an arbitrary order and seed; the arrays have exactly the
// documented extent, 31 x min(ndigits, 31) and min(ndigits, 31).
#include "binding/routines.h"
#include "fuzz_input.h"

using namespace lodiseq_fuzz;

// Runs the generator once, then requires that an order clamped to 0 leaves the seed alone, that
// shifts are bits, and that the matrix, stored by columns with stride 31, is unit upper
// triangular.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  int ndigits = in.integer();
  int seed = in.integer();
  // Masking to 0..63 makes small orders common; raw patterns would nearly all clamp to 0 or 31.
  if (in.integer() & 1) ndigits &= 63;
  const int n = ndigits < 0 ? 0 : (ndigits > 31 ? 31 : ndigits);
  Exact<int> upper(31 * static_cast<std::size_t>(n));
  Exact<int> shift(static_cast<std::size_t>(n));
  in.fill(upper.data, upper.size);
  in.fill(shift.data, shift.size);
  const int before = seed;
  sgenscrmu_(upper.data, shift.data, &ndigits, &seed);
  if (n == 0) require(seed == before);
  for (int l = 1; l <= n; ++l) {
    require(shift[l - 1] == 0 || shift[l - 1] == 1);
    for (int k = 1; k <= n; ++k) {
      const int entry = upper[(l - 1) + (k - 1) * 31];
      require(k == l ? entry == 1 : (k < l ? entry == 0 : (entry == 0 || entry == 1)));
    }
  }
  return 0;
}
