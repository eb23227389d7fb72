// Invariants of the compiled direction-number tables, checked against the
// published rows, the data they were generated from, and primitivity
// computed here over GF(2).
#include "sobol/direction_table.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sobol/direction_sets.h"

#include "test_support.h"

namespace {

using lodiseq::initial_direction;
using lodiseq::polynomial_degree;
using lodiseq::primitive_polynomial;

// Product of a and b modulo p, polynomials over GF(2) as bit masks.
std::uint32_t multiply_mod(std::uint32_t a, std::uint32_t b, std::uint32_t p, int degree) {
  // Shift-and-add without carries: r gathers the shifted copies of a that b's bits select. The
  // factor a must already be reduced below the given degree, since only one bit is checked after
  // each shift. For p = 7 (x^2 + x + 1) and a = b = 2, a becomes 4, is reduced to 3, and the
  // result is 3, that is x^2 = x + 1.
  std::uint32_t r = 0;
  while (b) {
    if (b & 1) r ^= a;
    b >>= 1;
    a <<= 1;
    // p has its own leading bit at this position, so the XOR clears the overflowed bit and a is
    // reduced again.
    if ((a >> degree) & 1) a ^= p;
  }
  return r;
}

// x^e modulo p.
std::uint32_t power_of_x(std::uint64_t e, std::uint32_t p, int degree) {
  std::uint32_t result = 1;
  // For degree 1, x itself is not reduced, so p is subtracted once: p = 3 gives 1, and p = 2 gives
  // 0. From degree 2 on, x is its own residue.
  std::uint32_t base = degree == 1 ? (2 ^ p) : 2;
  // Square and multiply over the bits of e, lowest first; e = 0 gives 1.
  while (e) {
    if (e & 1) result = multiply_mod(result, base, p, degree);
    base = multiply_mod(base, base, p, degree);
    e >>= 1;
  }
  return result;
}

// Distinct prime factors by trial division. Each factor found is divided out completely, so a
// composite q can no longer divide n. For 4095, the factors 3, 5 and 7 reduce n to 13, the loop
// ends because 8 * 8 exceeds 13, and 13 is added as the remaining prime. For n = 1 the result is
// empty.
std::vector<std::uint64_t> prime_factors(std::uint64_t n) {
  std::vector<std::uint64_t> factors;
  for (std::uint64_t q = 2; q * q <= n; ++q) {
    if (n % q == 0) factors.push_back(q);
    while (n % q == 0) n /= q;
  }
  if (n > 1) factors.push_back(n);
  return factors;
}

// x has order 2^m - 1 modulo p.
bool is_primitive(std::uint32_t p) {
  const int m = polynomial_degree(static_cast<int>(p));
  const std::uint64_t order = (std::uint64_t{1} << m) - 1;
  // No separate irreducibility test is needed: if x has order 2^m - 1, its powers are all the
  // nonzero residues, so every one of them is invertible and p cannot factor.
  if (power_of_x(order, p, m) != 1) return false;
  // An order that is a proper divisor of 2^m - 1 divides (2^m - 1) / q for some prime q, so these
  // quotients suffice. For p = 31 the full order is 15, but x^(15/3) = x^5 is already 1, so p is
  // rejected.
  for (std::uint64_t q : prime_factors(order)) {
    if (power_of_x(order / q, p, m) == 1) return false;
  }
  return true;
}

// In increasing order, which is also the order of degree.
std::vector<int> all_primitive_polynomials_up_to_degree(int degree) {
  std::vector<int> found;
  // The leading bit of p is its degree, so stopping below 2^(degree + 1) includes every polynomial
  // of that degree.
  for (int p = 2; p < (1 << (degree + 1)); ++p) {
    if (is_primitive(static_cast<std::uint32_t>(p))) found.push_back(p);
  }
  return found;
}

std::vector<int> all_primitive_polynomials_up_to_degree_13() {
  return all_primitive_polynomials_up_to_degree(13);
}

TEST(DirectionTable, PolynomialsAreExactlyThePrimitiveOnesUpToDegree13) {
  std::vector<int> table;
  for (int j = 2; j <= lodiseq::MAX_DIMENSION; ++j) table.push_back(primitive_polynomial(j));
  // Checked one by one first so that a failure names the polynomial, which the comparison of whole
  // lists below would not do as directly.
  for (int p : table) EXPECT_TRUE(is_primitive(static_cast<std::uint32_t>(p))) << p;
  EXPECT_EQ(std::set<int>(table.begin(), table.end()).size(), table.size());
  // The table is not in increasing order within its first rows (59 stands before 47), so a sorted
  // copy is compared.
  std::vector<int> sorted = table;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, all_primitive_polynomials_up_to_degree_13());
}

