// The library's natural logarithm on any double: the accurate path always
// decides and agrees with the result, the fast path agrees wherever it
// decides, the batch agrees with one value at a time, the result is
// monotonic in x and within one unit in the last place of the C library's.
#include <cmath>
#include <cstring>
#include <limits>

#include "fuzz_input.h"
#include "normal/log.h"

using namespace lodiseq_fuzz;

namespace {

bool same(double a, double b) { return (a != a && b != b) || std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  const double x = in.real();
  const double y = lodiseq::natural_log(x);
  bool decided = false;
  require(same(lodiseq::log_paths::accurate(x, &decided), y) && decided);
  double fast;
  if (lodiseq::log_paths::fast(x, &fast)) require(same(fast, y));
  double batch[7];
  for (int i = 0; i < 7; ++i) batch[i] = i % 3 == 2 ? in.real() : x;
  double expected[7];
  for (int i = 0; i < 7; ++i) expected[i] = lodiseq::natural_log(batch[i]);
  lodiseq::natural_logs_in_place(batch, 7);
  for (int i = 0; i < 7; ++i) require(same(batch[i], expected[i]));
  if (x > 0 && x < std::numeric_limits<double>::infinity()) {
    const double above = std::nextafter(x, std::numeric_limits<double>::infinity());
    require(lodiseq::natural_log(above) >= y);
    const double libm = std::log(x);
    require(y == libm || std::nextafter(y, libm) == libm);
  }
  return 0;
}
