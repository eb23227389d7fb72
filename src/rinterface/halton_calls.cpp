#include "halton/halton.h"
#include "rinterface/calls.h"
#include "rinterface/generator_fields.h"
#include "rinterface/matrix.h"
#include "rinterface/prime_cache.h"

namespace lodiseq {
namespace rinterface {

namespace {

double points_left(const HaltonFields& f) { return static_cast<double>(HALTON_LAST_INDEX) - f.last; }

// n points from index `first` into the n x d matrix `out`.
void fill_halton(double* out, int n, int d, int first, bool normal) {
  if (n == 0) return;
  const int* bases = prime_bases(d);
  int offset = first;
  in_tiles(n, d, [&](int first_row, int rows) {
    generate_halton(out + first_row, n, rows, d, bases, &offset, normal);
  });
}

}  // namespace

SEXP halton_generator_call(SEXP dimension) {
  const int d = integer_argument(dimension, "dimension");
  prime_bases(d);  // now rather than at the first draw
  SEXP generator = new_halton_generator(PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(0)));
  UNPROTECT(2);
  return generator;
}

SEXP halton_clone_call(SEXP generator) {
  const HaltonFields f = halton_fields(generator);
  return new_halton_generator(f.dimension, f.state);
}

SEXP halton_draw_call(SEXP generator, SEXP n, SEXP normal) {
  const HaltonFields f = halton_fields(generator);
  const int count = count_argument(n, points_left(f));
  const bool transform = flag_argument(normal, "normal");
  SEXP points = PROTECT(new_points(count, f.d));
  SEXP state = PROTECT(Rf_ScalarInteger(f.last + count));
  fill_halton(REAL(points), count, f.d, f.last + 1, transform);
  replace_state(generator, state);
  UNPROTECT(2);
  return points;
}

SEXP halton_skip_call(SEXP generator, SEXP n) {
  const HaltonFields f = halton_fields(generator);
  const int count = count_argument(n, points_left(f));
  replace_state(generator, PROTECT(Rf_ScalarInteger(f.last + count)));
  UNPROTECT(1);
  return generator;
}

SEXP halton_reset_call(SEXP generator) {
  halton_fields(generator);
  replace_state(generator, PROTECT(Rf_ScalarInteger(0)));
  UNPROTECT(1);
  return generator;
}

SEXP halton_info_call(SEXP generator) {
  const HaltonFields f = halton_fields(generator);
  const double values[] = {f.last + 1.0, points_left(f), static_cast<double>(f.d)};
  static const char* const names[] = {"position", "left", "dimension"};
  return named_numbers(3, names, values);
}

SEXP halton_points_call(SEXP n, SEXP dimension, SEXP normal) {
  const int d = integer_argument(dimension, "dimension");
  const int count = count_argument(n, HALTON_LAST_INDEX);
  const bool transform = flag_argument(normal, "normal");
  SEXP points = PROTECT(new_points(count, d));
  fill_halton(REAL(points), count, d, 1, transform);
  UNPROTECT(1);
  return points;
}

SEXP halton_bases_call(SEXP indices) {
  const R_xlen_t count = XLENGTH(indices);
  if (TYPEOF(indices) != INTSXP) fail("`indices` must be integers.");
  const int* which = INTEGER(indices);
  int largest = 1;
  for (R_xlen_t i = 0; i < count; ++i) {
    if (which[i] == NA_INTEGER || which[i] < 1 || which[i] > MAX_HALTON_DIMENSION) {
      fail("`indices` must be from 1 to %d.", MAX_HALTON_DIMENSION);
    }
    if (which[i] > largest) largest = which[i];
  }
  const int* bases = prime_bases(largest);
  SEXP result = Rf_allocVector(INTSXP, count);
  for (R_xlen_t i = 0; i < count; ++i) INTEGER(result)[i] = bases[which[i] - 1];
  return result;
}

}  // namespace rinterface
}  // namespace lodiseq
