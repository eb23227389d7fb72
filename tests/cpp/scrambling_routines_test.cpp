// unis_, sgenscrml_ and sgenscrmu_ through their exported C entry points,
// against the published vectors and the literal reference.
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "binding/routines.h"
#include "reference_scrambling.h"
#include "test_support.h"

namespace {

using lodiseq_test::Guarded;

// The leading dimensions the routines expect: entry (i, j), counted from 0, lies at i + j * 1111
// in the lower store and at i + j * 31 in the upper one, even for small matrices.
constexpr int kMaxDimension = 1111;
constexpr int kMaxDigits = 31;

TEST(Unis, FiveDrawsFromOne) {
  const int seeds[] = {16807, 282475249, 1622650073, 984943658, 1144108930};
  const double results[] = {7.826369259012501e-06, 0.1315377881362231, 0.755605322155149,
                            0.4586501318992397, 0.5327672373840474};
  int seed = 1;
  for (int i = 0; i < 5; ++i) {
    EXPECT_SAME_DOUBLE(unis_(&seed), results[i]);
    EXPECT_EQ(seed, seeds[i]);
  }
  // A long run from the same seed exposes a rare slip in the reduction that five steps could miss.
  seed = 1;
  for (int i = 0; i < 10000; ++i) unis_(&seed);
  EXPECT_EQ(seed, 1043618065);
}

// One step of the generator: the seed passed in, the seed left behind and the value returned.
struct UnisCase {
  int seed;
  int next;
  double result;
};

void PrintTo(const UnisCase& c, std::ostream* os) { *os << "seed " << c.seed; }

class UnisEdges : public ::testing::TestWithParam<UnisCase> {};

TEST_P(UnisEdges, StepsEveryIntegerSeed) {
  int seed = GetParam().seed;
  EXPECT_SAME_DOUBLE(unis_(&seed), GetParam().result);
  EXPECT_EQ(seed, GetParam().next);
}

// The edges of the integer range. Multiples of 2147483647 go to 0, and negative seeds wrap to a
// positive residue: -5 gives -84035 + 2147483647 = 2147399612. INT_MIN and 2147483646 are both -1
// modulo 2147483647, so they share a result. 127773 is the smallest positive seed whose quotient
// in the reduction is not 0.
INSTANTIATE_TEST_SUITE_P(Seeds, UnisEdges,
                         ::testing::Values(UnisCase{0, 0, 0.0}, UnisCase{2147483647, 0, 0.0},
                                           UnisCase{-2147483647, 0, 0.0},
                                           UnisCase{-5, 2147399612, 0.9999608681009204},
                                           UnisCase{2147483646, 2147466840, 0.9999921735779566},
                                           UnisCase{INT_MIN, 2147466840, 0.9999921735779566},
                                           UnisCase{127773, 2147480811, 0.9999986793318042}));

TEST(Unis, EqualsTheNonNegativeResidueForAnySeed) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 200000; ++i) {
    const int before = static_cast<int>(random());
    int seed = before;
    unis_(&seed);
    // The product needs 64 bits. The remainder takes the sign of the seed, so a negative one is
    // moved up by the modulus before comparing.
    const long long residue = (16807LL * before) % 2147483647LL;
    ASSERT_EQ(seed, residue < 0 ? residue + 2147483647LL : residue) << before;
  }
}

TEST(Sgenscrmu, FourDigitsFromSeed4711) {
  Guarded<int> matrix(kMaxDigits * 4);
  Guarded<int> shift(4);
  int ndigits = 4;
  int seed = 4711;
  sgenscrmu_(matrix.data(), shift.data(), &ndigits, &seed);
  EXPECT_EQ(shift.values(), (std::vector<int>{0, 0, 1, 0}));
  // Written as the matrix reads, row by row: ones on the diagonal, zeros below it and drawn bits
  // above. Ten draws are used, four for the shift and six for the entries.
  const int rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  for (int l = 0; l < 4; ++l) {
    for (int k = 0; k < 4; ++k) EXPECT_EQ(matrix[l + k * kMaxDigits], rows[l][k]) << l << k;
  }
  EXPECT_EQ(seed, 726349358);
  EXPECT_TRUE(matrix.intact() && shift.intact());
}

// One published call of sgenscrml_ from seed 4711. A packed row holds its first column in the
// highest of ncols bits, so with four columns row 1 is 8 (1000) and a third row of 10 reads 1010.
struct LowerCase {
  int nrows;
  int ncols;
  int dimension;
  std::vector<std::vector<int>> rows;  // packed rows per coordinate
  std::vector<int> shifts;
  int final_seed;
};

void PrintTo(const LowerCase& c, std::ostream* os) {
  *os << c.nrows << " rows, " << c.ncols << " columns, dimension " << c.dimension;
}

class SgenscrmlFrom4711 : public ::testing::TestWithParam<LowerCase> {};

