// Sobol generators in the R functions. Fields: dimension, scrambling (0 to
// 3), seed (as given, or NA), key (the seed's 64 bits) and replicate (which
// scramble of that seed; see generators.h), direction_set (the
// DirectionSet), directions (dimension x 30 direction integers,
// column-major), start (the integers of the point at index 0) and low (the
// low digits of a scrambled sequence's coordinates, NULL when unscrambled),
// these three NULL for a generator made by qmc_scrambles() (its draws
// build them in the scramble cache), and state (the index of the next
// point, 0 to 2^30).
#include <cstdio>

#include "random/keyed_stream.h"
#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/scramble_cache.h"
#include "rinterface/seeds.h"
#include "sobol/fill.h"
#include "sobol/keyed_start.h"
#include "sobol/nets.h"
#include "sobol/sobol_state.h"

namespace lodiseq {
namespace rinterface {

namespace {

enum Field {
  DIMENSION, SCRAMBLING, SEED, KEY, REPLICATE, DIRECTION_SET, DIRECTIONS, START, LOW, STATE, FIELDS
};
const char* const FIELD_NAMES[FIELDS] = {"dimension", "scrambling",    "seed",       "key",
                                         "replicate", "direction_set", "directions", "start",
                                         "low",       "state"};

struct Sobol {
  Reading reading;
  int d;
  int mode;
  DirectionSet set;
  Scramble scramble;
  int index;   // of the next point
  bool built;  // directions, start (and low) are there
};

// Every value in [0, 2^30): no bit at or above bit 30 (NA has bit 31).
bool all_digits(SEXP x, R_xlen_t count) {
  if (!is_plain_integers(x, count)) return false;
  const int* values = INTEGER(x);
  unsigned high = 0;
  for (R_xlen_t i = 0; i < count; ++i) high |= static_cast<unsigned>(values[i]);
  return (high >> MAX_BITS) == 0;
}

// The low digits of scrambled coordinates: odd, below 2^23.
bool all_odd_low_digits(SEXP x, R_xlen_t count) {
  if (!is_plain_integers(x, count)) return false;
  const int* values = INTEGER(x);
  for (R_xlen_t i = 0; i < count; ++i) {
    if (values[i] < 1 || values[i] >= (1 << LOW_BITS) || (values[i] & 1) == 0) return false;
  }
  return true;
}

Sobol read_sobol(SEXP generator, const char* argument = "generator") {
  Sobol g{};
  g.reading.fields = read_fields(generator, argument, FIELD_NAMES, FIELDS);
  const Snapshot& f = g.reading.fields;
  g.set = static_cast<DirectionSet>(integer_field(f, DIRECTION_SET, 0, DIRECTION_SETS - 1));
  g.d = integer_field(f, DIMENSION, 1, max_dimension(g.set));
  g.mode = integer_field(f, SCRAMBLING, 0, 3);
  g.scramble = read_scramble(f, SEED, KEY, REPLICATE, g.mode != 0);
  const R_xlen_t d = g.d;
  g.built = !Rf_isNull(f[DIRECTIONS]) || !Rf_isNull(f[START]) || !Rf_isNull(f[LOW]);
  if (g.built && !all_digits(f[DIRECTIONS], d * MAX_BITS)) {
    damaged(argument, "its directions must be dimension x 30 integers in [0, 2^30)");
  }
  if (g.built && !all_digits(f[START], d)) {
    damaged(argument, "its start must be dimension integers in [0, 2^30)");
  }
  if (g.built && !(g.mode == 0 ? Rf_isNull(f[LOW]) : all_odd_low_digits(f[LOW], d))) {
    damaged(argument, "its low must be NULL when it is not scrambled, dimension odd integers below "
                      "2^23 when it is");
  }
  g.index = integer_field(f, STATE, 0, SOBOL_POINTS);
  g.reading.position = Position{g.index, SOBOL_POINTS};
  g.reading.scrambled = g.mode != 0;
  g.reading.replicate = g.scramble.replicate;
  return g;
}

Reading read(SEXP generator, const char* argument) { return read_sobol(generator, argument).reading; }

SEXP state_of(std::int64_t next) { return Rf_ScalarInteger(static_cast<int>(next)); }

// Direction integers, the integers of the point at index 0 and the low
// digits of a sequence, scrambled from its key.
void build_sobol(int d, int mode, std::uint64_t key, DirectionSet set, int* directions, int* start,
                 int* low) {
  start_sobol_keyed(d, d, directions, start, low, mode, key, set);
}

void warn_if_unbalanced_net(int mode, int n, int first) {
  if (mode != 0) {
    warn_if_unbalanced(n, first, "Scrambled Sobol points form nets", "'Getting nets' in ?sobol_generator");
  }
}

SEXP draw(SEXP generator, int n, bool normal, SEXP into) {
  const auto read = [](SEXP x) { return read_sobol(x); };
  const auto warn = [&](const Sobol& g) {
    warn_if_unbalanced_net(g.mode, n, g.index);
    warn_if_infinite_normal(g.mode != 0, normal, n, g.index);
  };
  const auto fill = [&](const Sobol& g, double* out, int first) {
    const Snapshot& f = g.reading.fields;
    // A generator made by qmc_scrambles() has its scrambled integers built
    // when it is drawn from, in the cache, not in the generator.
    SobolIntegers integers{g.d, nullptr, nullptr, nullptr};
    CachedScramble scramble{};
    if (g.built) {
      integers.directions = INTEGER(f[DIRECTIONS]);
      integers.start = INTEGER(f[START]);
      integers.low = g.mode == 0 ? nullptr : INTEGER(f[LOW]);
    } else {
      scramble = cached_scramble(g.d, g.mode, g.scramble.key, g.set);
      PROTECT(scramble.vector);
      integers.directions = scramble.directions;
      integers.start = scramble.start;
      integers.low = g.mode == 0 ? nullptr : scramble.low;
    }
    int* running = reinterpret_cast<int*>(R_alloc(g.d, sizeof(int)));
    fill_sobol(out, n, first, integers, normal, running, check_interrupt);
    if (!g.built) {
      if (!still_cached(scramble)) {
        fail("The scramble of `generator` was rebuilt while it was drawn from (by code that ran "
             "meanwhile); the draw is discarded and the generator left as it was.");
      }
      UNPROTECT(1);
    }
  };
  return draw_protocol(generator, n, into, read, state_of, warn, fill);
}

SEXP info(SEXP generator, const char* argument) {
  const Sobol g = read_sobol(generator, argument);
  const Snapshot& f = g.reading.fields;
  static const char* const names[] = {"dimension", "scrambling", "seed",       "replicate",
                                      "position",  "left",       "directions", "key"};
  const SEXP values[] = {f[DIMENSION],
                         PROTECT(Rf_mkString(scrambling_name(g.mode))),
                         PROTECT(Rf_ScalarReal(g.mode == 0 ? NA_REAL : g.scramble.seed)),
                         f[REPLICATE],
                         PROTECT(Rf_ScalarReal(g.index + 1.0)),
                         PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.left()))),
                         PROTECT(Rf_mkString(direction_set_name(g.set))),
                         PROTECT(key_text(g.mode != 0, g.scramble.key))};
  SEXP list = named_list(8, names, values);
  UNPROTECT(7);
  return list;
}

