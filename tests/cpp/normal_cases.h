// The published values of the inverse normal approximation: what it
// returns, and what it leaves in its argument. Shared by the tests that call
// it directly and the Windows program that reaches it through the DLL.
#ifndef LODISEQ_TESTS_NORMAL_CASES_H
#define LODISEQ_TESTS_NORMAL_CASES_H

#include <limits>

namespace lodiseq_test {

struct NormalCase {
  double prob;
  double result;
  double left;  // what the argument holds afterwards
};

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

constexpr NormalCase kNormalCases[] = {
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

}  // namespace lodiseq_test

#endif
