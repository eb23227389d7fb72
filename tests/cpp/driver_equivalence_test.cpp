// The drivers fill their output column by column, with fast paths for a
// power-of-two scale and for the digits of consecutive indices. Here they
// are held, bit for bit, to the driver as written: one step at a time
// through nextsobol_ / nexthalton_, each coordinate copied or passed through
// sqnorm_ by the address of the running value.
#include <climits>
#include <limits>
#include <random>
#include <vector>

#include "binding/routines.h"
#include "test_support.h"

namespace {

using lodiseq_test::same_double;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The outcome of a run: points in column-major order with npoints values per coordinate, then the
// state, scale and counter left behind, so that continuation is compared as well as output.
struct SobolRun {
  std::vector<double> points, state;
  int scale, counter;
};

// The reference run. State and directions come by value, so the caller can hand the same start to
// the driver, and the running values are changed only in these copies.
SobolRun literal_sobol(int npoints, int d, std::vector<double> state, int scale, int counter,
                       std::vector<int> directions, int transform) {
  SobolRun run{std::vector<double>(static_cast<std::size_t>(npoints) * d), {}, scale, counter};
  for (int i = 0; i < npoints; ++i) {
    nextsobol_(&d, state.data(), &run.scale, &run.counter, directions.data());
    for (int j = 0; j < d; ++j) {
      run.points[i + static_cast<std::size_t>(j) * npoints] =
          transform ? sqnorm_(&state[j]) : state[j];
    }
  }
  run.state = state;
  return run;
}

SobolRun driver_sobol(int npoints, int d, std::vector<double> state, int scale, int counter,
                      std::vector<int> directions, int transform) {
  SobolRun run{std::vector<double>(static_cast<std::size_t>(npoints) * d), {}, scale, counter};
  // With init at 0 the driver continues from the state, scale, counter and directions passed in,
  // as the reference loop does.
  int scrambling = 0, seed = 0, init = 0;
  sobol_f_(run.points.data(), &npoints, &d, state.data(), &run.scale, &run.counter,
           directions.data(), &scrambling, &seed, &init, &transform);
  run.state = state;
  return run;
}

void expect_same_run(const SobolRun& got, const SobolRun& want, const std::string& where) {
  // The size is settled before elements are indexed. A failed ASSERT leaves only this helper, so
  // the calling test goes on to its next case.
  ASSERT_EQ(got.points.size(), want.points.size()) << where;
  for (std::size_t i = 0; i < got.points.size(); ++i) {
    ASSERT_TRUE(same_double(got.points[i], want.points[i])) << where << ", element " << i;
  }
  for (std::size_t j = 0; j < got.state.size(); ++j) {
    ASSERT_TRUE(same_double(got.state[j], want.state[j])) << where << ", state " << j;
  }
  EXPECT_EQ(got.counter, want.counter) << where;
  EXPECT_EQ(got.scale, want.scale) << where;
}

// A started sequence in the given mode, then moved to `counter`.
struct Started {
  std::vector<double> state;
  std::vector<int> directions;
  int scale;
};

// The counter set by initsobol_ is dropped here and each test supplies its own. State and counter
// then need not belong to the same point; the comparison only needs both runs to begin from the
// same values.
Started start(int d, int mode, int seed) {
  Started s{std::vector<double>(d), std::vector<int>(static_cast<std::size_t>(d) * 30), 0};
  int counter = 0;
  initsobol_(&d, s.state.data(), &s.scale, &counter, s.directions.data(), &mode, &seed);
  return s;
}

TEST(SobolDriverEquivalence, BlockBoundariesClampsAndContinuations) {
  // 4096 points share their direction columns: runs just below, at and past
  // a block, and long enough for the transform to clamp (1 - 2^-20 is reached
  // at point 699050 in coordinate 1).
  struct Case {
    int d, mode, npoints, counter;
  };
  // The counters also matter: 4000 + 300 crosses 4096, and 65530 + 5000 crosses 65536, so these
  // runs meet block boundaries in mid-run. Dimension 1113 lies beyond the 1111 of the 2003 table.
  const Case cases[] = {{1, 0, 4095, 0},      {3, 1, 4096, 0},      {5, 2, 4097, 0},
                        {7, 3, 8195, 123},    {1, 0, 700000, 0},    {2, 0, 3, 699048},
                        {40, 3, 5000, 65530}, {1111, 1, 300, 4000}, {1113, 0, 100, 0}};
  for (const Case& c : cases) {
    const Started s = start(c.d, c.mode, 99);
    for (int transform : {0, 1}) {
      const std::string where = "d " + std::to_string(c.d) + ", mode " + std::to_string(c.mode) +
                                ", n " + std::to_string(c.npoints) + ", transform " +
                                std::to_string(transform);
      expect_same_run(
          driver_sobol(c.npoints, c.d, s.state, s.scale, c.counter, s.directions, transform),
          literal_sobol(c.npoints, c.d, s.state, s.scale, c.counter, s.directions, transform),
          where);
    }
  }
}

TEST(SobolDriverEquivalence, OutputsLargerThanTheCachesAlignedOrNot) {
  // Beyond 32 MB the output is written around the caches, two values at a
  // time from a 16-byte boundary: an odd start and an odd length included.
  const int d = 3;
  // Three columns of 2097155 doubles take about 50 million bytes, above the 32 MB limit. As the
  // length is odd, successive columns also start at alternating 16-byte alignment.
  const int npoints = (1 << 21) + 3;
  const Started s = start(d, 2, 5);
  // Alignment cannot affect the reference values, so one run serves both shifts.
  const SobolRun want = literal_sobol(npoints, d, s.state, s.scale, 11, s.directions, 0);
  for (int shift : {0, 1}) {
    // The extra element leaves room for the shifted start. Doubles are 8 bytes apart, so one of
    // the two shifts starts on a 16-byte boundary and the other does not.
    std::vector<double> buffer(static_cast<std::size_t>(npoints) * d + 1);
    // Copied afresh for each shift, because the driver advances the state in place.
    std::vector<double> state = s.state;
    std::vector<int> directions = s.directions;
    int n = npoints, dimension = d, scale = s.scale, counter = 11, scrambling = 0, seed = 0,
        init = 0, transform = 0;
    sobol_f_(buffer.data() + shift, &n, &dimension, state.data(), &scale, &counter,
             directions.data(), &scrambling, &seed, &init, &transform);
    SobolRun got{
        std::vector<double>(buffer.begin() + shift, buffer.begin() + shift + want.points.size()),
        state, scale, counter};
    expect_same_run(got, want, "shift " + std::to_string(shift));
  }
}

TEST(SobolDriverEquivalence, ScalesOtherThanTwoToTheThirty) {
  // A caller may pass any scale; only a power of two keeps the integer exact
  // in a register, every other one takes the step as written.
  for (int scale : {1 << 20, 1 << 29, 1, 2, 3, 1000000007, 0, -1073741824, INT_MAX, INT_MIN}) {
    const Started s = start(4, 3, 7);
    for (int transform : {0, 1}) {
      const std::string where = "scale " + std::to_string(scale);
      expect_same_run(driver_sobol(5000, 4, s.state, scale, 17, s.directions, transform),
                      literal_sobol(5000, 4, s.state, scale, 17, s.directions, transform), where);
    }
  }
}

TEST(SobolDriverEquivalence, StatesAndCountersOutsideTheSequence) {
  const Started s = start(6, 0, 0);
  // Several values sit at the edge of integer_behind for scale 2^30: 1.9999999990686774 gives 2^31
  // - 1, which still fits, 2.0 gives 2^31, which does not, and -2.0 gives exactly -2^31, which
  // does.
  std::vector<std::vector<double>> states = {
      {0.999999, 1e-6, 0.5, -0.25, 1.9999999990686774, 0.3},
      {kNaN, 2.0, -2.0, 0.0, std::numeric_limits<double>::infinity(), 0.7},
      {0.1, 0.2, 0.3, 0.4, 0.5, 0.6}};
  for (const auto& state : states) {
    // From 2^30 - 5000, the first 4999 of the 6000 steps have a direction column and the last 1001
    // give NaN. From INT_MAX - 3 the counter saturates. From -1 the first step already gives NaN,
    // which persists although the later counters are valid; from -7000 the counter stays negative
    // throughout.
    for (int counter :
         {0, 5, (1 << 30) - 5000, (1 << 30) - 1, 1 << 30, INT_MAX - 3, -1, -7000, INT_MIN}) {
      for (int transform : {0, 1}) {
        const std::string where = "counter " + std::to_string(counter);
        expect_same_run(driver_sobol(6000, 6, state, s.scale, counter, s.directions, transform),
                        literal_sobol(6000, 6, state, s.scale, counter, s.directions, transform),
                        where);
      }
    }
  }
}

TEST(SobolDriverEquivalence, RandomStatesAndDirections) {
  // The fixed seed makes every trial repeatable, so the trial number in a failure message
  // identifies its input. The order of the draws below is part of that: moving one changes all
  // later trials.
  std::mt19937 random(8);
  for (int trial = 0; trial < 40; ++trial) {
    const int d = 1 + static_cast<int>(random() % 50);
    // May be 0, which must leave state and counter alone, and reaches 8999, enough for more than
    // two blocks of 4096 points.
    const int npoints = static_cast<int>(random() % 9000);
    std::vector<double> state(d);
    std::vector<int> directions(static_cast<std::size_t>(d) * 30);
    // Multiples of 2^-30 below 1, so multiplying by the scale recovers the integer exactly.
    for (double& x : state) x = static_cast<double>(random() % (1u << 30)) / 1073741824.0;
    for (int& v : directions) v = static_cast<int>(random() % (1u << 30));
    const int counter = static_cast<int>(random() % (1u << 30));
    const int transform = static_cast<int>(random() % 2);
    expect_same_run(driver_sobol(npoints, d, state, 1 << 30, counter, directions, transform),
                    literal_sobol(npoints, d, state, 1 << 30, counter, directions, transform),
                    "trial " + std::to_string(trial));
  }
}

std::vector<double> literal_halton(int npoints, int d, std::vector<int> bases, int* offset,
                                   int transform) {
  std::vector<double> points(static_cast<std::size_t>(npoints) * d);
  // Kept at one element or more, so that data() points at storage even when d is 0.
  std::vector<double> state(d > 0 ? d : 1);
  for (int i = 0; i < npoints; ++i) {
    // Advances the caller's offset by way of the pointer, which lets the final offset be compared
    // too.
    nexthalton_(&d, state.data(), bases.data(), offset);
    for (int j = 0; j < d; ++j) {
      points[i + static_cast<std::size_t>(j) * npoints] = transform ? sqnorm_(&state[j]) : state[j];
    }
  }
  return points;
}

void expect_same_halton(int npoints, int d, const std::vector<int>& bases, int offset,
                        int transform) {
  std::vector<double> got(static_cast<std::size_t>(npoints) * d);
  std::vector<int> b = bases;
  // Each run advances its own copy of the offset. With init at 0 the driver works on the bases
  // passed in, which the test with altered bases relies on.
  int driver_offset = offset, literal_offset = offset, init = 0;
  halton_f_(got.data(), &npoints, &d, b.data(), &driver_offset, &init, &transform);
  const std::vector<double> want = literal_halton(npoints, d, bases, &literal_offset, transform);
  const std::string where = "offset " + std::to_string(offset) + ", n " + std::to_string(npoints);
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Output is column-major, so i % npoints is the point and i / npoints the column, and with it
    // the base.
    ASSERT_TRUE(same_double(got[i], want[i]))
        << where << ", point " << i % npoints << ", base " << bases[i / npoints];
  }
  EXPECT_EQ(driver_offset, literal_offset) << where;
}

