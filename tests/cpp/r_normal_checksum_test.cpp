// The R functions' normal transform gives the same bits on every platform:
// checksums of AS 241 on a million probabilities and of normal Sobol and
// Halton fills, and of lattice fills (whose x86 stores run four rows at a
// time, and elsewhere one), stored here once and checked by every build (Linux at
// several optimisation levels, aarch64 under qemu, Windows under wine), as
// the compatibility library's transform is.
#include <cstdint>
#include <vector>

#include "checksum.h"
#include "halton/fill.h"
#include "halton/prime_bases.h"
#include "lattice/fill.h"
#include "normal/normal_quantile.h"
#include "net/fill.h"
#include "net/randomisations.h"
#include "test_support.h"

namespace {

using lodiseq_test::Checksum;

TEST(RNormalChecksum, QuantilesOnAMillionProbabilities) {
  Checksum sum;
  for (double p : lodiseq_test::probabilities()) sum.add(lodiseq::normal_quantile(p));
  EXPECT_EQ(sum.value, 0x0806bafbb2f87514ull);
}

TEST(RNormalChecksum, NormalSobolAndHaltonFills) {
  const int n = 4096, d = 300;
  std::vector<double> out(static_cast<std::size_t>(n) * d);
  std::vector<std::uint64_t> words(static_cast<std::size_t>(lodiseq::net_words(d, 1)));
  // The values of the four modes of version 3.0.0, whose fill these were,
  // then those of the digital shift, the linear and the nested scramble.
  const std::uint64_t expected[] = {0x0d577dda51d24f1full, 0x643ffce420dfa7b3ull,
                                    0x60ce7e8c7e185d71ull, 0x0dd3fa20255077b5ull,
                                    0x18bd77dc9e4766e0ull, 0x34ccd8b653c601adull,
                                    0x8d00c319501963dcull};
  for (int mode = 0; mode < lodiseq::NET_RANDOMISATIONS; ++mode) {
    const lodiseq::DigitalNet net =
        lodiseq::build_net(d, mode, 1, 0x1234567887654321ull, lodiseq::DirectionSet::JOE_KUO_2008,
                           words.data());
    Checksum sum;
    // From index 0, and from an index that is no multiple of a tile.
    for (int first : {0, 123457}) {
      lodiseq::fill_net(out.data(), n, first, net, true, nullptr);
      for (double x : out) sum.add(x);
    }
    EXPECT_EQ(sum.value, expected[mode]) << "mode " << mode;
  }
  std::vector<int> bases(d);
  lodiseq::first_primes(bases.data(), d);
  Checksum plain, scrambled;
  for (int first : {0, 99991}) {
    lodiseq::fill_halton(out.data(), n, first, {d, bases.data(), false, 0}, true, nullptr);
    for (double x : out) plain.add(x);
    lodiseq::fill_halton(out.data(), n, first, {d, bases.data(), true, 0x1234567887654321ull}, true,
                         nullptr);
    for (double x : out) scrambled.add(x);
  }
  EXPECT_EQ(plain.value, 0x499a9d396762e77cull);
  EXPECT_EQ(scrambled.value, 0xbbcfc9917a669cf1ull);
}

TEST(RNormalChecksum, HigherOrderFills) {
  const int n = 4096, d = 30;
  std::vector<double> out(static_cast<std::size_t>(n) * d);
  struct Case {
    int code, order;
    std::uint64_t expected;
  };
  const Case cases[] = {{0, 2, 0x68240bf9f1433fb3ull}, {5, 2, 0xe7cb3cf47ad0a7bdull},
                        {6, 2, 0xa812e39f4bfed72bull}, {0, 3, 0x556ba2a2eb7d5333ull},
                        {5, 3, 0xfec619c864819208ull}, {6, 3, 0xaaa10e19f64beccaull}};
  for (const Case& c : cases) {
    std::vector<std::uint64_t> words(static_cast<std::size_t>(lodiseq::net_words(d, c.order)));
    const lodiseq::DigitalNet net = lodiseq::build_net(
        d, c.code, c.order, 0x1234567887654321ull, lodiseq::DirectionSet::JOE_KUO_2008, words.data());
    Checksum sum;
    for (int first : {0, 123457}) {
      lodiseq::fill_net(out.data(), n, first, net, true, nullptr);
      for (double x : out) sum.add(x);
    }
    EXPECT_EQ(sum.value, c.expected) << "code " << c.code << " order " << c.order;
  }
}

TEST(RNormalChecksum, LatticeFills) {
  const int n = 4096, d = 300;
  // Uniform fills this long stream past the caches.
  const int wide = 16384;
  std::vector<double> out(static_cast<std::size_t>(wide) * d + 1);
  std::vector<std::uint64_t> shift(d);
  for (int j = 0; j < d; ++j) shift[j] = lodiseq::lattice_shift(0x1234567887654321ull, j);
  const std::uint64_t expected[] = {0x678efd10c958a6e6ull, 0x8f1e7cca90d06642ull,
                                    0x02a1027086319b57ull, 0xef45ac8ffbe12d83ull,
                                    0xec3f01a49f6f32e0ull, 0xfb4eb6b9e2d02bd5ull};
  int c = 0;
  for (bool normal : {false, true}) {
    for (int variant = 0; variant < 3; ++variant) {
      const lodiseq::LatticePoints points{d, variant == 0 ? nullptr : shift.data(), variant == 2};
      Checksum sum;
      // From index 0; then from an odd index into columns that are not all
      // on a 16-byte boundary (an odd number of rows, from the second value).
      lodiseq::fill_lattice(out.data(), n, 0, points, normal, nullptr);
      for (std::size_t i = 0; i < static_cast<std::size_t>(n) * d; ++i) sum.add(out[i]);
      const int rows = normal ? n - 1 : wide - 1;
      lodiseq::fill_lattice(out.data() + 1, rows, 654321, points, normal, nullptr);
      for (std::size_t i = 1; i <= static_cast<std::size_t>(rows) * d; ++i) sum.add(out[i]);
      EXPECT_EQ(sum.value, expected[c]) << "normal " << normal << ", variant " << variant;
      ++c;
    }
  }
}

}  // namespace
