// The batched normal transform against the one-value form, on every kind of
// double: bounds, halves, NaNs, infinities, random bit patterns, and batch
// lengths around the internal batch and pair sizes.
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "normal/inverse_normal.h"
#include "test_support.h"

namespace {

TEST(InverseNormalBatch, EqualsTheOneValueFormBitForBit) {
  const double inf = std::numeric_limits<double>::infinity();
  std::vector<double> values = {0.5,
                                0.25,
                                0.75,
                                0.975,
                                0.025,
                                1e-6,
                                1.0000000000000002e-6,
                                0.0,
                                -0.0,
                                -1.0,
                                -inf,
                                inf,
                                2.0,
                                0.999999,
                                1.0,
                                0.4999999999999999,
                                0.5000000000000001,
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::denorm_min()};
  // The fixed seed gives the same inputs on every run, so a failure can be repeated.
  std::mt19937_64 random(6);
  for (int i = 0; i < 3000; ++i) {
    const std::uint64_t bits = random();
    double x;
    std::memcpy(&x, &bits, sizeof x);
    // Odd rounds keep the raw bit pattern, which may be a NaN, an infinity or a huge number. Even
    // rounds scale the top 53 bits by 2^-53, which is exact and lands in [0, 1), where the
    // transform has real work to do.
    values.push_back(i % 2 ? x : std::ldexp(static_cast<double>(bits >> 11), -53));
  }
  for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{255},
                             std::size_t{256}, std::size_t{257}, std::size_t{513}, values.size()}) {
    // A fresh copy for each length, since the batch call overwrites its input. The 20 fixed values
    // come first, so every length from 255 up includes all of them.
    std::vector<double> batch(values.begin(), values.begin() + length);
    lodiseq::inverse_normal_in_place(batch.data(), static_cast<int>(length));
    for (std::size_t i = 0; i < length; ++i) {
      // The one-value form may write a clamped bound back into its argument, so it gets a copy;
      // otherwise later lengths would start from changed values.
      double one = values[i];
      ASSERT_TRUE(lodiseq_test::same_double(batch[i], lodiseq::inverse_normal(&one)))
          << "length " << length << ", value " << lodiseq_test::show(values[i]);
    }
  }
}

}  // namespace
