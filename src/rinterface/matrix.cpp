#include "rinterface/matrix.h"

#include "rinterface/arguments.h"

namespace lodiseq {
namespace rinterface {

namespace {

// A tile spans whole runs of the drivers' blocks of rows, so each column is
// written in long stretches; about 32 MB of output lie between two checks
// for an interrupt (a few tens of milliseconds at most).
constexpr int TILE_VALUES = 1 << 22;
constexpr int TILE_MIN_ROWS = 4096;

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

int tile_rows(int d) {
  const int rows = TILE_VALUES / d;
  return rows < TILE_MIN_ROWS ? TILE_MIN_ROWS : rows;
}

}  // namespace rinterface
}  // namespace lodiseq