TEST(DirectionTable, DegreesNeverDecreaseAndCountAsPublished) {
  // Both arrays are indexed by degree, with entry 0 unused. They agree with each other: degree 5
  // starts at dimension 8 = 2 + 1 + 1 + 2 + 2, the first dimension plus the counts of degrees 1 to
  // 4.
  const int count[14] = {0, 1, 1, 2, 2, 6, 6, 18, 16, 48, 60, 176, 144, 630};
  const int first_dimension[14] = {0, 2, 3, 4, 6, 8, 14, 20, 38, 54, 102, 162, 338, 482};
  int seen[14] = {};
  int previous = 1;
  for (int j = 2; j <= lodiseq::MAX_DIMENSION; ++j) {
    const int degree = polynomial_degree(primitive_polynomial(j));
    ASSERT_GE(degree, previous) << j;
    // Dimension 2 needs its own condition, because its degree equals the starting value of
    // previous and would not register as a change.
    if (degree != previous || j == 2) EXPECT_EQ(j, first_dimension[degree]) << degree;
    previous = degree;
    ++seen[degree];
  }
  for (int m = 1; m <= 13; ++m) EXPECT_EQ(seen[m], count[m]) << m;
}

TEST(DirectionTable, OrderIsTheBratleyFoxFortyThenIncreasing) {
  const int first_forty[39] = {3,   7,   11,  13,  19,  25,  37,  59,  47,  61,  55,  41,  67,
                               97,  91,  109, 103, 115, 131, 193, 137, 145, 143, 241, 157, 185,
                               167, 229, 171, 213, 191, 253, 203, 211, 239, 247, 285, 369, 299};
  for (int j = 2; j <= 40; ++j) EXPECT_EQ(primitive_polynomial(j), first_forty[j - 2]) << j;
  // Removing the 39 listed polynomials from the 1110 primitive ones leaves 1071, which must fill
  // dimensions 41 to 1111 in increasing order.
  std::set<int> listed(first_forty, first_forty + 39);
  std::vector<int> rest;
  for (int p : all_primitive_polynomials_up_to_degree_13()) {
    if (!listed.count(p)) rest.push_back(p);
  }
  // Stops the test here on a wrong size, since the loop below indexes rest by dimension.
  ASSERT_EQ(rest.size(), 1071u);
  for (int j = 41; j <= lodiseq::MAX_DIMENSION; ++j) {
    ASSERT_EQ(primitive_polynomial(j), rest[j - 41]) << j;
  }
  // Literal values that do not depend on the primitivity code above, mostly at changes of degree:
  // 501 is the last of degree 8, and 529 the first of degree 9.
  const int telling[][2] = {{41, 301},   {53, 501},   {54, 529},   {102, 1033},
                            {162, 2053}, {338, 4179}, {482, 8219}, {1111, 16381}};
  for (const auto& t : telling) EXPECT_EQ(primitive_polynomial(t[0]), t[1]) << t[0];
}

TEST(DirectionTable, InitialNumbersAreOddBelowTwoToTheKAndZeroBeyondTheDegree) {
  for (int j = 2; j <= lodiseq::MAX_DIMENSION; ++j) {
    const int degree = polynomial_degree(primitive_polynomial(j));
    EXPECT_EQ(initial_direction(j, 1), 1) << j;
    for (int k = 1; k <= lodiseq::MAX_DEGREE; ++k) {
      const int m = initial_direction(j, k);
      if (k <= degree) {
        EXPECT_TRUE(m % 2 == 1 && m >= 1 && m < (1 << k)) << j << "," << k << ": " << m;
      } else {
        EXPECT_EQ(m, 0) << j << "," << k;
      }
    }
  }
}

