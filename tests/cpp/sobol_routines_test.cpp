// The unscrambled Sobol routines through their exported C entry points.
#include <climits>
#include <cmath>
#include <vector>

#include "sobol_fixture.h"

namespace {

using lodiseq_test::kBits;
using lodiseq_test::kTwo30;
using lodiseq_test::same_double;
using lodiseq_test::SobolSequence;

// Checks the direction table, the single step and the driver against known values and against
// properties that any table must satisfy. An initialising call fills the directions and zeroes
// state and counter; each later step flips one direction into the scaled state and adds one to the
// counter, and the driver stores the state as a row of the point matrix. Since state and counter
// live in the fixture, consecutive draws continue one sequence, which several tests rely on.
TEST(SobolInitialise, Dimension3StartsAtTheOriginWithLeftAlignedDirections) {
  SobolSequence s(3, 4711);
  s.initialise();
  EXPECT_EQ(s.state.values(), std::vector<double>(3, 0.0));
  EXPECT_EQ(s.scale, 1073741824);
  EXPECT_EQ(s.counter, 0);
  EXPECT_EQ(s.seed, 4711);  // mode 0 draws nothing
  // Column k holds an odd multiplier times 2^(30 - k): for coordinate 2, 805306368 is 3 * 2^28 and
  // 671088640 is 5 * 2^27.
  const int first_columns[3][4] = {
      {536870912, 268435456, 134217728, 67108864},
      {536870912, 805306368, 671088640, 1006632960},
      {536870912, 268435456, 939524096, 738197504},
  };
  for (int j = 1; j <= 3; ++j) {
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(s.direction(j, k), first_columns[j - 1][k - 1]);
  }
  EXPECT_EQ(s.direction(1, 30), 1);
  EXPECT_EQ(s.direction(2, 30), 858993459);
  EXPECT_EQ(s.direction(3, 30), 1023421741);
  EXPECT_TRUE(s.intact());
}

TEST(SobolInitialise, DirectionNumbersFollowSobolsRecurrence) {
  // Rows are coordinates 2 to 5; coordinate 1 is left out because its multipliers are all 1.
  const int expected[4][10] = {
      {1, 3, 5, 15, 17, 51, 85, 255, 257, 771},
      {1, 1, 7, 11, 13, 61, 67, 79, 465, 721},
      {1, 3, 7, 5, 7, 43, 49, 147, 439, 1013},
      {1, 1, 5, 3, 15, 51, 125, 141, 177, 759},
  };
  SobolSequence s(5);
  s.initialise();
  for (int j = 2; j <= 5; ++j) {
    for (int k = 1; k <= 10; ++k) {
      const int v = s.direction(j, k);
      // The low bits must be zero, or the shift on the next line would drop them unnoticed.
      EXPECT_EQ(v % (1 << (kBits - k)), 0) << j << "," << k;
      EXPECT_EQ(v >> (kBits - k), expected[j - 2][k - 1]) << j << "," << k;
    }
  }
}

TEST(SobolInitialise, EveryDirectionNumberIsOddAndBelowTwoToTheK) {
  SobolSequence s(1111);
  s.initialise();
  for (int j = 1; j <= 1111; ++j) {
    for (int k = 1; k <= kBits; ++k) {
      const int v = s.direction(j, k);
      const int m = v >> (kBits - k);
      ASSERT_EQ(m << (kBits - k), v) << j << "," << k;
      // An odd multiplier makes bit 30 - k the lowest one set in column k, so the columns are
      // independent under exclusive or and the points of a coordinate do not repeat early.
      ASSERT_TRUE(m % 2 == 1 && m < (1 << k)) << j << "," << k << ": " << m;
    }
  }
  EXPECT_TRUE(s.intact());
}

const double kEightPoints[8][3] = {
    {0.5, 0.5, 0.5},       {0.75, 0.25, 0.75},    {0.25, 0.75, 0.25},    {0.375, 0.375, 0.625},
    {0.875, 0.875, 0.125}, {0.625, 0.125, 0.375}, {0.125, 0.625, 0.875}, {0.1875, 0.3125, 0.3125},
};

TEST(SobolDriver, FirstEightPointsInThreeDimensionsColumnByColumn) {
  SobolSequence s(3);
  const std::vector<double> points = s.draw(8, 1);
  ASSERT_EQ(points.size(), 24u);
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 3; ++j) EXPECT_SAME_DOUBLE(points[i + 8 * j], kEightPoints[i][j]);
  }
  EXPECT_EQ(s.counter, 8);
  // The state left behind is the last point, from which the next call continues.
  EXPECT_EQ(s.state.values(), (std::vector<double>{0.1875, 0.3125, 0.3125}));
  EXPECT_TRUE(s.points_intact);
  EXPECT_TRUE(s.intact());
}

