// Four doubles handled as one value, for kernels written once as templates
// and run four lanes wide: as two two-lane registers (SSE2, NEON) or as four
// scalars; the AVX2 files add a one-register form. Every lane is rounded
// exactly as the scalar operation, so every form gives the same bits.
#ifndef LODISEQ_SIMD_QUAD_H
#define LODISEQ_SIMD_QUAD_H

#include "simd/double_pair.h"

namespace lodiseq {

#if defined(LODISEQ_DOUBLE_PAIR)
struct PairQuad {
  DoublePair low, high;
  PairQuad() = default;
  explicit PairQuad(double all) : low(all), high(all) {}
  PairQuad(DoublePair l, DoublePair h) : low(l), high(h) {}
  static PairQuad load(const double* p) { return PairQuad(DoublePair::load(p), DoublePair::load(p + 2)); }
  void store(double* p) const {
    low.store(p);
    high.store(p + 2);
  }
};
inline PairQuad operator+(PairQuad a, PairQuad b) { return PairQuad(a.low + b.low, a.high + b.high); }
inline PairQuad operator-(PairQuad a, PairQuad b) { return PairQuad(a.low - b.low, a.high - b.high); }
inline PairQuad operator*(PairQuad a, PairQuad b) { return PairQuad(a.low * b.low, a.high * b.high); }
inline PairQuad abs(PairQuad a) { return PairQuad(abs(a.low), abs(a.high)); }
inline PairQuad max(PairQuad a, PairQuad b) { return PairQuad(max(a.low, b.low), max(a.high, b.high)); }
using Quad = PairQuad;
#else
struct ScalarQuad {
  double v[4];
  ScalarQuad() = default;
  explicit ScalarQuad(double all) : v{all, all, all, all} {}
  static ScalarQuad load(const double* p) {
    ScalarQuad q;
    for (int i = 0; i < 4; ++i) q.v[i] = p[i];
    return q;
  }
  void store(double* p) const {
    for (int i = 0; i < 4; ++i) p[i] = v[i];
  }
};
#define LODISEQ_SCALAR_QUAD_OP(op)                              \
  inline ScalarQuad operator op(ScalarQuad a, ScalarQuad b) { \
    for (int i = 0; i < 4; ++i) a.v[i] = a.v[i] op b.v[i];    \
    return a;                                                 \
  }
LODISEQ_SCALAR_QUAD_OP(+)
LODISEQ_SCALAR_QUAD_OP(-)
LODISEQ_SCALAR_QUAD_OP(*)
#undef LODISEQ_SCALAR_QUAD_OP
inline ScalarQuad abs(ScalarQuad a) {
  for (double& x : a.v) x = x < 0 ? -x : x;
  return a;
}
inline ScalarQuad max(ScalarQuad a, ScalarQuad b) {
  for (int i = 0; i < 4; ++i) a.v[i] = a.v[i] > b.v[i] ? a.v[i] : b.v[i];
  return a;
}
using Quad = ScalarQuad;
#endif

}  // namespace lodiseq

#endif
