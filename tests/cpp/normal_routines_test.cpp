// sqnorm_ and hqnorm_ through their exported C entry points: the returned
// double and the value left behind in the argument, to the last bit.
#include <cmath>

#include "binding/routines.h"
#include "normal_cases.h"
#include "test_support.h"

namespace lodiseq_test {

// Found by argument-dependent lookup: tests are named by the value they take.
void PrintTo(const NormalCase& c, std::ostream* os) { *os << show(c.prob); }

}  // namespace lodiseq_test

namespace {

using lodiseq_test::kNormalCases;
using lodiseq_test::NormalCase;

class NormalTransform : public ::testing::TestWithParam<NormalCase> {};

TEST_P(NormalTransform, SqnormReturnsQuantileAndWritesBackClamp) {
  const NormalCase& c = GetParam();
  double prob = c.prob;
  EXPECT_SAME_DOUBLE(sqnorm_(&prob), c.result);
  EXPECT_SAME_DOUBLE(prob, c.left);
}

TEST_P(NormalTransform, HqnormIsTheSameRoutine) {
  const NormalCase& c = GetParam();
  double a = c.prob;
  double b = c.prob;
  EXPECT_SAME_DOUBLE(hqnorm_(&a), sqnorm_(&b));
  EXPECT_SAME_DOUBLE(a, b);
}

INSTANTIATE_TEST_SUITE_P(KnownValues, NormalTransform, ::testing::ValuesIn(kNormalCases));

TEST(NormalTransform, ZeroHalfReturnsPositiveZero) {
  double prob = 0.5;
  EXPECT_FALSE(std::signbit(sqnorm_(&prob)));
}

TEST(NormalTransform, HqnormMatchesSqnormAcrossTheUnitInterval) {
  for (int i = -5; i <= 1005; ++i) {
    double a = i / 1000.0;
    double b = a;
    ASSERT_TRUE(lodiseq_test::same_double(hqnorm_(&a), sqnorm_(&b))) << i;
    ASSERT_TRUE(lodiseq_test::same_double(a, b)) << i;
  }
}

}  // namespace
