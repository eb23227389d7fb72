// Sobol generators in the R functions. Fields: dimension, scrambling (0 to
// 3), seed (as given, or NA), direction_set (the DirectionSet), directions
// (dimension x 30 direction integers, column-major) and start (the integers
// of the point at index 0), both NULL for a generator made by
// qmc_scrambles() (its draws build them in the scramble cache), and state
// (the index of the next point, 0 to 2^30).
#include <cstdio>

#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/scramble_cache.h"
#include "rinterface/seeds.h"
#include "sobol/fill.h"
#include "sobol/initialise.h"
#include "sobol/nets.h"

namespace lodiseq {
namespace rinterface {

namespace {

enum Field { DIMENSION, SCRAMBLING, SEED, DIRECTION_SET, DIRECTIONS, START, STATE, FIELDS };
const char* const FIELD_NAMES[FIELDS] = {"dimension",  "scrambling", "seed", "direction_set",
                                         "directions", "start",      "state"};

struct Sobol {
  Reading reading;
  int d;
  int mode;
  DirectionSet set;
  int index;   // of the next point
  bool built;  // directions and start are there
};

// Every value in [0, 2^30): no bit at or above bit 30 (NA has bit 31).
bool all_digits(SEXP x, R_xlen_t count) {
  if (!is_plain_integers(x, count)) return false;
  const int* values = INTEGER(x);
  unsigned high = 0;
  for (R_xlen_t i = 0; i < count; ++i) high |= static_cast<unsigned>(values[i]);
  return (high >> MAX_BITS) == 0;
}

Sobol read_sobol(SEXP generator, const char* argument = "generator") {
  Sobol g{};
  g.reading.fields = read_fields(generator, argument, FIELD_NAMES, FIELDS);
  const Snapshot& f = g.reading.fields;
  g.set = static_cast<DirectionSet>(integer_field(f, DIRECTION_SET, 0, DIRECTION_SETS - 1));
  g.d = integer_field(f, DIMENSION, 1, max_dimension(g.set));
  g.mode = integer_field(f, SCRAMBLING, 0, 3);
  if (!valid_seed(f[SEED], g.mode != 0)) {
    damaged(argument, "its seed must be one number: NA when it is not scrambled, a whole number when it is");
  }
  const R_xlen_t d = g.d;
  g.built = !Rf_isNull(f[DIRECTIONS]) || !Rf_isNull(f[START]);
  if (g.built && !all_digits(f[DIRECTIONS], d * MAX_BITS)) {
    damaged(argument, "its directions must be dimension x 30 integers in [0, 2^30)");
  }
  if (g.built && !all_digits(f[START], d)) {
    damaged(argument, "its start must be dimension integers in [0, 2^30)");
  }
  g.index = integer_field(f, STATE, 0, SOBOL_POINTS);
  g.reading.position = Position{g.index, SOBOL_POINTS};
  g.reading.scrambled = g.mode != 0;
  return g;
}

Reading read(SEXP generator, const char* argument) { return read_sobol(generator, argument).reading; }

SEXP state_of(std::int64_t next) { return Rf_ScalarInteger(static_cast<int>(next)); }

// Direction integers and the integers of the point at index 0 of a
// sequence, scrambled from the mixed seed.
void build_sobol(int d, int mode, double seed, DirectionSet set, int* directions, int* start) {
  int s = mode == 0 ? 0 : scrambler_seed(seed);
  start_sobol_integers(d, d, directions, start, mode, &s, set);
}

// Only 2^m points from a multiple of 2^m keep the balance of a scrambled
// net: say so, as a classed warning (muffleable, or an error under
// options(warn = 2)), before anything is read that the draw then uses.
void warn_if_unbalanced(int mode, int n, int first) {
  if (mode == 0 || is_net_block(n, first)) return;
  char why[160];
  if (!is_power_of_two(n)) {
    std::snprintf(why, sizeof why, "a draw of %d points is not a power of two", n);
  } else {
    std::snprintf(why, sizeof why, "a draw of %d points starts at index %d, not at a multiple of %d",
                  n, first, n);
  }
  char message[512];
  std::snprintf(message, sizeof message,
                "Scrambled Sobol points form nets only in blocks of 2^m points that start at a "
                "multiple of 2^m; %s. See 'Getting nets' in ?sobol_generator.",
                why);
  classed_warning("lodiseq_unbalanced_draw", message);
}

SEXP draw(SEXP generator, int n, bool normal) {
  {
    const Sobol before = read_sobol(generator);
    check_points_left(n, before.reading.position.left());
    warn_if_unbalanced(before.mode, n, before.index);
    UNPROTECT(1);
  }
  // What a warning handler did is in this snapshot; from here to the
  // write-back no R code runs but at the core's checks for an interrupt,
  // and check_unchanged() refuses to write over anything done there.
  const Sobol g = read_sobol(generator);
  check_points_left(n, g.reading.position.left());
  const Snapshot& f = g.reading.fields;
  // A generator made by qmc_scrambles() has its scrambled integers built
  // when it is drawn from, in the cache, not in the generator.
  SobolIntegers integers{g.d, nullptr, nullptr};
  CachedScramble scramble{};
  if (g.built) {
    integers.directions = INTEGER(f[DIRECTIONS]);
    integers.start = INTEGER(f[START]);
  } else {
    scramble = cached_scramble(g.d, g.mode, REAL(f[SEED])[0], g.set);
    PROTECT(scramble.vector);
    integers.directions = scramble.directions;
    integers.start = scramble.start;
  }
  SEXP points = PROTECT(new_points(n, g.d));
  SEXP state = PROTECT(state_of(static_cast<std::int64_t>(g.index) + n));
  int* running = reinterpret_cast<int*>(R_alloc(g.d, sizeof(int)));
  fill_sobol(REAL(points), n, g.index, integers, normal, running, check_interrupt);
  if (!g.built && !still_cached(scramble)) {
    fail("The scramble of `generator` was rebuilt while it was drawn from (by code that ran "
         "meanwhile); the draw is discarded and the generator left as it was.");
  }
  check_unchanged(f);
  replace_field(generator, "state", state);
  UNPROTECT(g.built ? 3 : 4);
  return points;
}

SEXP info(SEXP generator, const char* argument) {
  const Sobol g = read_sobol(generator, argument);
  const Snapshot& f = g.reading.fields;
  static const char* const names[] = {"dimension", "scrambling", "seed",
                                      "position",  "left",       "directions"};
  const SEXP values[] = {f[DIMENSION], PROTECT(Rf_mkString(scrambling_name(g.mode))), f[SEED],
                         PROTECT(Rf_ScalarReal(g.index + 1.0)),
                         PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.left()))),
                         PROTECT(Rf_mkString(direction_set_name(g.set)))};
  SEXP list = named_list(6, names, values);
  UNPROTECT(5);
  return list;
}

