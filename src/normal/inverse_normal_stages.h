// The batched normal transform in its stages: the tails of a batch of
// values, their logarithms, then the arithmetic, each stage a loop of
// independent evaluations (two at a time where the processor has two-lane
// doubles). The stage of logarithms is a parameter: the library's own, and
// in the benchmarks the C library's, to hold the two to each other.
#ifndef LODISEQ_NORMAL_INVERSE_NORMAL_STAGES_H
#define LODISEQ_NORMAL_INVERSE_NORMAL_STAGES_H

#include "normal/inverse_normal.h"
#include "simd/double_pair.h"

namespace lodiseq {

namespace inverse_normal_stages {

constexpr int BATCH = 256;

// The scalar counterpart of the lanes' bitwise choice.
inline double select(bool mask, double yes, double no) { return mask ? yes : no; }

// Steps 1 to 4 of inverse_normal for one value, or two in a DoublePair
// (every lane rounded as the scalar operation, comparisons with a NaN false
// in both): the tail whose logarithm it takes (a harmless stand-in where it
// answers without one) and the sign of the lower half, as a factor:
// multiplying by -1 is exact, as negation is.
template <class V>
inline void prepare(V x, V& tail, V& sign) {
  x = select(x >= V(PROB_MAX), V(PROB_MAX), x);
  const auto answered = (x <= V(PROB_MIN)) | (x == V(0.5));
  tail = select(answered, V(0.5), select(x > V(0.5), V(1.0) - x, x));
  sign = select(x < V(0.5), V(-1.0), V(1.0));
}

// Steps 5 to 9, operation for operation, and the answers given without
// evaluating.
template <class V>
inline V finish(V x, V log_tail, V sign) {
  const V r = odeh_evans::tail_quantile(log_tail) * sign;
  return select(x <= V(PROB_MIN), V(NORMAL_MIN), select(x == V(0.5), V(0.0), r));
}

// inverse_normal_in_place with `logs(values, n)` taking the logarithms of
// n values in place.
template <class Logs>
void transform(double* values, int m, Logs logs) {
  double log_tail[BATCH];
  double sign[BATCH];
  for (int first = 0; first < m; first += BATCH) {
    const int n = m - first < BATCH ? m - first : BATCH;
    double* v = values + first;
    int i = 0;
#if defined(LODISEQ_DOUBLE_PAIR)
    for (; i + 1 < n; i += 2) {
      DoublePair t, s;
      prepare(DoublePair::load(v + i), t, s);
      t.store(log_tail + i);
      s.store(sign + i);
    }
#endif
    for (; i < n; ++i) prepare(v[i], log_tail[i], sign[i]);
    logs(log_tail, n);
    i = 0;
#if defined(LODISEQ_DOUBLE_PAIR)
    for (; i + 1 < n; i += 2) {
      finish(DoublePair::load(v + i), DoublePair::load(log_tail + i), DoublePair::load(sign + i))
          .store(v + i);
    }
#endif
    for (; i < n; ++i) v[i] = finish(v[i], log_tail[i], sign[i]);
  }
}

}  // namespace inverse_normal_stages

}  // namespace lodiseq

#endif
