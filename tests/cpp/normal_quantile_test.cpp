// The R interface's normal transform, AS 241 with the library's logarithm:
// accurate to 1e-15 relative against mpmath over [2^-60, 1 - 2^-53]
// (tests/cpp/data/normal_quantile_reference.txt), exactly antisymmetric,
// monotone, -Inf and Inf at 0 and 1, finite everywhere between.
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <vector>

#include "normal/normal_quantile.h"
#include "test_support.h"

namespace {

using lodiseq::normal_quantile;
using lodiseq_test::from_bits;
using lodiseq_test::same_double;

TEST(NormalQuantile, WithinOneInTenToTheFifteenOfTheTrueQuantile) {
  std::FILE* file = std::fopen(LODISEQ_TEST_DATA "/normal_quantile_reference.txt", "r");
  ASSERT_NE(file, nullptr);
  char line[128];
  int rows = 0;
  double worst = 0.0;
  while (std::fgets(line, sizeof line, file)) {
    unsigned long long p, q;
    // A row is kept only when it yields two hexadecimal words; comment lines and blank ones are
    // skipped. The words are the bit patterns of p and its quantile, so no decimal rounding enters
    // the comparison.
    if (line[0] == '#' || std::sscanf(line, "%llx %llx", &p, &q) != 2) continue;
    ++rows;
    const double want = from_bits(q);
    const double got = normal_quantile(from_bits(p));
    // The relative error below divides by the expected value, so a zero quantile is compared
    // directly instead.
    if (want == 0.0) {
      EXPECT_EQ(got, 0.0);
      continue;
    }
    const double error = std::fabs(got - want) / std::fabs(want);
    if (error > worst) worst = error;
    EXPECT_LE(error, 1e-15) << "p = " << from_bits(p);
  }
  std::fclose(file);
  // Without a floor on the row count, an empty or unparsable reference would pass with no
  // comparison made.
  EXPECT_GT(rows, 10000);
  EXPECT_GT(worst, 0.0);
}

TEST(NormalQuantile, AntisymmetricMonotoneAndInfiniteOnlyAtTheEnds) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> half(0.5, 1.0);
  for (int i = 0; i < 100000; ++i) {
    const double p = half(random);
    // For p in [0.5, 1) the subtraction 1.0 - p is exact, so both arguments are true mirror images
    // and the results can be compared bit for bit.
    ASSERT_TRUE(same_double(normal_quantile(1.0 - p), -normal_quantile(p))) << p;
  }
  // Every multiple of 2^-16, and a sweep through the tail in ulps.
  double previous = normal_quantile(0.0);
  for (int k = 1; k <= 65536; ++k) {
    const double q = normal_quantile(k * 0x1p-16);
    ASSERT_GE(q, previous) << k;
    previous = q;
  }
  previous = normal_quantile(0.0);
  // Among the smallest subnormals p * 1.0001 rounds back to p, so nextafter is what guarantees
  // progress: 2^-1074 steps to 2^-1073. For larger p the factor dominates and keeps the sweep
  // short.
  for (double p = 0x1p-1074; p < 1e-300; p = std::nextafter(p * 1.0001, 1.0)) {
    const double q = normal_quantile(p);
    ASSERT_GE(q, previous) << p;
    previous = q;
  }
  EXPECT_TRUE(same_double(normal_quantile(0.0), -std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(same_double(normal_quantile(1.0), std::numeric_limits<double>::infinity()));
  EXPECT_TRUE(same_double(normal_quantile(0.5), 0.0));
  EXPECT_NEAR(normal_quantile(0x1p-1074), -38.4674056, 1e-6);
  EXPECT_TRUE(same_double(normal_quantile(1.0 - 0x1p-53), -normal_quantile(0x1p-53)));
  // The first value evaluates to -1e-300, just below 0, and the second is the next double above 1.
  for (double bad : {-0.0 - 1e-300, 1.0000000000000002, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
    EXPECT_TRUE(std::isnan(normal_quantile(bad))) << bad;
  }
}

}  // namespace