// The bases are those inithalton_ writes; its state and offset are discarded.
std::vector<int> first_primes(int d) {
  std::vector<int> bases(d);
  std::vector<double> state(d);
  int offset = 0;
  inithalton_(&d, state.data(), bases.data(), &offset);
  return bases;
}

TEST(HaltonDriverEquivalence, ConsecutiveIndicesInEveryBase) {
  // Tables of low-digit sums are built when the run is long enough: short and
  // long runs, from 0, from 1 and from indices that carry into new digits.
  const std::vector<int> bases = first_primes(1000);
  // Most of these are one below a power of a base, so the next index carries through all digits:
  // 2186 = 3^7 - 1, 59048 = 3^10 - 1, 4095 = 2^12 - 1, 1048575 = 2^20 - 1 and 16777215 = 2^24 - 1.
  for (int offset : {0, 1, 2186, 4095, 59048, 1048575, 16777215}) {
    for (int npoints : {1, 2, 3, 7, 100, 2200, 5000}) {
      expect_same_halton(npoints, npoints > 2200 ? 60 : 1000, bases, offset, 0);
    }
  }
  // From index 1, this run passes both 3^10 = 59049 and 2^16 = 65536.
  expect_same_halton(70000, 12, bases, 1, 0);
  expect_same_halton(3000, 200, bases, 1, 1);
}

TEST(HaltonDriverEquivalence, FarIndicesAndWraps) {
  const std::vector<int> bases = first_primes(30);
  // The 3000 indices from INT_MAX - 2999 end exactly at INT_MAX, while those from INT_MAX - 100 go
  // past it after 101 points. From -1 the second index is 0, and from -5000 every index is
  // negative.
  for (int offset : {INT_MAX - 2999, INT_MAX - 100, INT_MAX, -5000, -1, INT_MIN, INT_MIN + 10}) {
    for (int transform : {0, 1}) expect_same_halton(3000, 30, bases, offset, transform);
  }
}

TEST(HaltonDriverEquivalence, BasesTheCallerChanged) {
  // The values 1, 0 and the negative ones cannot serve as a radix, 4, 6 and 9 are composite, and
  // 4097 stands next to the powers of two 4096 and 65536. The dimension 13 passed below must equal
  // the length of this list.
  const std::vector<int> bases = {2, 1, 0, -7, 3, 4, 6, 9, 65536, 4097, 4096, 2147483647, INT_MIN};
  for (int offset : {0, 1, 777, -3}) {
    for (int transform : {0, 1}) expect_same_halton(5000, 13, bases, offset, transform);
  }
}

}  // namespace