TEST_P(SgenscrmlFrom4711, GivesThePublishedMatrices) {
  // A copy, because the routine takes its sizes through non-const pointers.
  LowerCase c = GetParam();
  // The fill of 77 makes untouched entries recognisable afterwards.
  Guarded<int> matrices(kMaxDimension * c.nrows, 77);
  Guarded<int> shift(c.dimension, 77);
  int seed = 4711;
  sgenscrml_(&c.nrows, matrices.data(), shift.data(), &c.dimension, &c.ncols, &seed);
  for (int i = 0; i < c.dimension; ++i) {
    // Only the listed rows are compared. The 30-row case lists five, and its shift and final seed
    // depend on the draws of all the others.
    for (std::size_t j = 0; j < c.rows[i].size(); ++j) {
      EXPECT_EQ(matrices[i + j * kMaxDimension], c.rows[i][j]) << i << "," << j;
    }
    // Rows of coordinates beyond `dimension` are not touched.
    for (int j = 0; j < c.nrows; ++j) EXPECT_EQ(matrices[c.dimension + j * kMaxDimension], 77);
  }
  EXPECT_EQ(shift.values(), c.shifts);
  EXPECT_EQ(seed, c.final_seed);
  EXPECT_TRUE(matrices.intact() && shift.intact());
}

// The cases cover a square matrix, fewer rows than columns, no columns and the full size. With no
// columns the rows are zero, but each row still draws its shift bit, which is why the second shift
// is 12.
INSTANTIATE_TEST_SUITE_P(
    Published, SgenscrmlFrom4711,
    ::testing::Values(LowerCase{4, 4, 2, {{8, 12, 10, 1}, {8, 12, 6, 13}}, {4, 10}, 1919379974},
                      LowerCase{3, 4, 2, {{8, 4, 2}, {8, 4, 14}}, {0, 1}, 2084194753},
                      LowerCase{4, 0, 2, {{0, 0, 0, 0}, {0, 0, 0, 0}}, {0, 12}, 282783152},
                      LowerCase{30,
                                30,
                                1,
                                {{536870912, 268435456, 939524096, 335544320, 771751936}},
                                {327768186},
                                1006299458}));

TEST(ScramblingMatrices, SeedZeroGivesIdentitiesAndZeroShifts) {
  for (int start : {0, 2147483647, -2147483647}) {
    std::vector<int> lower(kMaxDimension * 30), lower_shift(5), upper(kMaxDigits * 30), f(30);
    int nrows = 30, ncols = 30, dimension = 5, ndigits = 30, seed = start;
    sgenscrml_(&nrows, lower.data(), lower_shift.data(), &dimension, &ncols, &seed);
    // The seed carries on from the lower matrices, so it is already 0 here for every starting
    // value.
    sgenscrmu_(upper.data(), f.data(), &ndigits, &seed);
    EXPECT_EQ(seed, 0);
    // 2147483647 and -2147483647 step to 0 at the first draw: every bit is 0.
    EXPECT_EQ(lower_shift, std::vector<int>(5, 0));
    for (int i = 0; i < 5; ++i) {
      // Row j of an identity has only its diagonal bit, which is bit 30 - j in the packed form.
      for (int j = 1; j <= 30; ++j) EXPECT_EQ(lower[i + (j - 1) * kMaxDimension], 1 << (30 - j));
    }
    EXPECT_EQ(f, std::vector<int>(30, 0));
    for (int l = 1; l <= 30; ++l) {
      for (int k = 1; k <= 30; ++k) EXPECT_EQ(upper[(l - 1) + (k - 1) * kMaxDigits], l == k);
    }
  }
}

TEST(ScramblingMatrices, NothingToDrawLeavesSeedAndArrays) {
  // The same value serves in turn as the dimension, the row count and the digit count, so both
  // zero and a negative size are tried for each.
  for (int zero : {0, -3}) {
    Guarded<int> matrices(kMaxDimension * 4, 5);
    Guarded<int> shift(4, 5);
    int nrows = 4, ncols = 4, seed = 4711;
    sgenscrml_(&nrows, matrices.data(), shift.data(), &zero, &ncols, &seed);
    EXPECT_EQ(seed, 4711);
    EXPECT_EQ(matrices.values(), std::vector<int>(kMaxDimension * 4, 5));
    EXPECT_EQ(shift.values(), std::vector<int>(4, 5));
    int dimension = 3;
    sgenscrml_(&zero, matrices.data(), shift.data(), &dimension, &ncols, &seed);
    EXPECT_EQ(seed, 4711);
    EXPECT_EQ(shift.values(), (std::vector<int>{0, 0, 0, 5}));  // shifts cleared, no draw
    Guarded<int> upper(kMaxDigits * 4, 5);
    Guarded<int> f(4, 5);
    sgenscrmu_(upper.data(), f.data(), &zero, &seed);
    EXPECT_EQ(seed, 4711);
    EXPECT_EQ(upper.values(), std::vector<int>(kMaxDigits * 4, 5));
    EXPECT_EQ(f.values(), std::vector<int>(4, 5));
    EXPECT_TRUE(matrices.intact() && shift.intact() && upper.intact() && f.intact());
  }
}

