#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generator_fields.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "sobol/initialise.h"
#include "sobol/step.h"

namespace lodiseq {
namespace rinterface {

namespace {

// Points a sequence yields after its start: counters 0 .. 2^30 - 2 step.
constexpr double SOBOL_POINTS = LAST_STEP_COUNTER + 1.0;
constexpr double RECIPROCAL = 1.0 / SOBOL_SCALE;

double points_left(const SobolFields& f) { return SOBOL_POINTS - f.counter; }

// The seed the scrambling draws from: the seed as given, or for a scrambled
// sequence without one, a number from R's generator, as
// sample.int(2147483646, 1) draws it, so that set.seed() reproduces it. An
// unscrambled sequence draws nothing and leaves R's generator alone.
double scrambling_seed(double seed, int mode) {
  if (!ISNAN(seed) || mode == 0) return seed;
  GetRNGstate();
  const double drawn = R_unif_index(2147483646.0) + 1.0;
  PutRNGstate();
  return drawn;
}

int library_seed(double seed) { return ISNAN(seed) ? 0 : static_cast<int>(seed); }

// Direction integers and the integers of the start point of a new sequence.
void start_sobol(int d, int mode, double seed, int* directions, int* start) {
  double* state = reinterpret_cast<double*>(R_alloc(d, sizeof(double)));
  int scale = 0;
  int counter = 0;
  int s = library_seed(seed);
  initialise_sobol(d, SobolState{state, &scale, &counter, directions}, mode, &s);
  for (int j = 0; j < d; ++j) start[j] = static_cast<int>(state[j] * SOBOL_SCALE);
}

// n points after the running point (its integers and counter) into the
// n x d matrix `out`; `after` receives the counter and the integers of the
// running point that follows. The core keeps the running point as doubles,
// each exactly its integer times 2^-30; a coordinate clamped by the normal
// transform holds the bound, and its integer is the truncation the next step
// would make of it, so the integers continue exactly.
void fill_sobol(double* out, int n, int d, const int* directions, int counter, const int* point,
                bool normal, int* after) {
  double* state = reinterpret_cast<double*>(R_alloc(d, sizeof(double)));
  for (int j = 0; j < d; ++j) state[j] = point[j] * RECIPROCAL;
  int scale = SOBOL_SCALE;
  int c = counter;
  const SobolState sobol{state, &scale, &c, const_cast<int*>(directions)};
  in_tiles(n, d, [&](int first, int rows) {
    generate_sobol(out + first, n, rows, d, sobol, normal);
  });
  after[0] = c;
  for (int j = 0; j < d; ++j) after[j + 1] = static_cast<int>(state[j] * SOBOL_SCALE);
}

SEXP new_state(int d) { return Rf_allocVector(INTSXP, static_cast<R_xlen_t>(d) + 1); }

SEXP clone(SEXP generator) {
  const SobolFields f = sobol_fields(generator);
  return new_sobol_generator(f.dimension, f.scrambling, f.seed, f.directions, f.start, f.state);
}

SEXP draw(SEXP generator, int n, bool normal) {
  const SobolFields f = sobol_fields(generator);
  check_points_left(n, points_left(f));
  SEXP points = PROTECT(new_points(n, f.d));
  SEXP state = PROTECT(new_state(f.d));
  fill_sobol(REAL(points), n, f.d, f.direction, f.counter, f.point, normal, INTEGER(state));
  replace_state(generator, state);
  UNPROTECT(2);
  return points;
}

SEXP skip(SEXP generator, int n) {
  const SobolFields f = sobol_fields(generator);
  check_points_left(n, points_left(f));
  SEXP state = PROTECT(new_state(f.d));
  int* s = INTEGER(state);
  s[0] = f.counter + n;
  for (int j = 0; j < f.d; ++j) s[j + 1] = f.point[j];
  jump_sobol(f.d, f.direction, f.counter, s[0], s + 1);
  replace_state(generator, state);
  UNPROTECT(1);
  return generator;
}

SEXP reset(SEXP generator) {
  const SobolFields f = sobol_fields(generator);
  SEXP state = PROTECT(new_state(f.d));
  INTEGER(state)[0] = 0;
  for (int j = 0; j < f.d; ++j) INTEGER(state)[j + 1] = f.start_point[j];
  replace_state(generator, state);
  UNPROTECT(1);
  return generator;
}

double position(SEXP generator) { return sobol_fields(generator).counter + 1.0; }

SEXP info(SEXP generator) {
  const SobolFields f = sobol_fields(generator);
  static const char* const names[] = {"kind",     "dimension", "scrambling",
                                      "seed",     "position",  "left"};
  const SEXP values[] = {PROTECT(Rf_mkString("Sobol")), f.dimension,
                         PROTECT(Rf_mkString(scrambling_name(f.mode))), f.seed,
                         PROTECT(Rf_ScalarReal(f.counter + 1.0)),
                         PROTECT(Rf_ScalarReal(points_left(f)))};
  SEXP list = named_list(6, names, values);
  UNPROTECT(4);
  return list;
}

}  // namespace

const GeneratorKind SOBOL = {clone, draw, skip, reset, position, info};

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed) {
  const int d = dimension_argument(dimension, MAX_DIMENSION);
  const int mode = scrambling_argument(scrambling);
  const double seed_value = scrambling_seed(seed_argument(seed), mode);
  SEXP directions = PROTECT(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(d) * MAX_BITS));
  SEXP start = PROTECT(Rf_allocVector(INTSXP, d));
  start_sobol(d, mode, seed_value, INTEGER(directions), INTEGER(start));
  SEXP state = PROTECT(new_state(d));
  INTEGER(state)[0] = 0;
  for (int j = 0; j < d; ++j) INTEGER(state)[j + 1] = INTEGER(start)[j];
  SEXP generator = new_sobol_generator(PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)),
                                       PROTECT(Rf_ScalarReal(seed_value)), directions, start, state);
  UNPROTECT(6);
  return generator;
}

SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal) {
  const int d = dimension_argument(dimension, MAX_DIMENSION);
  const int mode = scrambling_argument(scrambling);
  const double given_seed = seed_argument(seed);
  const int count = count_argument(n, SOBOL_POINTS);
  const bool transform = flag_argument(normal, "normal");
  SEXP points = PROTECT(new_points(count, d));
  const double seed_value = scrambling_seed(given_seed, mode);
  int* directions = reinterpret_cast<int*>(R_alloc(static_cast<std::size_t>(d) * MAX_BITS, sizeof(int)));
  int* start = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  int* after = reinterpret_cast<int*>(R_alloc(static_cast<std::size_t>(d) + 1, sizeof(int)));
  start_sobol(d, mode, seed_value, directions, start);
  fill_sobol(REAL(points), count, d, directions, 0, start, transform, after);
  UNPROTECT(1);
  return points;
}

}  // namespace rinterface
}  // namespace lodiseq
