// The entries of the randomised-QMC toolkit: discrepancies, scaling to
// bounds, replicate summaries; and the facts the R functions ask for.
#include <cmath>

#include "discrepancy/discrepancy.h"
#include "halton/halton.h"
#include "lattice/generating_vector.h"
#include "numerics/replicate_summary.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "sobol/direction_sets.h"
#include "sobol/sobol_state.h"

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

// Checks shape and type before any value is read, then scans for NaN. For an integer matrix the
// values are a fresh, unprotected copy, so the caller must PROTECT them before anything else
// allocates.
Points points_argument(SEXP x, const char* name) {
  SEXP dim = Rf_getAttrib(x, R_DimSymbol);
  const bool numeric = TYPEOF(x) == REALSXP || TYPEOF(x) == INTSXP;
  if (!numeric || TYPEOF(dim) != INTSXP || XLENGTH(dim) != 2 || INTEGER(dim)[0] < 1 ||
      INTEGER(dim)[1] < 1) {
    argument_error(name, x, "a numeric matrix of points, one per row");
  }
  // Coercion turns an integer NA into a double NA, so the scan below finds it in either type.
  Points p{TYPEOF(x) == REALSXP ? x : Rf_coerceVector(x, REALSXP), INTEGER(dim)[0], INTEGER(dim)[1]};
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    // Values lie column by column, so with 4 rows the 0-based i = 6 is row 6 % 4 + 1 = 3, column 6
    // / 4 + 1 = 2.
    if (ISNAN(v[i])) fail("`%s` must hold no NA or NaN; row %lld, column %lld does.", name,
                          static_cast<long long>(i % p.n + 1), static_cast<long long>(i / p.n + 1));
  }
  return p;
}

// `range` brings its own closing semicolon, since the position follows it directly in the message.
void outside(const char* name, const Points& p, R_xlen_t i, const char* range) {
  fail("`%s` must hold points %s row %lld, column %lld is %.17g.", name, range,
       static_cast<long long>(i % p.n + 1), static_cast<long long>(i / p.n + 1), REAL(p.values)[i]);
}

// The position of a name here is cast to `Discrepancy` in discrepancy_call, so the order must stay
// that of the enum, and the count of 4 passed there must follow this list.
constexpr const char* DISCREPANCY_NAMES[] = {"CD", "WD", "MD", "L2-star"};

// u in [0, 1] to [lower, upper], and back. A box wider than the largest
// double (lower near -1e308, upper near 1e308) is worked in halves, exact
// too, and the result kept within the bounds, which rounding could pass.
double to_box(double u, double lower, double upper) {
  const double width = upper - lower;
  if (std::isfinite(width)) return lower + u * width;
  // With bounds -1e308 and 1e308 the width overflows to infinity, but u = 0.75 gives -5e307 + 0.75
  // * 1e308 = 2.5e307, doubled to 5e307.
  const double half = lower / 2 + u * (upper / 2 - lower / 2);
  return std::fmin(std::fmax(half * 2, lower), upper);
}

double to_unit(double x, double lower, double upper) {
  const double width = upper - lower;
  // The callers' checks leave lower < upper and x between them, so width is above 0 and the
  // rounded difference cannot exceed it: the quotient stays in [0, 1] without a clamp.
  if (std::isfinite(width)) return (x - lower) / width;
  return std::fmin(std::fmax((x / 2 - lower / 2) / (upper / 2 - lower / 2), 0.0), 1.0);
}

}  // namespace

SEXP discrepancy_call(SEXP x, SEXP method) {
  const int which = choice_argument(method, "method", DISCREPANCY_NAMES, 4,
                                    "one of \"CD\", \"WD\", \"MD\" or \"L2-star\"");
  const Points p = points_argument(x, "x");
  // Needed for the copy made from an integer matrix, as R_alloc below may trigger a collection;
  // for a double matrix it merely protects x again.
  PROTECT(p.values);
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    if (v[i] < 0.0 || v[i] > 1.0) outside("x", p, i, "in [0, 1];");
  }
  // R reclaims this memory when the call ends, by an error too, so nothing frees it here.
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
  // Checks one bound and returns it as doubles. The result may be a fresh vector, so each use
  // wraps it in PROTECT at once, before the other bound is coerced.
  auto bounds = [&](SEXP b, const char* name) {
    // The OBJECT test turns away classed values such as factors, whose integer codes would
    // otherwise pass as numbers.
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
  // A single bound serves all columns; otherwise column k, from 0, has its own.
  auto lower_of = [&](int k) { return REAL(lo)[XLENGTH(lo) == 1 ? 0 : k]; };
  auto upper_of = [&](int k) { return REAL(hi)[XLENGTH(hi) == 1 ? 0 : k]; };
  for (int k = 0; k < p.d; ++k) {
    // Equality is refused too: a width of 0 would make the way back divide by zero.
    if (!(lower_of(k) < upper_of(k))) {
      fail("`lower` must be below `upper` in every column; in column %d it is %.17g, and `upper` "
           "%.17g.", k + 1, lower_of(k), upper_of(k));
    }
  }
  const double* v = REAL(p.values);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    const int k = static_cast<int>(i / p.n);
    // The range tested is that of the input side: the box when going back, the unit interval
    // otherwise.
    if (back ? (v[i] < lower_of(k) || v[i] > upper_of(k)) : (v[i] < 0.0 || v[i] > 1.0)) {
      outside("x", p, i, back ? "in their bounds, `lower` to `upper`;" : "in [0, 1];");
    }
  }
  SEXP result = PROTECT(Rf_allocMatrix(REALSXP, static_cast<int>(p.n), p.d));
  double* out = REAL(result);
  for (R_xlen_t i = 0; i < XLENGTH(p.values); ++i) {
    const int k = static_cast<int>(i / p.n);
    // With bounds -1 and 3, 0.25 becomes -1 + 0.25 * 4 = 0, and going back (0 + 1) / 4 = 0.25.
    out[i] = back ? to_unit(v[i], lower_of(k), upper_of(k)) : to_box(v[i], lower_of(k), upper_of(k));
  }
  Rf_setAttrib(result, R_DimNamesSymbol, Rf_getAttrib(x, R_DimNamesSymbol));
  UNPROTECT(4);
  return result;
}

