// The library's natural logarithm against reference values computed with
// mpmath (tests/cpp/data/log_reference.txt): every path gives the correctly
// rounded double, the fast path agrees with the accurate path wherever it
// decides, and the accurate path decides every input alone.
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "normal/log.h"
#include "test_support.h"

namespace {

using lodiseq_test::bits_of;
using lodiseq_test::from_bits;
using lodiseq_test::same_double;

struct Reference {
  double x, y;
  char kind;
};

const std::vector<Reference>& references() {
  static const std::vector<Reference> table = [] {
    std::vector<Reference> rows;
    std::FILE* file = std::fopen(LODISEQ_TEST_DATA "/log_reference.txt", "r");
    if (file == nullptr) return rows;
    char line[256];
    while (std::fgets(line, sizeof line, file)) {
      unsigned long long x, y;
      char kind;
      if (line[0] != '#' && std::sscanf(line, "%llx %llx %c", &x, &y, &kind) == 3) {
        rows.push_back({from_bits(x), from_bits(y), kind});
      }
    }
    std::fclose(file);
    return rows;
  }();
  return table;
}

std::string hex(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%a", x);
  return text;
}

TEST(NaturalLog, ReferenceFixtureIsComplete) {
  std::size_t kinds[128] = {};
  for (const Reference& r : references()) ++kinds[static_cast<unsigned char>(r.kind)];
  EXPECT_GT(references().size(), 15000u);
  for (char kind : std::string("BDSOPTH")) EXPECT_GT(kinds[static_cast<unsigned char>(kind)], 100u) << kind;
}

TEST(NaturalLog, EveryPathGivesTheCorrectlyRoundedValue) {
  std::size_t fast_decided = 0;
  std::vector<double> batch;
  for (const Reference& r : references()) {
    ASSERT_TRUE(same_double(lodiseq::natural_log(r.x), r.y)) << hex(r.x) << " " << r.kind;
    bool decided = false;
    ASSERT_TRUE(same_double(lodiseq::log_paths::accurate(r.x, &decided), r.y)) << hex(r.x);
    EXPECT_TRUE(decided) << "the accurate path did not decide " << hex(r.x);
    double fast;
    if (lodiseq::log_paths::fast(r.x, &fast)) {
      ++fast_decided;
      ASSERT_TRUE(same_double(fast, r.y)) << "fast path, " << hex(r.x);
    }
    batch.push_back(r.x);
  }
  // The hard cases are why the accurate path exists: some of them must
  // reach it, and the easy ones must not.
  EXPECT_GT(fast_decided, references().size() * 9 / 10);
  EXPECT_LT(fast_decided, references().size());
  for (int quads : {0, 1}) {
    std::vector<double> values = batch;
    int done = quads ? lodiseq::log_paths::batch_quads(values.data(), static_cast<int>(values.size())) : 0;
    lodiseq::log_paths::batch_pairs(values.data() + done, static_cast<int>(values.size()) - done);
    for (std::size_t i = 0; i < values.size(); ++i) {
      ASSERT_TRUE(same_double(values[i], references()[i].y))
          << (quads ? "four-lane" : "two-lane") << " batch, " << hex(references()[i].x);
    }
  }
}

TEST(NaturalLog, IeeeSpecialValues) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double x, y;
  };
  const Case cases[] = {{0.0, -inf}, {-0.0, -inf}, {1.0, 0.0},   {inf, inf},  {-inf, nan},
                        {-1.0, nan}, {-1e-300, nan}, {nan, nan}, {-nan, nan}};
  for (const Case& c : cases) {
    const double y = lodiseq::natural_log(c.x);
    if (c.y != c.y) {
      EXPECT_TRUE(y != y) << hex(c.x);
    } else {
      EXPECT_TRUE(same_double(y, c.y)) << hex(c.x) << " gave " << hex(y);
    }
    std::vector<double> one(5, c.x);
    lodiseq::natural_logs_in_place(one.data(), 5);
    for (double v : one) EXPECT_TRUE(same_double(v, y) || (v != v && y != y)) << hex(c.x);
  }
  EXPECT_EQ(bits_of(lodiseq::natural_log(1.0)), 0u);  // +0, not -0
}

TEST(NaturalLog, FastAndAccuratePathsAgreeOnRandomInputs) {
  // Random bit patterns over every binade and values in the normal
  // transform's domain; where the fast path decides, the accurate path
  // must give the same double, and the batch the same as one at a time.
  std::mt19937_64 random(20261222);
  std::uniform_real_distribution<double> domain(1e-6, 0.5);
  std::vector<double> xs;
  for (int i = 0; i < 200000; ++i) {
    xs.push_back(i % 2 ? domain(random) : from_bits(random() & 0x7FFFFFFFFFFFFFFFull));
    if (i % 1000 == 0) xs.push_back(-xs.back());  // a few negatives and NaNs in the batches
  }
  int undecided = 0;
  for (double x : xs) {
    double fast;
    if (lodiseq::log_paths::fast(x, &fast)) {
      ASSERT_TRUE(same_double(fast, lodiseq::log_paths::accurate(x))) << hex(x);
    } else if (x > 0x1p-1022 && x < std::numeric_limits<double>::infinity()) {
      ++undecided;
    }
  }
  EXPECT_LT(undecided, 20);  // about 1 in 50,000 positive normal inputs
  std::vector<double> batch = xs;
  lodiseq::natural_logs_in_place(batch.data(), static_cast<int>(batch.size()));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double y = lodiseq::natural_log(xs[i]);
    ASSERT_TRUE(same_double(batch[i], y) || (batch[i] != batch[i] && y != y)) << hex(xs[i]);
  }
}

}  // namespace
