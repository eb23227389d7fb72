// Scrambled Sobol initialisation (modes 1 to 3) through initsobol_ and
// sobol_f_, against the published vectors and the literal reference.
#include <climits>
#include <cmath>
#include <random>
#include <vector>

#include "reference_scrambling.h"
#include "sobol_fixture.h"

namespace {

using lodiseq_test::kBits;
using lodiseq_test::kTwo30;
using lodiseq_test::SobolSequence;

// Turns coordinates back into the 30-bit integers they were scaled from, so expected values can be
// written as integers: 0.30525791086256504 gives 327768186.
std::vector<int> scaled(const std::vector<double>& values) {
  std::vector<int> out;
  for (double v : values) out.push_back(static_cast<int>(v * kTwo30));
  return out;
}

// What one mode must produce for dimension 3 and seed 4711. start holds the scaled state after
// initialisation, first_column the first direction integer of each coordinate, and first_point the
// first draw.
struct ModeCase {
  int mode;
  int final_seed;
  std::vector<int> start;
  std::vector<int> first_column;
  std::vector<int> first_point;
  double state1;
  std::vector<int> coordinate1;  // directions(1, 1..5)
};

// Found by GoogleTest through argument-dependent lookup, so a failing case is named by its mode
// rather than by a dump of its bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class ScrambledDimension3Seed4711 : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ScrambledDimension3Seed4711, GivesThePublishedState) {
  const ModeCase& c = GetParam();
  SobolSequence s(3, 4711);
  s.initialise(c.mode);
  EXPECT_EQ(s.seed, c.final_seed);
  EXPECT_EQ(s.scale, 1073741824);
  EXPECT_EQ(s.counter, 0);
  EXPECT_EQ(scaled(s.state.values()), c.start);
  EXPECT_SAME_DOUBLE(s.state[0], c.state1);
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(s.direction(j, 1), c.first_column[j - 1]);
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.direction(1, k), c.coordinate1[k - 1]);
  // The first point is the start combined by exclusive or with the first direction integers; in
  // mode 1, 327768186 ^ 729344998 = 955364252. It is drawn last because the checks above concern
  // the state that initialisation leaves.
  EXPECT_EQ(scaled(s.draw(1)), c.first_point);
  EXPECT_TRUE(s.intact());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ScrambledDimension3Seed4711,
    ::testing::Values(ModeCase{1,
                               1505012099,
                               {327768186, 1011066087, 335751854},
                               {729344998, 887503374, 729800022},
                               {955364252, 145071849, 1065154552},
                               0.30525791086256504,
                               {729344998, 478161476, 185015154, 107448770, 59493003}},
                      ModeCase{2,
                               1006299458,
                               {394699890, 315003378, 24920778},
                               {536870912, 536870912, 536870912},
                               {931570802, 851874290, 561791690},
                               0.36759291775524616,
                               {536870912, 268435456, 134217728, 67108864, 436207616}},
                      ModeCase{3,
                               416142708,
                               {285518201, 740056172, 489724125},
                               {729344998, 887503374, 729800022},
                               {981222047, 419063394, 911164811},
                               0.2659095460548997,
                               {729344998, 939049378, 185015154, 299940084, 426535181}}));

TEST(ScrambledSobol, OwenPointsAfterTheFirst) {
  SobolSequence s(3, 4711);
  s.initialise(1);
  // Four points in three coordinates, so row i of coordinate j sits at (i - 1) + 4 * (j - 1).
  const std::vector<int> points = scaled(s.draw(4));
  // Column-major: rows 2 to 4 of each coordinate.
  EXPECT_EQ((std::vector<int>{points[1], points[5], points[9]}),
            (std::vector<int>{611424728, 626270614, 788692017}));
  EXPECT_EQ((std::vector<int>{points[2], points[6], points[10]}),
            (std::vector<int>{252277310, 296885144, 75342183}));
  EXPECT_EQ((std::vector<int>{points[3], points[7], points[11]}),
            (std::vector<int>{68053324, 739987587, 822686029}));
}

// Mode 1 draws coordinate by coordinate and mode 2 draws one matrix for all, so adding coordinates
// cannot disturb the first three. Mode 3 is left out because its upper matrix starts at a draw
// that depends on the dimension.
TEST(ScrambledSobol, ModesOneAndTwoDoNotDependOnTheDimension) {
  for (int mode : {1, 2}) {
    SobolSequence small(3, 4711);
    SobolSequence large(200, 4711);
    small.initialise(mode);
    large.initialise(mode);
    for (int j = 1; j <= 3; ++j) {
      EXPECT_SAME_DOUBLE(small.state[j - 1], large.state[j - 1]);
      for (int k = 1; k <= kBits; ++k) EXPECT_EQ(small.direction(j, k), large.direction(j, k));
    }
  }
}

