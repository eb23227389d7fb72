// The entries of the randomised-QMC toolkit: discrepancies, scaling to
// bounds, replicate summaries, independent streams.
#include <cmath>
#include <cstring>

#include "discrepancy/discrepancy.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/seeds.h"
#include "random/split_mix.h"

namespace lodiseq {
namespace rinterface {

namespace {

// A numeric matrix of points, one per row, without NA: its values, rows
// and columns. Integer matrices are taken as doubles.
struct Points {
  SEXP values;  // protected by the caller
  std::ptrdiff_t n;
  int d;
};

Points points_argument(SEXP x, const char* name) {
  SEXP dim = Rf_getAttrib(x, R_DimSymbol);
  const bool numeric = TYPEOF(x) == REALSXP || TYPEOF(x) == INTSXP;
  if (!numeric || TYPEOF(dim) != INTSXP || XLENGTH(dim) != 2 || INTEGER(dim)[0] < 1 ||
      INTEGER(dim)[1] < 1) {
    argument_error(name, x, "a numeric matrix of points, one per row");
  }
  Points p{TYPEOF(x) == REALSXP ? x : Rf_coerceVector(x, REALSXP), INTEGER(dim)[0], INTEGER(dim)[1]};
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    if (ISNAN(v[i])) fail("`%s` must hold no NA or NaN; row %lld, column %lld does.", name,
                          static_cast<long long>(i % p.n + 1), static_cast<long long>(i / p.n + 1));
  }
  return p;
}

void outside(const char* name, const Points& p, R_xlen_t i, const char* range) {
  fail("`%s` must hold points in %s; row %lld, column %lld is %.17g.", name, range,
       static_cast<long long>(i % p.n + 1), static_cast<long long>(i / p.n + 1), REAL(p.values)[i]);
}

// Compensated (Neumaier) sum: the same bits on every platform, and accurate
// whatever the order of magnitude of the terms.
double compensated_sum(const double* v, R_xlen_t n) {
  double sum = 0.0, compensation = 0.0;
  for (R_xlen_t i = 0; i < n; ++i) {
    const double t = sum + v[i];
    compensation += std::fabs(sum) >= std::fabs(v[i]) ? (sum - t) + v[i] : (v[i] - t) + sum;
    sum = t;
  }
  return sum + compensation;
}

void check_interrupt() { R_CheckUserInterrupt(); }

constexpr const char* DISCREPANCY_NAMES[] = {"CD", "WD", "MD", "L2-star"};

}  // namespace

SEXP discrepancy_call(SEXP x, SEXP method) {
  int which = -1;
  if (TYPEOF(method) == STRSXP && XLENGTH(method) == 1 && STRING_ELT(method, 0) != NA_STRING) {
    for (int m = 0; m < 4; ++m) {
      if (std::strcmp(CHAR(STRING_ELT(method, 0)), DISCREPANCY_NAMES[m]) == 0) which = m;
    }
  }
  if (which < 0) argument_error("method", method, "one of \"CD\", \"WD\", \"MD\" or \"L2-star\"");
  const Points p = points_argument(x, "x");
  PROTECT(p.values);
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    if (v[i] < 0.0 || v[i] > 1.0) outside("x", p, i, "[0, 1]");
  }
  double* scratch = reinterpret_cast<double*>(R_alloc(discrepancy_scratch(p.n, p.d), sizeof(double)));
  const double result =
      discrepancy(v, p.n, p.d, static_cast<Discrepancy>(which), scratch, check_interrupt);
  UNPROTECT(1);
  return Rf_ScalarReal(result);
}

