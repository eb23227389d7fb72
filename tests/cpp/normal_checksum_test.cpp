// The normal transform gives the same bits on every platform: checksums of
// sqnorm_ on a million probabilities (both tails included) and of normal
// Sobol and Halton draws in every mode, stored here once and checked by
// every build (Linux at several optimisation levels, aarch64 under qemu,
// Windows under wine). A changed checksum means a changed result.
#include <cstdint>
#include <vector>

#include "binding/routines.h"
#include "checksum.h"
#include "test_support.h"

namespace {

using lodiseq_test::Checksum;
using lodiseq_test::probabilities;

TEST(NormalChecksum, SqnormOnAMillionProbabilities) {
  Checksum results, written;
  for (double p : probabilities()) {
    double q = p;
    results.add(sqnorm_(&q));
    written.add(q);
  }
  EXPECT_EQ(results.value, 0x8d2e78b57515f5e6ull);
  EXPECT_EQ(written.value, 0x3fbe563fb80077beull);
}

TEST(NormalChecksum, NormalSobolAndHaltonDrawsInEveryMode) {
  int npoints = 2048, d = 1111, one = 1;
  std::vector<double> points(static_cast<std::size_t>(npoints) * d), state(d);
  std::vector<int> directions(static_cast<std::size_t>(d) * 30);
  const std::uint64_t expected[] = {0xb60716aa154b8102ull, 0xf88abee7b7917306ull, 0xa8b150024ab6a244ull, 0xe6765c4758d68419ull};
  for (int mode = 0; mode < 4; ++mode) {
    int scale = 0, counter = 0, seed = 4711;
    Checksum sum;
    // Two calls: the second continues from the clamped state of the first.
    for (int call = 0; call < 2; ++call) {
      int init = call == 0 ? 1 : 0;
      sobol_f_(points.data(), &npoints, &d, state.data(), &scale, &counter, directions.data(),
               &mode, &seed, &init, &one);
      for (double x : points) sum.add(x);
    }
    EXPECT_EQ(sum.value, expected[mode]) << "mode " << mode;
  }
  std::vector<int> bases(d);
  int offset = 0;
  Checksum halton;
  for (int call = 0; call < 2; ++call) {
    int init = call == 0 ? 1 : 0;
    halton_f_(points.data(), &npoints, &d, bases.data(), &offset, &init, &one);
    for (double x : points) halton.add(x);
  }
  EXPECT_EQ(halton.value, 0xe2ab9c8475b017b8ull);
}

}  // namespace
