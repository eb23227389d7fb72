// sqnorm_ and hqnorm_ through their exported C entry points: the returned
// double and the value left behind in the argument, to the last bit.
#include <cmath>
#include <limits>

#include "binding/routines.h"
#include "test_support.h"

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct NormalCase {
  double prob;
  double result;
  double left;  // what the argument holds afterwards
};

void PrintTo(const NormalCase& c, std::ostream* os) { *os << lodiseq_test::show(c.prob); }

const NormalCase kNormalCases[] = {
    {0.5, 0.0, 0.5},
    {0.25, -0.6744897698595307, 0.25},
    {0.75, 0.6744897698595307, 0.75},
    // 1 - 0.975 is not 0.025 in binary64: the two differ in the last digit.
    {0.975, 1.9599640139753476, 0.975},
    {0.025, -1.9599640139753478, 0.025},
    {0.1, -1.2815515790483505, 0.1},
    {0.9, 1.2815515790483505, 0.9},
    {0.3333333333333333, -0.43072733539499586, 0.3333333333333333},
    {0.2, -0.8416212414824067, 0.2},
    {0.4999999999999999, -3.705239826068407e-08, 0.4999999999999999},
    {0.5000000000000001, 3.705239826068407e-08, 0.5000000000000001},
    // Just above the lower bound: evaluated, not replaced.
    {1.0000000000000002e-6, -4.75342433039567, 1.0000000000000002e-6},
    {1e-6, -4.75342433039567, 1e-6},
    {0.0, -4.75342433039567, 1e-6},
    {-1.0, -4.75342433039567, 1e-6},
    {-kInf, -4.75342433039567, 1e-6},
    // The upper bound is evaluated at 1 - 0.999999, so it is no mirror image.
    {0.999999, 4.753424330389858, 0.999999},
    {1.0, 4.753424330389858, 0.999999},
    {2.0, 4.753424330389858, 0.999999},
    {kInf, 4.753424330389858, 0.999999},
    {kNaN, kNaN, kNaN},
};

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
