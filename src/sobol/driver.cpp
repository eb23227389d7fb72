#include <cstddef>

#include "normal/inverse_normal.h"
#include "sobol/gray_run.h"
#include "sobol/step.h"

namespace lodiseq {

namespace {

inline bool power_of_two(int scale) { return scale > 0 && (scale & (scale - 1)) == 0; }

// One coordinate through m steps of a block, writing one stretch of its
// output column.
struct Coordinate {
  const int* directions;        // its MAX_BITS direction integers
  const unsigned char* column;  // 0-based direction column of each step
  double scale;
  double reciprocal;  // 1 / scale, exact when scale is a power of two
  bool exact;         // scale is a power of two
  bool streaming;     // write around the caches

  // Returns the running value after the last step.
  double uniform(double* out, int m, double value) const {
    if (!exact) return literal(out, m, value, false);
    // With a power-of-two scale every value is the integer times the exact
    // reciprocal, and multiplying it back by scale returns the integer: the
    // running integer can stay in a register.
    const double product = value * scale;
    if (!integer_behind(product)) return not_a_point(out, m);
    const double r = reciprocal;
    const int x = gray_run(out, m, static_cast<int>(product), directions, column,
                           [r](int v) { return static_cast<double>(v) * r; }, streaming);
    return static_cast<double>(x) * reciprocal;
  }

  double normal(double* out, int m, double value) const {
    if (!exact) return literal(out, m, value, true);
    const double product = value * scale;
    if (!integer_behind(product)) return not_a_point(out, m);
    // First the uniform values, with the clamp's carry: a value that the
    // transform will replace by a bound is where the next step continues
    // from, by the same truncation a step makes. Then the transform of every
    // value, independent of each other, so that evaluations overlap.
    int x = static_cast<int>(product);
    for (int i = 0; i < m; ++i) {
      x ^= directions[column[i]];
      const double u = static_cast<double>(x) * reciprocal;
      out[i] = u;
      if (clamped_by_inverse_normal(u)) {
        x = static_cast<int>((u >= PROB_MAX ? PROB_MAX : PROB_MIN) * scale);
      }
    }
    double last = out[m - 1];
    if (clamped_by_inverse_normal(last)) last = last >= PROB_MAX ? PROB_MAX : PROB_MIN;
    inverse_normal_in_place(out, m);
    return last;
  }

  // The step as written, for a scale that is not a power of two.
  double literal(double* out, int m, double value, bool transform) const {
    for (int i = 0; i < m; ++i) {
      value = xor_step(value, directions[column[i]], scale);
      out[i] = transform ? inverse_normal(&value) : value;
    }
    return value;
  }

  static double not_a_point(double* out, int m) {
    for (int i = 0; i < m; ++i) out[i] = NOT_A_POINT;
    return NOT_A_POINT;
  }
};

}  // namespace

void generate_sobol(double* points, std::ptrdiff_t rows, int npoints, int dimension,
                    const SobolState& sobol, bool transform) {
  if (npoints <= 0) return;
  const int counter = *sobol.counter;
  // Steps from counter 0 to LAST_STEP_COUNTER have a direction column; from
  // any other counter a step gives NaN, and NaN stays NaN.
  const long long available = counter < 0 ? 0 : LAST_STEP_COUNTER + 1LL - counter;
  const int valid =
      available <= 0 ? 0 : (available < npoints ? static_cast<int>(available) : npoints);
  *sobol.counter = counter_after(counter, npoints);
  if (dimension <= 0) return;

  const std::ptrdiff_t stride = dimension;
  Coordinate coordinate{};
  coordinate.scale = static_cast<double>(*sobol.scale);
  coordinate.reciprocal = 1.0 / coordinate.scale;
  coordinate.exact = power_of_two(*sobol.scale);
  coordinate.streaming = streams_past_caches(npoints, dimension);
  unsigned char column[GRAY_BLOCK];
  coordinate.column = column;
  for (int first = 0; first < valid; first += GRAY_BLOCK) {
    const int m = valid - first < GRAY_BLOCK ? valid - first : GRAY_BLOCK;
    gray_columns(static_cast<std::int64_t>(counter) + first, m, column);
    for (int j = 0; j < dimension; ++j) {
      int directions[MAX_BITS];
      for (int k = 0; k < MAX_BITS; ++k) directions[k] = sobol.directions[j + k * stride];
      coordinate.directions = directions;
      double* out = points + j * rows + first;
      sobol.state[j] = transform ? coordinate.normal(out, m, sobol.state[j])
                                 : coordinate.uniform(out, m, sobol.state[j]);
    }
  }
  end_streaming(coordinate.streaming);
  if (valid < npoints) {
    for (int j = 0; j < dimension; ++j) {
      Coordinate::not_a_point(points + j * rows + valid, npoints - valid);
      sobol.state[j] = NOT_A_POINT;
    }
  }
}

}  // namespace lodiseq