// A Sobol generator at index 0 whose scrambled integers are built when it is
// drawn from, so that many of them cost memory only as they are used.
SEXP unbuilt_generator(int d, int mode, SEXP seed, DirectionSet set) {
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)),
                               seed, PROTECT(Rf_ScalarInteger(static_cast<int>(set))),
                               R_NilValue, R_NilValue, PROTECT(state_of(0))};
  SEXP generator = new_generator(SOBOL.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(4);
  return generator;
}

SEXP scramble(SEXP generator, std::int64_t r) {
  const Sobol g = read_sobol(generator);
  const double seed = REAL(g.reading.fields[SEED])[0];
  SEXP replicate_seed_value = PROTECT(Rf_ScalarReal(r == 0 ? seed : replicate_seed(seed, r)));
  SEXP result = unbuilt_generator(g.d, g.mode, replicate_seed_value, g.set);
  UNPROTECT(2);
  return result;
}

}  // namespace

const GeneratorKind SOBOL = {"lodiseq_sobol", FIELD_NAMES, FIELDS, read, state_of, draw, info,
                             scramble};

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed, SEXP directions_name) {
  const DirectionSet set = direction_set_argument(directions_name);
  const int d = sobol_dimension_argument(dimension, set);
  const int mode = scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  SEXP directions = PROTECT(Rf_allocVector(INTSXP, static_cast<R_xlen_t>(d) * MAX_BITS));
  SEXP start = PROTECT(Rf_allocVector(INTSXP, d));
  build_sobol(d, mode, given, set, INTEGER(directions), INTEGER(start));
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)),
                               PROTECT(Rf_ScalarReal(given)),
                               PROTECT(Rf_ScalarInteger(static_cast<int>(set))), directions, start,
                               PROTECT(state_of(0))};
  SEXP generator = new_generator(SOBOL.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(7);
  return generator;
}

SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal,
                       SEXP directions_name) {
  const DirectionSet set = direction_set_argument(directions_name);
  const int d = sobol_dimension_argument(dimension, set);
  const int mode = scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  const int count = count_argument(n, SOBOL_POINTS, "n");
  const bool transform = flag_argument(normal, "normal");
  warn_if_unbalanced(mode, count, 0);
  SEXP points = PROTECT(new_points(count, d));
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  int* directions = reinterpret_cast<int*>(R_alloc(static_cast<std::size_t>(d) * MAX_BITS, sizeof(int)));
  int* start = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  int* running = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  build_sobol(d, mode, given, set, directions, start);
  fill_sobol(REAL(points), count, 0, SobolIntegers{d, directions, start}, transform, running,
             check_interrupt);
  UNPROTECT(1);
  return points;
}

SEXP net_block_call(SEXP n, SEXP first) {
  const double count = whole_argument(n, "n", 0, SOBOL_POINTS);
  const double from = whole_argument(first, "first", 0, SOBOL_POINTS);
  return Rf_ScalarLogical(is_net_block(static_cast<std::int64_t>(count), static_cast<std::int64_t>(from)));
}

}  // namespace rinterface
}  // namespace lodiseq
