// The Halton routines through their exported C entry points.
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "binding/routines.h"
#include "test_support.h"

namespace {

using lodiseq_test::Guarded;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Holds what the entry points take by pointer and carry from call to call: dimension, bases, state
// and offset. The starting values 0.5 and -99 differ from what initialisation writes, so a missed
// write shows. At least one base is kept even for d <= 0, because the routine writes the first
// base regardless.
struct HaltonSequence {
  explicit HaltonSequence(int d) : dimension(d), bases(d > 1 ? d : 1), state(d > 0 ? d : 0, 0.5) {}

  void initialise() { inithalton_(&dimension, state.data(), bases.data(), &offset); }
  void step() { nexthalton_(&dimension, state.data(), bases.data(), &offset); }

  std::vector<double> draw(int npoints, int init = 0, int transform = 0) {
    // Both factors are tested first, so a negative count cannot turn into a huge unsigned size.
    const std::size_t n =
        npoints > 0 && dimension > 0 ? static_cast<std::size_t>(npoints) * dimension : 0;
    Guarded<double> points(n);
    halton_f_(points.data(), &npoints, &dimension, bases.data(), &offset, &init, &transform);
    // The buffer dies with this call, so its guard check is saved now; the flag tells about the
    // latest draw alone.
    points_intact = points.intact();
    return points.values();
  }

  // Stands in for initialise() when a test needs its own bases. Nothing is resized, so b must not
  // be longer than the bases already held.
  void set_bases(std::vector<int> b) {
    for (std::size_t j = 0; j < b.size(); ++j) bases[j] = b[j];
  }