TEST(SobolDriver, DimensionOneFirstEightPoints) {
  SobolSequence s(1);
  EXPECT_EQ(s.draw(8, 1),
            (std::vector<double>{0.5, 0.75, 0.25, 0.375, 0.875, 0.625, 0.125, 0.1875}));
}

// Only init == 1 initialises; any other value continues the sequence.
class SobolContinuation : public ::testing::TestWithParam<int> {};

TEST_P(SobolContinuation, FivePointsThenThreeEqualEightAtOnce) {
  SobolSequence s(3);
  const std::vector<double> first = s.draw(5, 1);
  const std::vector<double> rest = s.draw(3, GetParam());
  for (int i = 0; i < 8; ++i) {
    for (int j = 0; j < 3; ++j) {
      // Each draw has its own row count, so the column stride is 5 in the first block and 3 in the
      // second.
      const double got = i < 5 ? first[i + 5 * j] : rest[(i - 5) + 3 * j];
      EXPECT_SAME_DOUBLE(got, kEightPoints[i][j]);
    }
  }
  EXPECT_EQ(s.counter, 8);
}

INSTANTIATE_TEST_SUITE_P(InitOtherThanOne, SobolContinuation, ::testing::Values(0, 2, -1));

TEST(SobolDriver, InitialisingTwiceRestartsTheSequence) {
  SobolSequence s(3);
  s.draw(5, 1);
  const std::vector<double> again = s.draw(1, 1);
  EXPECT_EQ(again, (std::vector<double>{0.5, 0.5, 0.5}));
  EXPECT_EQ(s.counter, 1);
}

// Each coordinate's first 2^n - 1 points are the multiples k / 2^n,
// 0 < k < 2^n, each exactly once.
void expect_stratified(int dimension, int n) {
  SobolSequence s(dimension);
  // Zero is the one multiple that is missing, hence 2^n - 1 points; for n = 2 they are 0.5, 0.75
  // and 0.25, so k runs 2, 3, 1.
  const int npoints = (1 << n) - 1;
  const std::vector<double> points = s.draw(npoints, 1);
  for (int j = 0; j < dimension; ++j) {
    std::vector<char> seen(static_cast<std::size_t>(1) << n, 0);
    for (int i = 0; i < npoints; ++i) {
      // Scaling by a power of two is exact, so a fraction left in the result comes from the point
      // itself.
      const double scaled = std::ldexp(points[i + static_cast<std::size_t>(npoints) * j], n);
      const long k = static_cast<long>(scaled);
      // A failed ASSERT leaves only this helper; the caller's loop goes on with the next n.
      ASSERT_TRUE(scaled == static_cast<double>(k) && k > 0 && k < (1L << n) && !seen[k])
          << "coordinate " << j + 1 << ", point " << i + 1 << ", n " << n;
      seen[k] = 1;
    }
  }
}

TEST(SobolDriver, LeadingPointsStratifyEveryCoordinate) {
  for (int n = 1; n <= 10; ++n) expect_stratified(1111, n);
}

