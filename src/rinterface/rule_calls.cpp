// The native side of the guaranteed stopping rules: the coefficients of a
// stage's values (Walsh for a digital net, Fourier for a lattice), kept as
// the sequence doubles, and the sums of their magnitudes by level along
// the ordered wavenumbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rules/walsh.h"
#include "rules/wavenumbers.h"

namespace lodiseq {
namespace rinterface {

namespace {

constexpr const char* TRANSFORM_NAMES[] = {"walsh", "fourier"};

// The magnitudes' scratch, kept between the stages of a run: a fresh
// buffer of a stage's size costs more to fault in than the ordering that
// fills it. Runs of more than KEPT points take theirs afresh.
constexpr std::int64_t KEPT = std::int64_t{1} << 22;

// Plain memory, not a standard container: a template's instantiations
// would be exported from the library.
double* kept_scratch(std::int64_t n) {
  static double* kept = nullptr;
  static std::int64_t size = 0;
  if (size < n) {
    std::free(kept);
    kept = static_cast<double*>(std::malloc(static_cast<std::size_t>(n) * sizeof(double)));
    size = kept != nullptr ? n : 0;
    if (kept == nullptr) fail("Not enough memory to order the coefficients of this stage.");
  }
  return kept;
}

bool is_power_of_two(std::int64_t n) { return n > 0 && (n & (n - 1)) == 0; }

int log2_of(std::int64_t n) {
  int m = 0;
  while ((std::int64_t{1} << m) < n) ++m;
  return m;
}

}  // namespace

SEXP transform_stage_call(SEXP coefficients, SEXP values, SEXP first, SEXP transform) {
  const bool fourier = choice_argument(transform, "transform", TRANSFORM_NAMES, 2,
                                       "\"walsh\" or \"fourier\"") == 1;
  SEXP dim = Rf_getAttrib(values, R_DimSymbol);
  if (TYPEOF(values) != REALSXP || TYPEOF(dim) != INTSXP || XLENGTH(dim) != 2) {
    fail("`values` must be a numeric matrix.");
  }
  const std::int64_t rows = INTEGER(dim)[0];
  const int k = INTEGER(dim)[1];
  const std::int64_t from = static_cast<std::int64_t>(whole_argument(first, "first", 0, 0x1p31));
  const std::int64_t n = from == 0 ? rows : from;  // points before the stage, or its own
  if (!is_power_of_two(rows) || (from != 0 && rows != from)) {
    fail("A stage must hold a power of two of points, as many as before it.");
  }
  const int per = fourier ? 2 : 1;  // doubles per coefficient
  const std::int64_t total = from + rows;
  if (from != 0) {
    SEXP held = Rf_getAttrib(coefficients, R_DimSymbol);
    if (TYPEOF(coefficients) != REALSXP || TYPEOF(held) != INTSXP || XLENGTH(held) != 2 ||
        INTEGER(held)[0] != per * from || INTEGER(held)[1] != k) {
      fail("`coefficients` must be those of the stages before.");
    }
  }
  SEXP out = PROTECT(Rf_allocMatrix(REALSXP, static_cast<int>(per * total), k));
  for (int j = 0; j < k; ++j) {
    double* c = REAL(out) + static_cast<std::int64_t>(j) * per * total;
    const double* v = REAL(values) + static_cast<std::int64_t>(j) * rows;
    if (from != 0) {
      const double* old = REAL(coefficients) + static_cast<std::int64_t>(j) * per * from;
      for (std::int64_t i = 0; i < per * from; ++i) c[i] = old[i];
    }
    double* fresh = c + per * from;
    for (std::int64_t i = 0; i < rows; ++i) {
      if (fourier) {
        // The lattice's generator order is the bit reversal of its own
        // index: as the transform takes them.
        fresh[2 * i] = v[i];
        fresh[2 * i + 1] = 0.0;
      } else {
        // A net's point at index i has the digits of the Gray code of i:
        // its place in the natural order.
        const std::int64_t index = from + i;
        fresh[(index ^ (index >> 1)) - from] = v[i];
      }
    }
    if (fourier) {
      if (from == 0) fourier_transform(c, rows); else fourier_double(c, n);
    } else {
      if (from == 0) walsh_transform(c, rows); else walsh_double(c, n);
    }
  }
  UNPROTECT(1);
  return out;
}

SEXP transform_levels_call(SEXP coefficients, SEXP transform) {
  const bool fourier = choice_argument(transform, "transform", TRANSFORM_NAMES, 2,
                                       "\"walsh\" or \"fourier\"") == 1;
  SEXP dim = Rf_getAttrib(coefficients, R_DimSymbol);
  if (TYPEOF(coefficients) != REALSXP || TYPEOF(dim) != INTSXP || XLENGTH(dim) != 2) {
    fail("`coefficients` must be a numeric matrix.");
  }
  const int per = fourier ? 2 : 1;
  const std::int64_t n = INTEGER(dim)[0] / per;
  const int k = INTEGER(dim)[1];
  if (!is_power_of_two(n)) fail("`coefficients` must be those of a power of two of points.");
  const int m = log2_of(n);
  SEXP sums = PROTECT(Rf_allocMatrix(REALSXP, m + 1, k));
  double* magnitude = n <= KEPT ? kept_scratch(n)
                                : reinterpret_cast<double*>(R_alloc(n, sizeof(double)));
  for (int j = 0; j < k; ++j) {
    const double* c = REAL(coefficients) + static_cast<std::int64_t>(j) * per * n;
    for (std::int64_t i = 0; i < n; ++i) {
      magnitude[i] = fourier ? std::sqrt(c[2 * i] * c[2 * i] + c[2 * i + 1] * c[2 * i + 1])
                             : std::fabs(c[i]);
    }
    order_magnitudes(magnitude, m);
    level_sums(magnitude, m, REAL(sums) + static_cast<std::int64_t>(j) * (m + 1));
  }
  UNPROTECT(1);
  return sums;
}

}  // namespace rinterface
}  // namespace lodiseq