SEXP scale_call(SEXP x, SEXP lower, SEXP upper, SEXP reverse) {
  const bool back = flag_argument(reverse, "reverse");
  const Points p = points_argument(x, "x");
  PROTECT(p.values);
  auto bounds = [&](SEXP b, const char* name) {
    const bool ok = (TYPEOF(b) == REALSXP || TYPEOF(b) == INTSXP) && !OBJECT(b) &&
                    (XLENGTH(b) == 1 || XLENGTH(b) == p.d);
    if (!ok) {
      char allowed[96];
      std::snprintf(allowed, sizeof allowed, "finite numbers, one or one per column (%d)", p.d);
      argument_error(name, b, allowed);
    }
    SEXP values = TYPEOF(b) == REALSXP ? b : Rf_coerceVector(b, REALSXP);
    for (R_xlen_t k = 0; k < XLENGTH(values); ++k) {
      if (!std::isfinite(REAL(values)[k])) fail("`%s` must be finite; element %lld is not.", name,
                                                static_cast<long long>(k + 1));
    }
    return values;
  };
  SEXP lo = PROTECT(bounds(lower, "lower"));
  SEXP hi = PROTECT(bounds(upper, "upper"));
  auto lower_of = [&](int k) { return REAL(lo)[XLENGTH(lo) == 1 ? 0 : k]; };
  auto upper_of = [&](int k) { return REAL(hi)[XLENGTH(hi) == 1 ? 0 : k]; };
  for (int k = 0; k < p.d; ++k) {
    if (!(lower_of(k) < upper_of(k))) {
      fail("`lower` must be below `upper` in every column; in column %d it is %.17g, and `upper` "
           "%.17g.", k + 1, lower_of(k), upper_of(k));
    }
  }
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    const int k = static_cast<int>(i / p.n);
    if (back ? (v[i] < lower_of(k) || v[i] > upper_of(k)) : (v[i] < 0.0 || v[i] > 1.0)) {
      outside("x", p, i, back ? "their bounds" : "[0, 1]");
    }
  }
  SEXP result = PROTECT(Rf_allocMatrix(REALSXP, static_cast<int>(p.n), p.d));
  double* out = REAL(result);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    const int k = static_cast<int>(i / p.n);
    const double width = upper_of(k) - lower_of(k);
    out[i] = back ? (v[i] - lower_of(k)) / width : lower_of(k) + v[i] * width;
  }
  Rf_setAttrib(result, R_DimNamesSymbol, Rf_getAttrib(x, R_DimNamesSymbol));
  UNPROTECT(4);
  return result;
}

SEXP summary_call(SEXP values) {
  if (TYPEOF(values) != REALSXP || XLENGTH(values) < 1) fail("`values` must be doubles.");
  const R_xlen_t n = XLENGTH(values);
  const double* v = REAL(values);
  const double mean = compensated_sum(v, n) / static_cast<double>(n);
  double* squares = reinterpret_cast<double*>(R_alloc(n, sizeof(double)));
  for (R_xlen_t i = 0; i < n; ++i) squares[i] = (v[i] - mean) * (v[i] - mean);
  const double se = n > 1 ? std::sqrt(compensated_sum(squares, n) / static_cast<double>(n - 1) /
                                      static_cast<double>(n))
                          : NA_REAL;
  SEXP result = Rf_allocVector(REALSXP, 2);
  REAL(result)[0] = mean;
  REAL(result)[1] = se;
  return result;
}

SEXP scrambles_call(SEXP generator, SEXP count) {
  const GeneratorKind& kind = kind_of(generator);
  const int replicates = static_cast<int>(whole_argument(count, "count", 1, 1e7));
  SEXP info = PROTECT(kind.info(generator));
  SEXP seed = VECTOR_ELT(info, 3);
  if (ISNAN(REAL(seed)[0])) {
    fail("`generator` is not scrambled: an unscrambled sequence has only one, and no scrambles to "
         "draw from it.");
  }
  // Replicate r's seed: 53 bits of SplitMix64's output on the seed's key plus
  // r times its increment, so that the seeds of two generators' scrambles do
  // not run into each other as consecutive seeds would.
  SEXP seeds = PROTECT(Rf_allocVector(REALSXP, replicates));
  const std::uint64_t key = seed_key(REAL(seed)[0]);
  for (int r = 0; r < replicates; ++r) {
    const std::uint64_t z = split_mix(split_mix(key) + 0x9E3779B97F4A7C15ull * (r + 1));
    REAL(seeds)[r] = static_cast<double>(z >> 11);
  }
  SET_VECTOR_ELT(info, 3, seeds);
  UNPROTECT(2);
  return info;
}

SEXP split_call(SEXP generator, SEXP blocks, SEXP size) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = static_cast<int>(whole_argument(blocks, "blocks", 1, 1e7));
  const int each = count_argument(size, 2147483647.0);
  SEXP info = PROTECT(kind.info(generator));
  const double left = REAL(VECTOR_ELT(info, 5))[0];
  if (static_cast<double>(count) * each > left) {
    fail("`blocks` times `size` (%.0f) is more than the generator has left (%.0f).",
         static_cast<double>(count) * each, left);
  }
  SEXP parts = PROTECT(Rf_allocVector(VECSXP, count));
  for (int b = 0; b < count; ++b) {
    SEXP part = PROTECT(kind.clone(generator));
    double to_skip = static_cast<double>(b) * each;
    while (to_skip > 0) {  // skips of at most 2^31 - 1 at a time
      const int step = to_skip > 2147483647.0 ? 2147483647 : static_cast<int>(to_skip);
      kind.skip(part, step);
      to_skip -= step;
    }
    SET_VECTOR_ELT(parts, b, part);
    UNPROTECT(1);
  }
  UNPROTECT(2);
  return parts;
}

}  // namespace rinterface
}  // namespace lodiseq