// A Sobol generator at index 0 (seed and key protected by the caller, the
// integers too), unprotected. With no integers (R_NilValue), its scrambled
// integers are built when it is drawn from, so that many of them cost
// memory only as they are used.
SEXP new_sobol(int d, int mode, SEXP seed, SEXP key, int replicate, DirectionSet set,
               SEXP directions, SEXP start, SEXP low) {
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)),
                               PROTECT(Rf_ScalarInteger(mode)),
                               seed,
                               key,
                               PROTECT(Rf_ScalarInteger(replicate)),
                               PROTECT(Rf_ScalarInteger(static_cast<int>(set))),
                               directions,
                               start,
                               low,
                               PROTECT(state_of(0))};
  SEXP generator = new_generator(SOBOL.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(5);
  return generator;
}

SEXP scramble(SEXP generator, int r) {
  const Sobol g = read_sobol(generator);
  const Snapshot& f = g.reading.fields;
  SEXP result = new_sobol(g.d, g.mode, f[SEED], f[KEY], r, g.set, R_NilValue, R_NilValue, R_NilValue);
  UNPROTECT(1);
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
  SEXP low = PROTECT(mode == 0 ? R_NilValue : Rf_allocVector(INTSXP, d));
  build_sobol(d, mode, mode == 0 ? 0 : scramble_key(seed_bits(given), 0), set, INTEGER(directions),
              INTEGER(start), mode == 0 ? nullptr : INTEGER(low));
  SEXP generator = new_sobol(d, mode, PROTECT(Rf_ScalarReal(given)), PROTECT(key_field(given)), 0,
                             set, directions, start, low);
  UNPROTECT(5);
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
  warn_if_unbalanced_net(mode, count, 0);
  warn_if_infinite_normal(mode != 0, transform, count, 0);
  SEXP points = PROTECT(new_points(count, d));
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  int* directions = reinterpret_cast<int*>(R_alloc(static_cast<std::size_t>(d) * MAX_BITS, sizeof(int)));
  int* start = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  int* low = mode == 0 ? nullptr : reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  int* running = reinterpret_cast<int*>(R_alloc(d, sizeof(int)));
  build_sobol(d, mode, mode == 0 ? 0 : scramble_key(seed_bits(given), 0), set, directions, start, low);
  fill_sobol(REAL(points), count, 0, SobolIntegers{d, directions, start, low}, transform, running,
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
