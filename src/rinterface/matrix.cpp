#include "rinterface/matrix.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "rinterface/arguments.h"

namespace lodiseq {
namespace rinterface {

namespace {

// A large result is fresh memory, and the first write to each of its pages
// faults; with huge pages one fault serves 512 of them. Only advice: where
// the system gives none, nothing changes but the speed.
void advise_huge_pages(double* first, R_xlen_t count) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t HUGE_PAGE = 2u << 20;
  const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(first);
  const std::uintptr_t end = begin + static_cast<std::uintptr_t>(count) * sizeof(double);
  const std::uintptr_t inner_begin = (begin + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t inner_end = end & ~(HUGE_PAGE - 1);
  if (inner_end > inner_begin) {
    madvise(reinterpret_cast<void*>(inner_begin), inner_end - inner_begin, MADV_HUGEPAGE);
  }
#else
  (void)first;
  (void)count;
#endif
}

}  // namespace

SEXP new_points(int n, int d) {
  const double length = static_cast<double>(n) * d;
  if (length > static_cast<double>(R_XLEN_T_MAX)) {
    fail("`n` times the dimension (%.0f) is longer than R's longest vector.", length);
  }
  SEXP points = PROTECT(Rf_allocVector(REALSXP, static_cast<R_xlen_t>(n) * d));
  advise_huge_pages(REAL(points), XLENGTH(points));
  SEXP dim = PROTECT(Rf_allocVector(INTSXP, 2));
  INTEGER(dim)[0] = n;
  INTEGER(dim)[1] = d;
  Rf_setAttrib(points, R_DimSymbol, dim);
  UNPROTECT(2);
  return points;
}

SEXP points_into(int n, int d, SEXP into) {
  if (TYPEOF(into) == REALSXP && !OBJECT(into) && !MAYBE_SHARED(into) &&
      Rf_getAttrib(into, R_DimNamesSymbol) == R_NilValue) {
    SEXP dim = Rf_getAttrib(into, R_DimSymbol);
    if (TYPEOF(dim) == INTSXP && XLENGTH(dim) == 2 && INTEGER(dim)[0] == n && INTEGER(dim)[1] == d) {
      return into;
    }
  }
  return new_points(n, d);
}

}  // namespace rinterface
}  // namespace lodiseq
