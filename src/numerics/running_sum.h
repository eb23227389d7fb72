// Neumaier's compensated sum, value by value: its state after a sequence of
// values does not depend on how the sequence was cut into pieces, so a mean
// over n values fed in blocks, or in stages on different machines with the
// state carried between them, has the same bits as one over all n at once.
// A sum that would overflow goes on in units of 2^64 instead, exactly (but
// for values so small beside the others that they cannot matter).
#ifndef LODISEQ_NUMERICS_RUNNING_SUM_H
#define LODISEQ_NUMERICS_RUNNING_SUM_H

#include <cmath>
#include <cstdint>

namespace lodiseq {

struct RunningSum {
  static constexpr int RESCALE = 64;

  double sum = 0.0;
  double compensation = 0.0;
  int scale = 0;  // the sum holds values times 2^-scale

  void add(double value) {
    double v = scale == 0 ? value : std::ldexp(value, -scale);
    double t = sum + v;
    if (scale == 0 && std::isinf(t) && std::isfinite(sum) && std::isfinite(v)) {
      rescale();
      v = std::ldexp(value, -scale);
      t = sum + v;
    }
    compensation += std::fabs(sum) >= std::fabs(v) ? (sum - t) + v : (v - t) + sum;
    sum = t;
  }

  void rescale() {
    scale = RESCALE;
    sum = std::ldexp(sum, -scale);
    compensation = std::ldexp(compensation, -scale);
  }

  // The sum of the values, or infinity when it is beyond the doubles.
  double total() const { return std::ldexp(sum + compensation, scale); }

  // The mean of `count` values, which is within the doubles whenever they are.
  double mean(double count) const { return std::ldexp((sum + compensation) / count, scale); }
};

// Two running sums, of the values at even and at odd positions of the
// whole sequence: two chains of additions that overlap, twice as fast as
// one, and still the same state however the sequence is cut.
struct PairedSum {
  RunningSum part[2];

  // The value at position `index` (0-based) of the whole sequence.
  void add(std::int64_t index, double value) { part[index & 1].add(value); }

  // The mean of the first `count` values: both parts on one scale, added.
  double mean(double count) const {
    RunningSum a = part[0], b = part[1];
    if (a.scale != b.scale) {
      if (a.scale == 0) a.rescale();
      if (b.scale == 0) b.rescale();
    }
    double s = (a.sum + a.compensation) + (b.sum + b.compensation);
    int scale = a.scale;
    if (scale == 0 && std::isinf(s)) {
      a.rescale();
      b.rescale();
      s = (a.sum + a.compensation) + (b.sum + b.compensation);
      scale = a.scale;
    }
    return std::ldexp(s / count, scale);
  }
};

}  // namespace lodiseq

#endif
