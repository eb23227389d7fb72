// The discrepancies against a plain transcription of their closed forms,
// and stored values that every build (two lanes, four lanes, other
// processors and systems) must give to the last bit; and the randomised
// Halton points' stored checksum.
#include <cmath>
#include <cstdint>
#include <vector>

#include "discrepancy/discrepancy.h"
#include "halton/scrambled_halton.h"
#include "test_support.h"

namespace {

using lodiseq::Discrepancy;

// A fixed xorshift stream, identical on every call, whose top 53 bits scaled by 2^-53 give exact
// doubles in [0, 1). The stored checksum below depends on this seed and these shifts. The values
// are read column by column: coordinate k of point i is x[i + k * n].
std::vector<double> points(int n, int d) {
  std::vector<double> x(static_cast<std::size_t>(n) * d);
  std::uint64_t s = 0x9E3779B97F4A7C15ull;
  for (double& v : x) {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    v = static_cast<double>(s >> 11) * 0x1p-53;
  }
  return x;
}

// The formulas as written, in long double sums (the test's own arithmetic).
double plain(const std::vector<double>& x, int n, int d, Discrepancy m) {
  // singles sums one product per point, and pairs one per ordered pair, including each point with
  // itself.
  long double pairs = 0, singles = 0;
  for (int i = 0; i < n; ++i) {
    long double s = 1;
    for (int k = 0; k < d; ++k) {
      const long double a = std::fabs(x[i + k * n] - 0.5L);
      // The wrap-around form has no single-point term, so its product stays 1 and the sum is not
      // used.
      s *= m == Discrepancy::CENTRED   ? 1 + a / 2 - a * a / 2
           : m == Discrepancy::MIXTURE ? 5.0L / 3 - a / 4 - a * a / 4
           : m == Discrepancy::L2_STAR ? (1 - x[i + k * n] * static_cast<long double>(x[i + k * n])) / 2
                                       : 1;
    }
    singles += s;
    for (int j = 0; j < n; ++j) {
      long double p = 1;
      for (int k = 0; k < d; ++k) {
        const long double xi = x[i + k * n], xj = x[j + k * n];
        const long double ai = std::fabs(xi - 0.5L), aj = std::fabs(xj - 0.5L), t = std::fabs(xi - xj);
        p *= m == Discrepancy::CENTRED       ? 1 + ai / 2 + aj / 2 - t / 2
             : m == Discrepancy::WRAP_AROUND ? 1.5L - t * (1 - t)
             : m == Discrepancy::MIXTURE     ? 1.875L - ai / 4 - aj / 4 - 0.75L * t + t * t / 2
                                             : 1 - (xi > xj ? xi : xj);
      }
      pairs += p;
    }
  }
  const long double nn = n;
  switch (m) {
    // For one centred point at 0.5 in one dimension, both products are 1 and the result is 13/12 -
    // 2 + 1 = 1/12.
    case Discrepancy::CENTRED: return static_cast<double>(std::pow(13.0L / 12, d) - 2 * singles / nn + pairs / (nn * nn));
    case Discrepancy::WRAP_AROUND: return static_cast<double>(-std::pow(4.0L / 3, d) + pairs / (nn * nn));
    case Discrepancy::MIXTURE: return static_cast<double>(std::pow(19.0L / 12, d) - 2 * singles / nn + pairs / (nn * nn));
    // Only this measure takes the square root; the other three are returned without it.
    case Discrepancy::L2_STAR: return static_cast<double>(std::sqrt(std::pow(1.0L / 3, d) - 2 * singles / nn + pairs / (nn * nn)));
  }
  // Reached only for a value outside the four enumerators.
  return 0;
}

// Two separate demands: closeness to the plain formulas, and exact bits through one FNV-1a hash
// over all twenty results. The hash depends on the order of shapes and methods, so adding or
// reordering a case changes the stored value.
TEST(Discrepancy, MatchesTheFormulasAndTheStoredBits) {
  struct Shape {
    int n, d;
  };
  // Sizes 1, 3, 9 and 517 are not multiples of two or four, so loops over lanes are left with a
  // remainder.
  const Shape shapes[] = {{1, 1}, {3, 2}, {9, 3}, {100, 5}, {517, 7}};
  std::uint64_t checksum = 14695981039346656037ull;
  for (const Shape& shape : shapes) {
    const std::vector<double> x = points(shape.n, shape.d);
    std::vector<double> scratch(lodiseq::discrepancy_scratch(shape.n, shape.d));
    for (int m = 0; m < 4; ++m) {
      const Discrepancy method = static_cast<Discrepancy>(m);
      const double got = lodiseq::discrepancy(x.data(), shape.n, shape.d, method, scratch.data());
      const double want = plain(x, shape.n, shape.d, method);
      EXPECT_NEAR(got, want, 1e-12 * std::fabs(want)) << shape.n << " x " << shape.d << ", " << m;
      // Bytes are taken from the lowest up by shifting, so the hash does not depend on the byte
      // order of the machine.
      const std::uint64_t bits = lodiseq_test::bits_of(got);
      for (int i = 0; i < 8; ++i) {
        checksum ^= (bits >> (8 * i)) & 0xFFu;
        checksum *= 1099511628211ull;
      }
    }
  }
  EXPECT_EQ(checksum, 0x072e1c7d802641c7ull);
}

TEST(RandomisedHalton, StoredChecksumAndStrata) {
  std::uint64_t checksum = 14695981039346656037ull;
  const int bases[] = {2, 3, 5, 7, 104729, 2147483629};
  for (int j = 0; j < 6; ++j) {
    std::vector<double> out(1000);
    lodiseq::scrambled_halton_column(out.data(), 1000, 12345 * j, bases[j], 0x0123456789ABCDEFull, j);
    for (double v : out) {
      // Both ends are excluded, so neither 0 nor 1 may come out, even for the base close to 2^31.
      ASSERT_TRUE(v > 0.0 && v < 1.0) << bases[j];
      const std::uint64_t bits = lodiseq_test::bits_of(v);
      for (int i = 0; i < 8; ++i) {
        checksum ^= (bits >> (8 * i)) & 0xFFu;
        checksum *= 1099511628211ull;
      }
    }
  }
  EXPECT_EQ(checksum, 0x8f84701f81205b20ull);
  // 3^6 points from a multiple of 3^6, base 3: one in each interval of 3^-6.
  std::vector<double> out(729);
  lodiseq::scrambled_halton_column(out.data(), 729, 2 * 729, 3, 42, 1);
  std::vector<int> seen(729, 0);
  // The truncated product is the number of the interval that holds v; for example, 0.5 * 729 =
  // 364.5 falls in interval 364.
  for (double v : out) ++seen[static_cast<int>(v * 729)];
  for (int count : seen) EXPECT_EQ(count, 1);
}

}  // namespace