// Requests larger than the arrays are laid out for are served as the
// largest that fits: 31 digits, 1111 coordinates.
TEST(ScramblingMatrices, OversizeRequestsStayWithinTheArrays) {
  // Exactly as large as the layout allows, so serving 40 rows or 1200 coordinates literally would
  // write past the end.
  Guarded<int> matrices(kMaxDimension * kMaxDigits);
  // Longer than the 1111 coordinates served, so that the entries beyond them can be checked for
  // their fill of 9.
  Guarded<int> shift(1200, 9);
  int nrows = 40, ncols = 64, dimension = 1200, seed = 4711;
  sgenscrml_(&nrows, matrices.data(), shift.data(), &dimension, &ncols, &seed);
  EXPECT_TRUE(matrices.intact() && shift.intact());
  std::vector<int> expected(kMaxDimension * kMaxDigits), expected_shift(kMaxDimension);
  int expected_seed = 4711;
  // The reference does not limit its arguments, so it is called with the limits themselves. A row
  // of 31 columns has 2^30 as its top bit and still fits a non-negative int.
  reference::sgenscrml(31, expected.data(), expected_shift.data(), kMaxDimension, 31,
                       &expected_seed);
  EXPECT_EQ(matrices.values(), expected);
  for (int i = 0; i < kMaxDimension; ++i) ASSERT_EQ(shift[i], expected_shift[i]) << i;
  for (int i = kMaxDimension; i < 1200; ++i) ASSERT_EQ(shift[i], 9) << i;
  EXPECT_EQ(seed, expected_seed);

  Guarded<int> upper(kMaxDigits * kMaxDigits);
  Guarded<int> f(kMaxDigits);
  int ndigits = INT_MAX;
  // Restarted so that the upper matrix is checked independently of the lower ones.
  seed = 4711;
  sgenscrmu_(upper.data(), f.data(), &ndigits, &seed);
  EXPECT_TRUE(upper.intact() && f.intact());
  std::vector<int> expected_upper(kMaxDigits * kMaxDigits), expected_f(kMaxDigits);
  expected_seed = 4711;
  reference::sgenscrmu(expected_upper.data(), expected_f.data(), 31, &expected_seed);
  EXPECT_EQ(upper.values(), expected_upper);
  EXPECT_EQ(f.values(), expected_f);
  EXPECT_EQ(seed, expected_seed);
}

TEST(ScramblingMatrices, MatchTheReferenceForRandomShapesAndSeeds) {
  std::mt19937 random(4711);
  for (int trial = 0; trial < 300; ++trial) {
    // Sizes run from -2 to 31, which takes in negative, empty and full requests; the dimension
    // runs from -1 to 10 and so stays within the 12 shifts.
    int nrows = static_cast<int>(random() % 34) - 2;
    int ncols = static_cast<int>(random() % 34) - 2;
    nrows = nrows > 31 ? 31 : nrows;
    ncols = ncols > 31 ? 31 : ncols;
    int dimension = static_cast<int>(random() % 12) - 1;
    int ndigits = static_cast<int>(random() % 34) - 2;
    ndigits = ndigits > 31 ? 31 : ndigits;
    const int start = static_cast<int>(random());
    // Keeps one row of storage when nothing is requested, so that there are entries to check for
    // stray writes.
    const int rows = nrows > 0 ? nrows : 1;
    // Both sides start from the same -1 fill and are compared whole, so a write outside the
    // requested shape fails just as a wrong entry does.
    std::vector<int> got(kMaxDimension * rows, -1), want(kMaxDimension * rows, -1);
    std::vector<int> got_shift(12, -1), want_shift(12, -1);
    int got_seed = start, want_seed = start;
    sgenscrml_(&nrows, got.data(), got_shift.data(), &dimension, &ncols, &got_seed);
    reference::sgenscrml(nrows, want.data(), want_shift.data(), dimension, ncols, &want_seed);
    ASSERT_EQ(got, want) << trial;
    ASSERT_EQ(got_shift, want_shift) << trial;
    ASSERT_EQ(got_seed, want_seed) << trial;
    std::vector<int> got_u(kMaxDigits * kMaxDigits, -1), want_u(kMaxDigits * kMaxDigits, -1);
    std::vector<int> got_f(kMaxDigits, -1), want_f(kMaxDigits, -1);
    // Continues from the seed the lower matrices left, which varies the starting point of the
    // upper matrix along with the trial's shape.
    sgenscrmu_(got_u.data(), got_f.data(), &ndigits, &got_seed);
    reference::sgenscrmu(want_u.data(), want_f.data(), ndigits, &want_seed);
    ASSERT_EQ(got_u, want_u) << trial;
    ASSERT_EQ(got_f, want_f) << trial;
    ASSERT_EQ(got_seed, want_seed) << trial;
  }
}

}  // namespace