TEST(ScrambledSobol, ModeThreeDrawsTheUpperMatrixAfterAllLowerOnes) {
  SobolSequence s(1, 4711);
  s.initialise(3);
  // In dimension 3 the same seed gives coordinate 1 the start 285518201. Here the upper matrix
  // begins after 465 draws instead of 1395, so it holds different bits.
  EXPECT_EQ(static_cast<int>(s.state[0] * kTwo30), 774436316);
  EXPECT_EQ(s.seed, 1827885156);
}

// 30 shift bits and 30 * 29 / 2 = 435 matrix bits make 465 draws. One lower matrix and one upper
// matrix therefore leave the same seed, and for mode 2 this holds at any dimension.
TEST(ScrambledSobol, FourHundredSixtyFiveDrawsPerMatrix) {
  SobolSequence owen(1, 4711);
  owen.initialise(1);
  EXPECT_EQ(owen.seed, 1006299458);
  for (int d : {1, 3, 1111}) {
    SobolSequence faure_tezuka(d, 4711);
    faure_tezuka.initialise(2);
    EXPECT_EQ(faure_tezuka.seed, 1006299458) << d;
  }
}

TEST(ScrambledSobol, FirstColumnOfModeTwoIsUnchanged) {
  SobolSequence s(1111, 99);
  s.initialise(2);
  // Column 1 of a unit upper triangular matrix has its only 1 in row 1, so the product keeps the
  // first direction integer, 2^29, whatever the seed.
  for (int j = 1; j <= 1111; ++j) ASSERT_EQ(s.direction(j, 1), 1 << 29) << j;
}

TEST(ScrambledSobol, SeedZeroIsTheUnscrambledSequence) {
  SobolSequence plain(20);
  plain.initialise(0);
  // Zero is a fixed point of the generator and 2147483647 steps to it at the first draw. Every
  // drawn bit is then 0, which makes the matrices identities and the shifts zero.
  for (int seed : {0, 2147483647}) {
    for (int mode : {1, 2, 3}) {
      SobolSequence s(20, seed);
      s.initialise(mode);
      EXPECT_EQ(s.directions.values(), plain.directions.values()) << seed << "," << mode;
      EXPECT_EQ(s.state.values(), std::vector<double>(20, 0.0));
      EXPECT_EQ(s.seed, 0);
    }
  }
}

TEST(ScrambledSobol, RepeatsWhateverCallsCameBetween) {
  SobolSequence first(7, -123456);
  first.initialise(3);
  // Other modes, seeds and the full dimension run in between, so anything an earlier call left
  // behind in the library would show up in the second result.
  for (int mode : {1, 2, 0, 3}) {
    SobolSequence other(1111, mode * 1000 + 1);
    other.initialise(mode);
    other.draw(10);
  }
  SobolSequence second(7, -123456);
  second.initialise(3);
  EXPECT_EQ(first.directions.values(), second.directions.values());
  EXPECT_EQ(first.state.values(), second.state.values());
  EXPECT_EQ(first.seed, second.seed);
}

TEST(ScrambledSobol, DriverInitialisesWithTheScramblingAndSeedItIsGiven) {
  SobolSequence direct(3, 4711);
  direct.initialise(3);
  SobolSequence driven(3, 4711);
  driven.scrambling = 3;
  // driven never calls initialise itself, so the work has to happen inside this draw. The seed it
  // leaves is the mode 3 value for dimension 3 in the table above.
  const std::vector<double> points = driven.draw(5, 1);
  EXPECT_EQ(driven.seed, 416142708);
  EXPECT_EQ(points, direct.draw(5, 0));
  EXPECT_EQ(driven.directions.values(), direct.directions.values());
}

// The reference from unscrambled direction integers: everything the
// initialisation writes back, compared bit for bit.
void expect_matches_reference(int d, int mode, int seed) {
  // The unscrambled integers come from the library's own mode 0, so this comparison tests the
  // scrambling and not the direction numbers themselves.
  SobolSequence plain(d);
  plain.initialise(0);
  std::vector<int> v = plain.directions.values();
  std::vector<int> start;
  int reference_seed = seed;
  reference::scramble(d, v, start, mode, &reference_seed);

  SobolSequence s(d, seed);
  s.initialise(mode);
  ASSERT_EQ(s.directions.values(), v) << d << "," << mode << "," << seed;
  ASSERT_EQ(s.seed, reference_seed) << d << "," << mode << "," << seed;
  for (int j = 0; j < d; ++j) {
    // The start is an integer below 2^30, so scaling it by a power of two is exact and the doubles
    // can be compared to the last bit.
    ASSERT_TRUE(lodiseq_test::same_double(s.state[j], start[j] * (1.0 / kTwo30)))
        << d << "," << mode << "," << seed << ": " << j;
  }
  EXPECT_EQ(s.scale, 1073741824);
  EXPECT_EQ(s.counter, 0);
  EXPECT_TRUE(s.intact());
}