SEXP summary_call(SEXP values) {
  SEXP dim = Rf_getAttrib(values, R_DimSymbol);
  const bool matrix = TYPEOF(dim) == INTSXP && XLENGTH(dim) == 2;
  if (TYPEOF(values) != REALSXP || XLENGTH(values) < 1) fail("`values` must be doubles.");
  const R_xlen_t r = matrix ? INTEGER(dim)[0] : XLENGTH(values);
  const int k = matrix ? INTEGER(dim)[1] : 1;
  const double* v = REAL(values);
  for (R_xlen_t i = 0; i < XLENGTH(values); ++i) {
    if (!std::isfinite(v[i])) fail("The replicate values must be finite; one is %g.", v[i]);
  }
  if (r < 1 || k < 1) fail("`values` must hold one value per replicate and output.");
  SEXP mean = PROTECT(Rf_allocVector(REALSXP, k));
  SEXP se = PROTECT(Rf_allocVector(REALSXP, k));
  SEXP covariance = PROTECT(Rf_allocMatrix(REALSXP, k, k));
  double* scratch = reinterpret_cast<double*>(R_alloc(r, sizeof(double)));
  if (!summarise_replicates(v, r, k, REAL(mean), REAL(se), REAL(covariance), scratch)) {
    fail("The mean of the replicate values or its standard error cannot be represented as a "
         "double. Scale `f` down (divide its values by a constant) and the result back.");
  }
  if (r < 2) {
    for (int j = 0; j < k; ++j) REAL(se)[j] = NA_REAL;
    for (R_xlen_t i = 0; i < XLENGTH(covariance); ++i) REAL(covariance)[i] = NA_REAL;
  }
  SEXP result;
  if (matrix) {
    static const char* const names[] = {"mean", "std_error", "covariance"};
    const SEXP parts[] = {mean, se, covariance};
    result = named_list(3, names, parts);
  } else {
    result = Rf_allocVector(REALSXP, 2);
    REAL(result)[0] = REAL(mean)[0];
    REAL(result)[1] = REAL(se)[0];
  }
  UNPROTECT(3);
  return result;
}

SEXP limits_call() {
  static const char* const names[] = {"direction_sets", "sobol_dimensions", "sobol_points",
                                      "halton_dimension", "halton_points", "lattice_dimension",
                                      "lattice_points"};
  SEXP sets = PROTECT(Rf_allocVector(STRSXP, DIRECTION_SETS));
  SEXP dimensions = PROTECT(Rf_allocVector(REALSXP, DIRECTION_SETS));
  for (int i = 0; i < DIRECTION_SETS; ++i) {
    // The new string is stored in the protected vector at once, before another allocation could
    // collect it.
    SET_STRING_ELT(sets, i, Rf_mkChar(direction_set_name(static_cast<DirectionSet>(i))));
    REAL(dimensions)[i] = max_dimension(static_cast<DirectionSet>(i));
  }
  // Lets R look a limit up by set name: "joe-kuo-2003" gives 1111, "joe-kuo-2008" 21201.
  Rf_setAttrib(dimensions, R_NamesSymbol, sets);
  // The order must match `names` above. Limits go out as doubles, and the 1 is added to the Halton
  // index after conversion, so the sum cannot overflow an integer type.
  const SEXP values[] = {sets, dimensions, PROTECT(Rf_ScalarReal(SOBOL_POINTS)),
                         PROTECT(Rf_ScalarReal(MAX_HALTON_DIMENSION)),
                         PROTECT(Rf_ScalarReal(static_cast<double>(HALTON_LAST_INDEX) + 1.0)),
                         PROTECT(Rf_ScalarReal(kuo_9125::MAX_DIMENSION)),
                         PROTECT(Rf_ScalarReal(kuo_9125::MAX_POINTS))};
  SEXP list = named_list(7, names, values);
  // Two vectors and the five scalars protected inside the initialiser.
  UNPROTECT(7);
  return list;
}

}  // namespace rinterface
}  // namespace lodiseq