  int dimension;
  Guarded<int> bases;
  Guarded<double> state;
  int offset = -99;
  bool points_intact = true;
};

// Column-major rows of a driver result, for comparison with row tables.
std::vector<double> row(const std::vector<double>& points, int npoints, int i) {
  std::vector<double> r;
  // Coordinate j of point i sits at i + j * npoints. With 6 points in 2 dimensions, row 1 reads
  // elements 1 and 7.
  for (std::size_t j = i; j < points.size(); j += npoints) r.push_back(points[j]);
  return r;
}

void expect_same_row(const std::vector<double>& actual, const std::vector<double>& expected) {
  // A failed ASSERT leaves this helper only, which keeps the loop from indexing past a shorter
  // row; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t j = 0; j < expected.size(); ++j) EXPECT_SAME_DOUBLE(actual[j], expected[j]) << j;
}

struct BasesCase {
  int dimension;
  std::vector<int> first;
  int last;
};

void PrintTo(const BasesCase& c, std::ostream* os) { *os << "dimension " << c.dimension; }

class HaltonBases : public ::testing::TestWithParam<BasesCase> {};

TEST_P(HaltonBases, AreTheFirstPrimes) {
  const BasesCase& c = GetParam();
  HaltonSequence h(c.dimension);
  h.initialise();
  const std::vector<int> bases = h.bases.values();
  EXPECT_EQ(std::vector<int>(bases.begin(), bases.begin() + c.first.size()), c.first);
  EXPECT_EQ(bases.back(), c.last);
  // The limit has to stay above the largest last base in the table, 1299709 for 100000 dimensions.
  EXPECT_EQ(bases, lodiseq_test::primes_up_to(2000000, c.dimension));
  EXPECT_EQ(h.state.values(), std::vector<double>(c.dimension, 0.0));
  // Indexing starts at 1, so the first point drawn is not the origin, which belongs to index 0.
  EXPECT_EQ(h.offset, 1);
  EXPECT_TRUE(h.bases.intact() && h.state.intact());
}

INSTANTIATE_TEST_SUITE_P(
    Dimensions, HaltonBases,
    ::testing::Values(BasesCase{1, {2}, 2}, BasesCase{2, {2, 3}, 3},
                      BasesCase{5, {2, 3, 5, 7, 11}, 11}, BasesCase{10, {2, 3, 5, 7}, 29},
                      BasesCase{20, {2, 3, 5, 7}, 71}, BasesCase{1000, {2, 3, 5, 7}, 7919},
                      BasesCase{1111, {2, 3, 5, 7}, 8933}, BasesCase{10000, {2, 3, 5, 7}, 104729},
                      BasesCase{100000, {2, 3, 5, 7}, 1299709}));

TEST(HaltonDriver, SixPointsInTwoDimensions) {
  HaltonSequence h(2);
  const std::vector<double> p = h.draw(6, 1);
  // Each value mirrors the digits of its index about the radix point. Index 4 is 100 in base 2,
  // giving 0.125, and 11 in base 3, giving 1/3 + 1/9 = 0.444.
  const std::vector<std::vector<double>> rows = {
      {0.5, 0.3333333333333333},   {0.25, 0.6666666666666666},  {0.75, 0.1111111111111111},
      {0.125, 0.4444444444444444}, {0.625, 0.7777777777777777}, {0.375, 0.2222222222222222}};
  for (int i = 0; i < 6; ++i) expect_same_row(row(p, 6, i), rows[i]);
  EXPECT_EQ(h.offset, 7);
  EXPECT_TRUE(h.points_intact);
}

TEST(HaltonDriver, FiveDimensionsUniformAndNormal) {
  HaltonSequence h(5);
  const std::vector<double> p = h.draw(3, 1);
  expect_same_row(row(p, 3, 0),
                  {0.5, 0.3333333333333333, 0.2, 0.14285714285714285, 0.09090909090909091});
  EXPECT_SAME_DOUBLE(p[2 + 3 * 2], 0.6000000000000001);  // digit 3 times the factor 0.2
  // Init 1 takes the offset from 4 back to 1, so this is the first point again, now transformed.
  // With one point the result is already a row.
  const std::vector<double> z = h.draw(1, 1, 1);
  expect_same_row(
      z, {0.0, -0.43072733539499586, -0.8416212414824067, -1.067570529084071, -1.335177752345793});
}

TEST(HaltonDriver, TwoDimensionsNormal) {
  HaltonSequence h(2);
  const std::vector<double> z = h.draw(3, 1, 1);
  expect_same_row(row(z, 3, 0), {0.0, -0.43072733539499586});
  // The second coordinate, 0.666..., is evaluated through 1 - p, which is not exactly the double
  // nearest 1/3, so its last digits differ from those in the first row.
  expect_same_row(row(z, 3, 1), {-0.6744897698595307, 0.4307273353949954});
  expect_same_row(row(z, 3, 2), {0.6744897698595307, -1.220640359409736});
}

struct StepCase {
  std::vector<int> bases;
  int offset;
  std::vector<double> point;
  int next_offset;
};

void PrintTo(const StepCase& c, std::ostream* os) {
  *os << "offset " << c.offset << " in base";
  for (int b : c.bases) *os << " " << b;
}

class HaltonStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(HaltonStep, GivesThePointForTheOffset) {
  const StepCase& c = GetParam();
  HaltonSequence h(static_cast<int>(c.bases.size()));
  h.set_bases(c.bases);
  h.offset = c.offset;
  h.step();
  expect_same_row(h.state.values(), c.point);
  EXPECT_EQ(h.offset, c.next_offset);
  EXPECT_TRUE(h.state.intact());
}

INSTANTIATE_TEST_SUITE_P(
    KnownPoints, HaltonStep,
    ::testing::Values(StepCase{{2, 3, 5}, 10, {0.3125, 0.37037037037037035, 0.08}, 11},
                      // The order of the digit arithmetic fixes the last bit.
                      StepCase{{3}, 5, {0.7777777777777777}, 6},
                      StepCase{{3}, 81, {0.004115226337448559}, 82},
                      StepCase{{2}, 1048576, {4.76837158203125e-07}, 1048577},
                      StepCase{{2}, 1048575, {0.9999990463256836}, 1048576},
                      StepCase{{2, 3, 5}, 0, {0.0, 0.0, 0.0}, 1},
                      // A negative index mirrors the radical inverse of its absolute value.
                      StepCase{
                          {2, 3, 5}, -6, {-0.375, -0.2222222222222222, -0.24000000000000002}, -5},
                      StepCase{{2}, INT_MAX, {1.0 - std::ldexp(1.0, -31)}, INT_MIN},
                      StepCase{{2}, INT_MIN, {-std::ldexp(1.0, -32)}, INT_MIN + 1},
                      // A base below 2 has no radical inverse: NaN, not a hang or a trap.
                      StepCase{{2, 1, 0, -1, -2, INT_MIN, 3},
                               7,
                               {0.875, kNaN, kNaN, kNaN, kNaN, kNaN, 0.5555555555555556},
                               8}));

TEST(HaltonDriver, BoundsOfTheTransformAtFarIndices) {
  HaltonSequence h(1);
  h.initialise();
  // Set after initialise(), which would put the offset back to 1. Index 2^20 - 1 gives 1 - 2^-20,
  // above 0.999999, and index 2^20 gives 2^-21, below 1e-6, so the two points hit both bounds.
  h.offset = 1048575;
  const std::vector<double> z = h.draw(2, 0, 1);
  EXPECT_SAME_DOUBLE(z[0], 4.753424330389858);
  EXPECT_SAME_DOUBLE(z[1], -4.75342433039567);
}

TEST(HaltonDriver, OriginWithoutInitialisation) {
  HaltonSequence h(3);
  h.initialise();
  h.offset = 0;
  expect_same_row(h.draw(1, 0), {0.0, 0.0, 0.0});
  // The draw above moved the offset to 1. Transformed, the zeros of the origin are raised to the
  // lower bound 1e-6 and so stay finite.
  h.offset = 0;
  expect_same_row(h.draw(1, 0, 1), std::vector<double>(3, -4.75342433039567));
}

TEST(HaltonDriver, OnlyInitOneInitialisesAndAnyNonzeroTransformTransforms) {
  for (int init : {0, 2, -1}) {
    HaltonSequence h(2);
    h.draw(2, 1);
    // Indices 1 and 2 are used up, so a continued sequence gives index 3; a restart would give 0.5
    // and 1/3.
    expect_same_row(h.draw(1, init), {0.75, 0.1111111111111111});
  }
  for (int transform : {-1, 2}) {
    HaltonSequence h(1);
    expect_same_row(h.draw(2, 1, transform), {0.0, -0.6744897698595307});
  }
}

TEST(HaltonDriver, ThreeThenThreeEqualSixAtOnce) {
  HaltonSequence whole(4);
  HaltonSequence parts(4);
  const std::vector<double> all = whole.draw(6, 1);
  const std::vector<double> a = parts.draw(3, 1);
  const std::vector<double> b = parts.draw(3, 0);
  for (int i = 0; i < 6; ++i) {
    expect_same_row(row(all, 6, i), i < 3 ? row(a, 3, i) : row(b, 3, i - 3));
  }
  EXPECT_EQ(whole.offset, 7);
  EXPECT_EQ(parts.offset, 7);
}

TEST(HaltonDriver, NoPointsStillInitialises) {
  HaltonSequence h(3);
  h.draw(0, 1);
  EXPECT_EQ(h.bases.values(), (std::vector<int>{2, 3, 5}));
  EXPECT_EQ(h.offset, 1);
  EXPECT_TRUE(h.points_intact);
}

TEST(HaltonDriver, NonPositiveDimensionWritesTheFirstBaseAndCounts) {
  for (int d : {0, -3}) {
    HaltonSequence h(d);
    h.draw(3, 1);
    EXPECT_EQ(h.bases[0], 2);
    // The offset starts at 1 and advances once for each of the 3 points, although no coordinate
    // exists to be written.
    EXPECT_EQ(h.offset, 4);
    EXPECT_TRUE(h.bases.intact() && h.points_intact);
  }
}

TEST(HaltonInitialise, NonPositiveDimensionLeavesTheState) {
  HaltonSequence h(0);
  h.initialise();
  EXPECT_EQ(h.bases[0], 2);
  EXPECT_EQ(h.offset, 1);
  EXPECT_TRUE(h.bases.intact() && h.state.intact());
}

TEST(HaltonDriver, OffsetWrapsPastTheLargestInteger) {
  HaltonSequence h(2);
  h.initialise();
  h.offset = INT_MAX - 1;
  // The three indices are INT_MAX - 1, INT_MAX and INT_MIN. Values are stored coordinate by
  // coordinate, so the wrapped third point is p[2] and p[5].
  const std::vector<double> p = h.draw(3, 0);
  EXPECT_GT(p[0], 0.0);
  EXPECT_GT(p[1], 0.0);
  EXPECT_LT(p[2], 0.0);  // index -2147483648: visibly outside the unit interval
  EXPECT_LT(p[5], 0.0);
  EXPECT_EQ(h.offset, INT_MIN + 1);
}

}  // namespace