// The matrix has 16 * 1048575 doubles, about 134 MB, and draw() briefly holds it twice while
// copying it out of the guarded array.
TEST(SobolDriver, LongRunsStratifyTheFirstCoordinates) { expect_stratified(16, 20); }

TEST(SobolDriver, NoPointsStillInitialises) {
  SobolSequence s(3);
  // A nonzero start shows that the state is reset even though no point is drawn.
  s.state[0] = 0.7;
  s.draw(0, 1);
  EXPECT_EQ(s.counter, 0);
  EXPECT_EQ(s.scale, 1073741824);
  EXPECT_EQ(s.state.values(), std::vector<double>(3, 0.0));
  EXPECT_TRUE(s.points_intact);
  s.draw(-4, 0);
  EXPECT_EQ(s.counter, 0);
}

TEST(SobolDriver, DimensionZeroStillCountsEverySteps) {
  SobolSequence s(0);
  s.counter = 5;
  s.draw(3, 0);
  EXPECT_EQ(s.counter, 8);
  EXPECT_TRUE(s.points_intact);
}

TEST(SobolDriver, TransformMapsEachUniformCoordinate) {
  SobolSequence uniform(3);
  SobolSequence normal(3);
  const std::vector<double> u = uniform.draw(64, 1);
  const std::vector<double> z = normal.draw(64, 1, -1);  // any nonzero flag transforms
  for (std::size_t i = 0; i < u.size(); ++i) {
    // sqnorm_ takes a pointer and can write a clamped value back, so it gets a copy.
    double p = u[i];
    EXPECT_SAME_DOUBLE(z[i], sqnorm_(&p));
  }
  EXPECT_SAME_DOUBLE(z[0], 0.0);
  EXPECT_SAME_DOUBLE(z[1], 0.6744897698595307);
}

TEST(SobolDriver, ClampByTheTransformIsCarriedInTheState) {
  SobolSequence normal(1);
  SobolSequence uniform(1);
  // Stops one point short of the clamp, with both sequences still at the same place.
  const std::vector<double> z = normal.draw(699049, 1, 1);
  uniform.draw(699049, 1, 0);
  // Point 699050 is 1 - 2^-20, at the upper bound: the transform writes
  // 0.999999 into the state, and every later point derives from it.
  std::vector<double> next = normal.draw(1, 0, 1);
  EXPECT_SAME_DOUBLE(next[0], 4.753424330389858);
  EXPECT_SAME_DOUBLE(normal.state[0], 0.999999);
  EXPECT_SAME_DOUBLE(uniform.draw(1, 0, 0)[0], 0.9999990463256836);
  next = normal.draw(1, 0, 1);
  // 0.999999 * 2^30 truncates to 1073740750, and counter 699050 is even, so column 1 takes off
  // 2^29 and leaves 536869838. The unclamped sequence goes from 1073740800 to 536869888, 50 units
  // higher.
  EXPECT_SAME_DOUBLE(normal.state[0], 536869838 / kTwo30);
  EXPECT_SAME_DOUBLE(normal.state[0], 0.49999899975955486);
  double p = 0.49999899975955486;
  EXPECT_SAME_DOUBLE(next[0], sqnorm_(&p));
  EXPECT_SAME_DOUBLE(uniform.draw(1, 0, 0)[0], 536869888 / kTwo30);
  EXPECT_EQ(normal.counter, 699051);
}

TEST(SobolStep, ContinuesFromAClampedValueByTruncation) {
  SobolSequence s(1);
  s.initialise();
  s.state[0] = 0.999999;
  // Counter 1 selects column 2, so 2^28 is flipped out of 1073740750, leaving 805305294.
  s.counter = 1;
  s.step();
  EXPECT_SAME_DOUBLE(s.state[0], 805305294 / kTwo30);
  EXPECT_SAME_DOUBLE(s.state[0], 0.7499989997595549);
  EXPECT_EQ(s.counter, 2);
}

}  // namespace
