// The generator's constants and the bit draw, where no exported routine
// shows them directly.
#include "sobol/uniform.h"

#include <cstdint>

#include "test_support.h"

namespace {

// Pins the generator to exact bits and known seeds, then checks its two ways of advancing a seed
// against each other. draw_bit moves the caller's seed on in place, while next_seed and
// next_reduced_seed return the new one; the latter is given only seeds that reduced_seed has
// brought into range.
TEST(Uniform, FactorIsTheTenDigitDecimal) {
  // Compared by bits because the constant is not the double nearest to 1/2147483647, and a
  // recomputed quotient would change the draws.
  EXPECT_EQ(lodiseq_test::bits_of(lodiseq::UNIS_FACTOR), 0x3E000000001C5F68u);
}

TEST(Uniform, FirstTwentyBitDrawsFrom4711) {
  const int seeds[20] = {79177777,   1448520546, 1410194230, 1504895318, 1860698907,
                         1109662335, 1346873797, 282783152,  355124853,  726349358,
                         1456610358, 2084194753, 1455447454, 1866620048, 1842031360,
                         896812368,  1685234330, 571564027,  582248758,  1919379974};
  const int thousandths[20] = {36,  674, 656, 700, 866, 516, 627, 131, 165, 338,
                               678, 970, 677, 869, 857, 417, 784, 266, 271, 893};
  // Each bit is the parity of the entry in thousandths: 627 is odd and gives 1, 674 is even and
  // gives 0.
  const int bits[20] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1, 1};
  int seed = 4711;
  for (int i = 0; i < 20; ++i) {
    // Kept because draw_bit overwrites the seed that next_seed needs below.
    const int before = seed;
    EXPECT_EQ(lodiseq::draw_bit(seed), bits[i]) << i;
    EXPECT_EQ(seed, seeds[i]) << i;
    EXPECT_EQ(lodiseq::next_seed(before), seeds[i]);
    EXPECT_EQ(static_cast<int>(lodiseq::uniform_of(seed) * lodiseq::BIT_FACTOR), thousandths[i]);
  }
}

// The folded 64-bit step used in the draw loops agrees with Schrage's
// decomposition from every seed, once the seed is reduced.
TEST(Uniform, ReducedStepAgreesWithSchrage) {
  // 127773 is the modulus 2147483647 divided by 16807, the point where Schrage's quotient changes;
  // the modulus itself reduces to 0.
  const int edges[] = {0,          1,          -1,         2,           127773,
                       -127773,    2147483646, 2147483647, -2147483647, -2147483647 - 1,
                       1073741824, -1073741824};
  for (int seed : edges) {
    const int reduced = lodiseq::reduced_seed(seed);
    EXPECT_TRUE(reduced >= 0 && reduced < lodiseq::UNIS_MODULUS) << seed;
    EXPECT_EQ(lodiseq::next_reduced_seed(reduced), lodiseq::next_seed(seed)) << seed;
  }
  // The loop variable is 64 bits wide because the last addition passes INT_MAX.
  for (long long seed = -2147483648LL; seed <= 2147483647LL; seed += 65521) {
    const int s = static_cast<int>(seed);
    ASSERT_EQ(lodiseq::next_reduced_seed(lodiseq::reduced_seed(s)), lodiseq::next_seed(s)) << s;
  }
}

}  // namespace
