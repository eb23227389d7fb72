// The prime search behind the Halton bases, where no caller can reach it.
#include "halton/prime_bases.h"

#include <vector>

#include "test_support.h"

namespace {

TEST(PrimeBases, PlacesPastTheLargestStorablePrimeGetZero) {
  std::vector<int> bases(30, -1);
  // There are 25 primes up to 100, so the last five of the 30 places must be zero. The -1 fill
  // tells a written zero from a place that was skipped.
  lodiseq::first_primes(bases.data(), 30, 100);
  const std::vector<int> expected = {2,  3,  5,  7,  11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47,
                                     53, 59, 61, 67, 71, 73, 79, 83, 89, 97, 0,  0,  0,  0,  0};
  EXPECT_EQ(bases, expected);
}

TEST(PrimeBases, BoundAcrossSieveSegments) {
  // 65537, 65539 and 200003 are themselves prime, so the bound must be inclusive; 65535 and 200000
  // are composite.
  for (int largest : {65535, 65537, 65539, 200000, 200003}) {
    const std::vector<int> primes = lodiseq_test::primes_up_to(largest, 1 << 30);
    // Three places more than there are primes, which must come back as zeros.
    const int count = static_cast<int>(primes.size()) + 3;
    std::vector<int> bases(count, -1);
    lodiseq::first_primes(bases.data(), count, largest);
    std::vector<int> expected = primes;
    expected.insert(expected.end(), 3, 0);
    EXPECT_EQ(bases, expected) << largest;
  }
}

}  // namespace