TEST(ScrambledSobol, MatchesTheDigitByDigitReference) {
  // The fixed seeds sit at the generator's edges: 0 and both signs of 2147483647 collapse to zero,
  // while INT_MIN and 2147483646 step to the same next seed.
  std::vector<int> seeds = {0, 1, -1, 4711, 2147483647, -2147483647, INT_MIN, 2147483646};
  std::mt19937 random(1111);
  for (int i = 0; i < 12; ++i) seeds.push_back(static_cast<int>(random()));
  for (int mode : {1, 2, 3}) {
    for (int seed : seeds) {
      for (int d : {1, 2, 3, 17, 41, 100}) expect_matches_reference(d, mode, seed);
    }
  }
}

TEST(ScrambledSobol, MatchesTheReferenceAtTheLargestDimension) {
  // 1111 is also the most coordinates the reference's own stores can hold.
  for (int mode : {1, 2, 3}) {
    for (int seed : {4711, -98765, 1234567891}) expect_matches_reference(1111, mode, seed);
  }
}

TEST(ScrambledSobol, CoordinatesBeyondTheTablesAreNaNAndDrawNothing) {
  SobolSequence wide(1113, 4711);
  SobolSequence full(1111, 4711);
  wide.initialise(3);
  full.initialise(3);
  // Equal seeds show that the two extra coordinates consumed no draws. Had they done so, the upper
  // matrix drawn afterwards would differ too, and with it every coordinate compared below.
  EXPECT_EQ(wide.seed, full.seed);
  for (int j = 1; j <= 1113; ++j) {
    for (int k = 1; k <= kBits; ++k) {
      ASSERT_EQ(wide.direction(j, k), j <= 1111 ? full.direction(j, k) : 0);
    }
    if (j <= 1111) {
      EXPECT_SAME_DOUBLE(wide.state[j - 1], full.state[j - 1]);
    } else {
      EXPECT_TRUE(std::isnan(wide.state[j - 1]));
    }
  }
  EXPECT_TRUE(wide.intact());
}

// With dimension 0 there is nothing to scramble, yet the seed must still advance by the 465 draws
// of the upper matrix.
TEST(ScrambledSobol, UpperMatrixIsDrawnEvenWithoutCoordinates) {
  SobolSequence s(0, 4711);
  s.initialise(2);
  EXPECT_EQ(s.seed, 1006299458);
  EXPECT_EQ(s.scale, 1073741824);
  EXPECT_TRUE(s.intact());
}

// Aligned blocks of 2^m consecutive points (by step count) hit every interval
// of width 2^-m once in every coordinate, scrambled or not.
TEST(SobolProperty, AlignedBlocksStratifyEveryCoordinateInEveryMode) {
  const int m = 9;
  for (int mode : {0, 1, 2, 3}) {
    SobolSequence s(1111, 20261222);
    s.initialise(mode);
    // 1536 points. points[n - 1] is the state after n steps, so block 1 covers steps 512 to 1023
    // and block 2 steps 1024 to 1535. Block 0 is left out because step 0, the start itself, is not
    // among the drawn points.
    const int npoints = 3 << m;  // states after 1 .. 3 * 2^m steps
    const std::vector<double> points = s.draw(npoints);
    for (int j = 0; j < 1111; ++j) {
      for (int block = 1; block < 3; ++block) {
        std::vector<char> seen(1 << m, 0);
        for (int n = block << m; n < (block + 1) << m; ++n) {
          const double x = points[(n - 1) + static_cast<std::size_t>(npoints) * j];
          const int cell = static_cast<int>(std::ldexp(x, m));
          // 512 points that stay in range and never repeat a cell must fill all 512 cells, so no
          // separate check for empty cells is needed.
          ASSERT_TRUE(cell >= 0 && cell < (1 << m) && !seen[cell])
              << "mode " << mode << ", coordinate " << j + 1 << ", step " << n;
          seen[cell] = 1;
        }
      }
    }
  }
}

}  // namespace
