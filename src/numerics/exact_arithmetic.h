// Error-free transformations of binary64 arithmetic without fused
// multiply-add: a sum or product of two doubles as an unevaluated sum of two
// doubles, exactly (barring overflow, and underflow of the products' error
// terms). Written once for any type V with the operators of double, so that
// the scalar and the lane paths round every operation alike.
#ifndef LODISEQ_NUMERICS_EXACT_ARITHMETIC_H
#define LODISEQ_NUMERICS_EXACT_ARITHMETIC_H

namespace lodiseq {
namespace exact {
// Internal linkage in every file that includes this: a file compiled for a
// wider instruction set gets its own copies, which the linker can never
// put in place of the portable ones.
namespace {

// s + e = a + b exactly (Knuth), whatever their magnitudes.
template <class V>
inline void two_sum(V a, V b, V& s, V& e) {
  s = a + b;
  const V bv = s - a;
  const V av = s - bv;
  e = (a - av) + (b - bv);
}

// s + e = a + b exactly when |a| >= |b| or a is 0 (Dekker).
template <class V>
inline void fast_two_sum(V a, V b, V& s, V& e) {
  s = a + b;
  e = b - (s - a);
}

// hi + lo = a, each with at most 26 significant bits (Veltkamp).
template <class V>
inline void split(V a, V& hi, V& lo) {
  const V c = a * V(134217729.0);  // 2^27 + 1
  hi = c - (c - a);
  lo = a - hi;
}

// p + e = a b exactly (Dekker).
template <class V>
inline void two_product(V a, V b, V& p, V& e) {
  p = a * b;
  V ah, al, bh, bl;
  split(a, ah, al);
  split(b, bh, bl);
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

// p + e = a a exactly.
template <class V>
inline void two_square(V a, V& p, V& e) {
  p = a * a;
  V ah, al;
  split(a, ah, al);
  e = (((ah * ah - p) + ah * al) + ah * al) + al * al;
}

// Double-double numbers, hi + lo with |lo| at most half an ulp of hi.
struct DoubleDouble {
  double hi, lo;
};

// a b to about 2^-102 relative.
inline DoubleDouble dd_times(DoubleDouble a, DoubleDouble b) {
  double p, e;
  two_product(a.hi, b.hi, p, e);
  e = e + (a.hi * b.lo + a.lo * b.hi);
  DoubleDouble out;
  fast_two_sum(p, e, out.hi, out.lo);
  return out;
}

// a + b to about 2^-104 relative, whatever the signs.
inline DoubleDouble dd_plus(DoubleDouble a, DoubleDouble b) {
  double s, e, t, f;
  two_sum(a.hi, b.hi, s, e);
  two_sum(a.lo, b.lo, t, f);
  e = e + t;
  fast_two_sum(s, e, s, e);
  e = e + f;
  DoubleDouble out;
  fast_two_sum(s, e, out.hi, out.lo);
  return out;
}

}  // namespace
}  // namespace exact
}  // namespace lodiseq

#endif
