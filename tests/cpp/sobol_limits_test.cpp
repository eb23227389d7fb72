// What the Sobol routines do beyond the limits a caller is asked to keep:
// nothing outside the arrays as sized, no undefined behaviour, and NaN
// points where no valid point exists.
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "sobol_fixture.h"

namespace {

using lodiseq_test::kBits;
using lodiseq_test::kTwo30;
using lodiseq_test::SobolSequence;

// Drives the Sobol entry points through SobolSequence with dimensions, counters, states and
// scrambling modes outside their normal range. A test overwrites public fields of the fixture
// where needed, runs a step or a draw, then reads back state, counter and guard zones. The fixture
// starts with zero directions and a scale of -1, so tests that step or draw with init 0 call
// initialise() first and disturb a field only afterwards, because initialising resets state and
// counter.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(SobolLimits, CoordinatesBeyondTheTablesAreNaN) {
  SobolSequence wide(1113);
  SobolSequence full(1111);
  const std::vector<double> w = wide.draw(50, 1);
  const std::vector<double> f = full.draw(50, 1);
  EXPECT_TRUE(wide.intact());
  EXPECT_TRUE(wide.points_intact);
  // The two sequences have different strides in their direction arrays, so direction() is used on
  // both; coordinates 1112 and 1113 must hold zeros and yield NaN without changing the first 1111.
  for (int j = 1; j <= 1113; ++j) {
    for (int k = 1; k <= kBits; ++k) {
      ASSERT_EQ(wide.direction(j, k), j <= 1111 ? full.direction(j, k) : 0) << j << "," << k;
    }
    for (int i = 0; i < 50; ++i) {
      const double expected = j <= 1111 ? f[i + 50 * (j - 1)] : kNaN;
      ASSERT_TRUE(lodiseq_test::same_double(w[i + 50 * (j - 1)], expected)) << i << "," << j;
    }
  }
}

TEST(SobolLimits, NonPositiveDimensionWritesOnlyScaleAndCounter) {
  for (int d : {0, -1, INT_MIN}) {
    SobolSequence s(d);
    // Any value other than 0 shows the reset: with it the four steps end at 4, without it at 81.
    s.counter = 77;
    s.draw(4, 1);
    EXPECT_EQ(s.scale, 1073741824);
    EXPECT_EQ(s.counter, 4);
    EXPECT_TRUE(s.intact());
    EXPECT_TRUE(s.points_intact);
  }
}

TEST(SobolLimits, ExhaustedSequenceGivesNaNInsteadOfWrapping) {
  SobolSequence s(2);
  s.initialise();
  // The lowest zero bit of the counter picks the column: 2^30 - 3 ends in binary 01 and takes
  // column 2, 2^30 - 2 ends in 0 and takes column 1, while 2^30 - 1 is thirty ones and would need
  // column 31.
  s.counter = (1 << 30) - 3;
  const std::vector<double> points = s.draw(4, 0);
  // Counters 2^30 - 3 and 2^30 - 2 still have a column; 2^30 - 1 has none.
  for (int j = 0; j < 2; ++j) {
    EXPECT_FALSE(std::isnan(points[0 + 4 * j]));
    EXPECT_FALSE(std::isnan(points[1 + 4 * j]));
    EXPECT_TRUE(std::isnan(points[2 + 4 * j]));
    EXPECT_TRUE(std::isnan(points[3 + 4 * j]));
    EXPECT_TRUE(std::isnan(s.state[j]));
  }
  // Steps that give NaN are counted too: 2^30 - 3 plus 4.
  EXPECT_EQ(s.counter, (1 << 30) + 1);
  EXPECT_TRUE(s.intact());
}

struct CounterCase {
  int before;
  int after;
};

void PrintTo(const CounterCase& c, std::ostream* os) { *os << "counter " << c.before; }

class SobolCounterOutOfRange : public ::testing::TestWithParam<CounterCase> {};

TEST_P(SobolCounterOutOfRange, StepGivesNaNAndCountsWithoutOverflow) {
  SobolSequence s(3);
  s.initialise();
  s.counter = GetParam().before;
  s.step();
  EXPECT_EQ(s.counter, GetParam().after);
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isnan(s.state[j]));
  // Once NaN, a coordinate stays NaN even where the counter is valid again.
  s.counter = 0;
  // Counter 0 selects column 1, so only the NaN already in the state can make this result NaN.
  s.step();
  for (int j = 0; j < 3; ++j) EXPECT_TRUE(std::isnan(s.state[j]));
  EXPECT_TRUE(s.intact());
}

// The state is finite before each step, so the counter alone causes the NaN; INT_MAX stays put
// because adding one would overflow.
INSTANTIATE_TEST_SUITE_P(Counters, SobolCounterOutOfRange,
                         ::testing::Values(CounterCase{(1 << 30) - 1, 1 << 30},
                                           CounterCase{1 << 30, (1 << 30) + 1},
                                           CounterCase{INT_MAX, INT_MAX}, CounterCase{-1, 0},
                                           CounterCase{INT_MIN, INT_MIN + 1}));

struct StateCase {
  double before;
  double after;  // one step from counter 0, coordinate 1 (direction 2^29)
};

void PrintTo(const StateCase& c, std::ostream* os) { *os << lodiseq_test::show(c.before); }

class SobolStateOutOfRange : public ::testing::TestWithParam<StateCase> {};

TEST_P(SobolStateOutOfRange, ProductThatNoIntegerHoldsGivesNaN) {
  SobolSequence s(1);
  s.initialise();
  s.state[0] = GetParam().before;
  s.step();
  EXPECT_SAME_DOUBLE(s.state[0], GetParam().after);
}

// The state times 2^30 must fit an int: 2.0 gives 2^31, one too many, while -2.0 gives exactly
// INT_MIN, and flipping bit 29 yields -1610612736, or -1.5. In the last case -0.9 truncates to 0
// and steps to 0.5; rounding down to -1 would give about -0.5.
INSTANTIATE_TEST_SUITE_P(
    States, SobolStateOutOfRange,
    ::testing::Values(StateCase{kNaN, kNaN}, StateCase{2.0, kNaN},
                      StateCase{std::numeric_limits<double>::infinity(), kNaN},
                      StateCase{-2147483649.0 / kTwo30, kNaN},
                      // The extremes an Integer holds are still stepped exactly.
                      StateCase{2147483647 / kTwo30, (2147483647 ^ 536870912) / kTwo30},
                      StateCase{-2.0, -1.5},
                      // Truncation toward zero, as the conversion to Integer does.
                      StateCase{-0.9 / kTwo30, 0.5}));

TEST(SobolLimits, UnknownScramblingLeavesDirectionsAndScaleAndGivesNaN) {
  for (int mode : {4, -1, INT_MAX}) {
    SobolSequence s(2);
    s.initialise();
    const std::vector<int> directions = s.directions.values();
    // Marker values: an unknown mode must keep this scale but still reset the counter.
    s.scale = 12345;
    s.counter = 9;
    s.initialise(mode);
    EXPECT_EQ(s.directions.values(), directions);
    EXPECT_EQ(s.scale, 12345);
    EXPECT_EQ(s.counter, 0);
    EXPECT_TRUE(std::isnan(s.state[0]) && std::isnan(s.state[1]));
    EXPECT_TRUE(s.intact());
  }
}

}  // namespace
