#include "rinterface/matrix.h"

namespace lodiseq {
namespace rinterface {

namespace {

constexpr int TILE_VALUES = 1 << 17;

}  // namespace

SEXP new_points(int n, int d) {
  const double length = static_cast<double>(n) * d;
  if (length > static_cast<double>(R_XLEN_T_MAX)) {
    fail("`n` times the dimension (%.0f) is longer than R's longest vector.", length);
  }
  SEXP points = PROTECT(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(n) * d));
  SEXP dim = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(dim)[0] = n;
  INTEGER(dim)[1] = d;
  Rf_setAttrib(points, R_DimSymbol, dim);
  UNPROTECT(2);
  return points;
}

SEXP named_numbers(int count, const char* const names[], const double values[]) {
  SEXP numbers = PROTECT(Rf_allocVector(REALSXP, count));
  SEXP labels = PROTECT(Rf_allocVector(STRSXP, count));
  for (int i = 0; i < count; ++i) {
    REAL(numbers)[i] = values[i];
    SET_STRING_ELT(labels, i, Rf_mkChar(names[i]));
  }
  Rf_setAttrib(numbers, R_NamesSymbol, labels);
  UNPROTECT(2);
  return numbers;
}

int tile_rows(int d) { return d >= TILE_VALUES ? 1 : TILE_VALUES / d; }

}  // namespace rinterface
}  // namespace lodiseq
