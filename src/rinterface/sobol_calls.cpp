#include "normal/normal_quantile.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generator_fields.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/seeds.h"
#include "sobol/initialise.h"
#include "sobol/step.h"

namespace lodiseq {
namespace rinterface {

namespace {

constexpr double RECIPROCAL = 1.0 / SOBOL_SCALE;

double points_left(const SobolFields& f) { return static_cast<double>(SOBOL_POINTS) - f.index; }

// Direction integers and the integers of the point at index 0 of a new
// sequence, scrambled from the mixed seed.
void start_sobol(int d, int mode, double seed, DirectionSet set, int* directions, int* start) {
  double* state = reinterpret_cast<double*>(R_alloc(d, sizeof(double)));
  int scale = 0;
  int counter = 0;
  int s = mode == 0 ? 0 : scrambler_seed(seed);
  initialise_sobol(d, SobolState{state, &scale, &counter, directions}, mode, &s, set);
  for (int j = 0; j < d; ++j) start[j] = static_cast<int>(state[j] * SOBOL_SCALE);
}

// The points at indices first .. first + n - 1 into the n x d matrix `out`.
// The point at `first` comes from the start by one jump; the others are the
// drivers' steps from it, and their normal transform, tile by tile.
void fill_sobol(double* out, int n, int d, const int* directions, const int* start, int first,
                bool normal) {
  if (n == 0) return;
  int* x = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  for (int j = 0; j < d; ++j) x[j] = start[j];
  jump_sobol(d, directions, 0, first, x);
  double* state = reinterpret_cast<double*>(R_alloc(d, sizeof(double)));
  for (int j = 0; j < d; ++j) state[j] = x[j] * RECIPROCAL;
  int scale = SOBOL_SCALE;
  int counter = first;
  const SobolState sobol{state, &scale, &counter, const_cast<int*>(directions)};
  in_tiles(n, d, normal, [&](int row, int rows) {
    if (row == 0) {
      for (int j = 0; j < d; ++j) out[static_cast<std::ptrdiff_t>(j) * n] = state[j];
      generate_sobol(out + 1, n, rows - 1, d, sobol, false);
    } else {
      generate_sobol(out + row, n, rows, d, sobol, false);
    }
    if (normal) {
      for (int j = 0; j < d; ++j) normal_quantiles_in_place(out + static_cast<std::ptrdiff_t>(j) * n + row, rows);
    }
  });
}

// Only 2^m points from a multiple of 2^m keep the balance of a scrambled
// net: say so, as a classed warning (muffleable, or an error under
// options(warn = 2), before anything has changed).
void warn_if_unbalanced(int mode, int n, int first) {
  const bool power_of_two = n > 0 && (n & (n - 1)) == 0;
  if (mode == 0 || n <= 1 || (power_of_two && first % n == 0)) return;
  call_package("warn_unbalanced", PROTECT(Rf_ScalarInteger(n)), PROTECT(Rf_ScalarInteger(first)));
  UNPROTECT(2);
}

SEXP clone(SEXP generator) {
  const SobolFields f = sobol_fields(generator);
  return new_sobol_generator(f.dimension, f.scrambling, f.seed, f.direction_set, f.directions,
                             f.start, f.state);
}

SEXP draw(SEXP generator, int n, bool normal) {
  const SobolFields f = sobol_fields(generator);
  check_points_left(n, points_left(f));
  warn_if_unbalanced(f.mode, n, f.index);
  SEXP points = PROTECT(new_points(n, f.d));
  SEXP state = PROTECT(Rf_ScalarInteger(f.index + n));
  fill_sobol(REAL(points), n, f.d, f.direction, f.start_point, f.index, normal);
  replace_state(generator, state);
  UNPROTECT(2);
  return points;
}

SEXP skip(SEXP generator, int n) {
  const SobolFields f = sobol_fields(generator);
  check_points_left(n, points_left(f));
  replace_state(generator, PROTECT(Rf_ScalarInteger(f.index + n)));
  UNPROTECT(1);
  return generator;
}

SEXP reset(SEXP generator) {
  sobol_fields(generator);
  replace_state(generator, PROTECT(Rf_ScalarInteger(0)));
  UNPROTECT(1);
  return generator;
}

double position(SEXP generator) { return sobol_fields(generator).index + 1.0; }

SEXP info(SEXP generator) {
  const SobolFields f = sobol_fields(generator);
  static const char* const names[] = {"kind", "dimension", "scrambling", "seed",
                                      "position", "left", "directions"};
  const SEXP values[] = {PROTECT(Rf_mkString("Sobol")), f.dimension,
                         PROTECT(Rf_mkString(scrambling_name(f.mode))), f.seed,
                         PROTECT(Rf_ScalarReal(f.index + 1.0)),
                         PROTECT(Rf_ScalarReal(points_left(f))),
                         PROTECT(Rf_mkString(direction_set_name(f.set)))};
  SEXP list = named_list(7, names, values);
  UNPROTECT(5);
  return list;
}

}  // namespace

const GeneratorKind SOBOL = {clone, draw, skip, reset, position, info};

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed, SEXP directions_name) {
  const DirectionSet set = direction_set_argument(directions_name);
  const int d = sobol_dimension_argument(dimension, set);
  const int mode = scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  SEXP directions = PROTECT(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(d) * MAX_BITS));
  SEXP start = PROTECT(Rf_allocVector(INTSXP, d));
  start_sobol(d, mode, given, set, INTEGER(directions), INTEGER(start));
  SEXP generator = new_sobol_generator(
      PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)), PROTECT(Rf_ScalarReal(given)),
      PROTECT(Rf_ScalarInteger(static_cast<int>(set))), directions, start,
      PROTECT(Rf_ScalarInteger(0)));
  UNPROTECT(7);
  return generator;
}

SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal,
                       SEXP directions_name) {
  const DirectionSet set = direction_set_argument(directions_name);
  const int d = sobol_dimension_argument(dimension, set);
  const int mode = scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  const int count = count_argument(n, SOBOL_POINTS);
  const bool transform = flag_argument(normal, "normal");
  SEXP points = PROTECT(new_points(count, d));
  warn_if_unbalanced(mode, count, 0);
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  int* directions = reinterpret_cast<int*>(R_alloc(static_cast<std::size_t>(d) * MAX_BITS, sizeof(int)));
  int* start = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  start_sobol(d, mode, given, set, directions, start);
  fill_sobol(REAL(points), count, d, directions, start, 0, transform);
  UNPROTECT(1);
  return points;
}

}  // namespace rinterface
}  // namespace lodiseq
