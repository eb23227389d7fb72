#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

void fail(const char* format, ...) {
  char message[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  Rf_errorcall(R_NilValue, "%s", message);
}

int integer_argument(SEXP x, const char* name) {
  if (TYPEOF(x) != INTSXP || XLENGTH(x) != 1 || INTEGER(x)[0] == NA_INTEGER) {
    fail("`%s` must be one integer.", name);
  }
  return INTEGER(x)[0];
}

double number_argument(SEXP x, const char* name) {
  if (TYPEOF(x) == INTSXP && XLENGTH(x) == 1) {
    return INTEGER(x)[0] == NA_INTEGER ? NA_REAL : INTEGER(x)[0];
  }
  if (TYPEOF(x) != REALSXP || XLENGTH(x) != 1) fail("`%s` must be one number.", name);
  return REAL(x)[0];
}

bool flag_argument(SEXP x, const char* name) {
  if (TYPEOF(x) != LGLSXP || XLENGTH(x) != 1 || LOGICAL(x)[0] == NA_LOGICAL) {
    fail("`%s` must be TRUE or FALSE.", name);
  }
  return LOGICAL(x)[0] != 0;
}

int count_argument(SEXP n, double left) {
  const double value = number_argument(n, "n");
  if (!(value >= 0 && value <= INT_MAX && value == std::floor(value))) {
    fail("`n` must be a whole number from 0 to 2147483647.");
  }
  if (value > left) {
    fail("`n` is %.0f but the generator has only %.0f points left; see qmc_reset().", value, left);
  }
  return static_cast<int>(value);
}

}  // namespace rinterface
}  // namespace lodiseq