TEST(DirectionTable, PublishedRowsTwoToFortyAndTheLast) {
  // Entries not listed are zero by aggregate initialisation, so comparing all 13 columns also
  // checks the zeros beyond each row's degree.
  struct Row {
    int dimension;
    int m[13];
  };
  const Row rows[] = {
      {2, {1}},
      {3, {1, 1}},
      {4, {1, 3, 7}},
      {5, {1, 1, 5}},
      {6, {1, 3, 1, 1}},
      {7, {1, 1, 3, 7}},
      {8, {1, 3, 3, 9, 9}},
      {9, {1, 3, 7, 13, 3}},
      {10, {1, 1, 5, 11, 27}},
      {11, {1, 3, 5, 1, 15}},
      {12, {1, 1, 7, 3, 29}},
      {13, {1, 3, 7, 7, 21}},
      {14, {1, 1, 1, 9, 23, 37}},
      {15, {1, 3, 3, 5, 19, 33}},
      {16, {1, 1, 3, 13, 11, 7}},
      {17, {1, 1, 7, 13, 25, 5}},
      {18, {1, 3, 5, 11, 7, 11}},
      {19, {1, 1, 1, 3, 13, 39}},
      {20, {1, 3, 1, 15, 17, 63, 13}},
      {21, {1, 1, 5, 5, 1, 59, 33}},
      {22, {1, 3, 3, 3, 25, 17, 115}},
      {23, {1, 1, 7, 15, 29, 15, 41}},
      {24, {1, 3, 1, 7, 3, 23, 79}},
      {25, {1, 3, 7, 9, 31, 29, 17}},
      {26, {1, 1, 5, 13, 11, 3, 29}},
      {27, {1, 1, 1, 9, 5, 21, 119}},
      {28, {1, 1, 3, 1, 23, 13, 75}},
      {29, {1, 3, 7, 11, 27, 31, 73}},
      {30, {1, 1, 7, 7, 19, 25, 105}},
      {31, {1, 3, 1, 5, 21, 9, 7}},
      {32, {1, 1, 1, 15, 5, 49, 59}},
      {33, {1, 3, 1, 1, 1, 33, 65}},
      {34, {1, 3, 5, 15, 17, 19, 21}},
      {35, {1, 1, 7, 11, 13, 29, 3}},
      {36, {1, 3, 7, 5, 7, 11, 113}},
      {37, {1, 1, 5, 11, 15, 19, 61}},
      {38, {1, 1, 1, 1, 9, 27, 89, 7}},
      {39, {1, 1, 3, 7, 31, 15, 45, 23}},
      {40, {1, 3, 3, 9, 25, 25, 107, 39}},
      {1111, {1, 1, 3, 15, 17, 15, 15, 187, 15, 155, 183, 3019, 6541}},
  };
  for (const Row& row : rows) {
    for (int k = 1; k <= 13; ++k) {
      EXPECT_EQ(initial_direction(row.dimension, k), row.m[k - 1]) << row.dimension << "," << k;
    }
  }
}

// The 2008 set, unpacked, row by row against the data file it was packed
// from: polynomial, degree and every initial number.
TEST(DirectionTable2008, UnpackedRowsAreTheDataFileRows) {
  std::ifstream data(LODISEQ_DIRECTION_DATA "/sobol_directions_21201.tsv");
  // Without this a missing file would give an empty loop and only a wrong row count at the end.
  ASSERT_TRUE(data.good());
  std::string line;
  int rows = 0;
  while (std::getline(data, line)) {
    if (line.empty() || line[0] == '#' || line.compare(0, 9, "dimension") == 0) continue;
    std::istringstream fields(line);
    int dimension, polynomial, degree;
    fields >> dimension >> polynomial >> degree;
    // Rows must be consecutive from dimension 2, so a skipped or repeated row is caught where it
    // occurs.
    ASSERT_EQ(dimension, rows + 2);
    const lodiseq::InitialNumbers row =
        lodiseq::initial_numbers(lodiseq::DirectionSet::JOE_KUO_2008, dimension);
    ASSERT_EQ(row.polynomial, polynomial) << dimension;
    ASSERT_EQ(row.degree, degree) << dimension;
    for (int k = 1; k <= degree; ++k) {
      int m;
      fields >> m;
      ASSERT_EQ(row.m[k - 1], m) << dimension << "," << k;
    }
    ++rows;
  }
  // Catches a file that ends early, which the loop itself would accept.
  EXPECT_EQ(rows, lodiseq::joe_kuo_2008::ROWS);
}

TEST(DirectionTable2008, PolynomialsAreEveryPrimitiveOneUpToDegree18InOrder) {
  const std::vector<int> all = all_primitive_polynomials_up_to_degree(18);
  // Must hold before the loop, which reads all[j - 2]. Unlike the 2003 table, this set is in plain
  // increasing order from dimension 2 on, so no sorting or special first rows are involved.
  ASSERT_EQ(all.size(), static_cast<std::size_t>(lodiseq::joe_kuo_2008::ROWS));
  for (int j = 2; j <= lodiseq::joe_kuo_2008::MAX_DIMENSION; ++j) {
    const lodiseq::InitialNumbers row =
        lodiseq::initial_numbers(lodiseq::DirectionSet::JOE_KUO_2008, j);
    ASSERT_EQ(row.polynomial, all[j - 2]) << j;
    ASSERT_EQ(row.degree, polynomial_degree(row.polynomial)) << j;
    for (int k = 1; k <= row.degree; ++k) {
      const int m = row.m[k - 1];
      ASSERT_TRUE(m % 2 == 1 && m >= 1 && m < (1 << k)) << j << "," << k << ": " << m;
    }
  }
}

// The common accessor initial_numbers, asked for the 2003 set, must return what the direct
// accessors give for every dimension.
TEST(DirectionTable2008, The2003SetReadsAsItsOwnTable) {
  for (int j = 2; j <= lodiseq::MAX_DIMENSION; ++j) {
    const lodiseq::InitialNumbers row =
        lodiseq::initial_numbers(lodiseq::DirectionSet::JOE_KUO_2003, j);
    ASSERT_EQ(row.polynomial, primitive_polynomial(j));
    for (int k = 1; k <= row.degree; ++k) ASSERT_EQ(row.m[k - 1], initial_direction(j, k));
  }
}

}  // namespace
