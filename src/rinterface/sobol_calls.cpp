// Sobol generators in the R functions, on the digital-net engine. Fields:
// dimension, scrambling (a code of the randomisations' table,
// net/randomisations.h), seed (as given, or NA), key (the seed's 64 bits)
// and replicate (which scramble of that seed; see generators.h),
// direction_set (the DirectionSet), state (the index of the next point, a
// whole number up to the sequence's length: 2^53, 2^30 for the 30-digit
// scrambles, 2^floor(64 / order) for a net of higher order), order (1 to
// 3: the interlacing of order x dimension coordinates, net/interlace.h),
// and directions, start and low: NULL, the sequence being built from the
// rest when it is drawn from (rinterface/scramble_cache.h). A generator
// saved by version 3.0.0 holds its 30-digit integers there, an integer
// state and no order: it is read as it was made (of order 1), and
// continues identically from the same build.
#include <cstdio>

#include "net/fill.h"
#include "net/interlace.h"
#include "net/randomisations.h"
#include "random/keyed_stream.h"
#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/scramble_cache.h"
#include "rinterface/seeds.h"
#include "sobol/nets.h"
#include "sobol/sobol_state.h"

namespace lodiseq {
namespace rinterface {

namespace {

enum Field {
  DIMENSION, SCRAMBLING, SEED, KEY, REPLICATE, DIRECTION_SET, DIRECTIONS, START, LOW, STATE, ORDER,
  FIELDS
};
const char* const FIELD_NAMES[FIELDS] = {"dimension", "scrambling",    "seed",       "key",
                                         "replicate", "direction_set", "directions", "start",
                                         "low",       "state",         "order"};
// A generator of version 3.0.0 has every field but the order.
constexpr int FIELDS_3_0 = ORDER;

// Version 3.0.0's low digits of a scrambled coordinate: 23 of them.
constexpr int LOW_DIGITS_3_0 = 23;

struct Sobol {
  Reading reading;
  int d;
  int mode;
  int order;
  DirectionSet set;
  Scramble scramble;
  std::int64_t index;  // of the next point
};

// The largest dimension of a net of `order` with the direction set's
// numbers: each of its coordinates takes `order` of them.
int largest_dimension(DirectionSet set, int order) { return max_dimension(set) / order; }

// Points in a sequence of this randomisation and order: 2^m points of a
// net of order a need a m of its 64 digits.
std::int64_t sequence_points(int mode, int order) {
  return std::int64_t{1} << (order == 1 ? NET_RANDOMISATION[mode].columns : interlaced_columns(order));
}

const char* const ORDER_LIMITS[MAX_ORDER + 1] = {
    nullptr, nullptr, "(a net of order 2 holds 2^32 points: 2^m points take 2m of its 64 digits)",
    "(a net of order 3 holds 2^21 points: 2^m points take 3m of its 64 digits)"};

// Every value in [0, 2^30): no bit at or above bit 30 (NA has bit 31).
bool all_digits(SEXP x, R_xlen_t count) {
  if (!is_plain_integers(x, count)) return false;
  const int* values = INTEGER(x);
  unsigned high = 0;
  for (R_xlen_t i = 0; i < count; ++i) high |= static_cast<unsigned>(values[i]);
  return (high >> MAX_BITS) == 0;
}

// The low digits of version 3.0.0's scrambled coordinates: odd, below 2^23.
bool all_odd_low_digits(SEXP x, R_xlen_t count) {
  if (!is_plain_integers(x, count)) return false;
  const int* values = INTEGER(x);
  for (R_xlen_t i = 0; i < count; ++i) {
    if (values[i] < 1 || values[i] >= (1 << LOW_DIGITS_3_0) || (values[i] & 1) == 0) return false;
  }
  return true;
}

// The state: the next index, a whole number from 0 to the sequence's
// length (an integer in generators of version 3.0.0, a double since).
std::int64_t index_field(const Snapshot& f, std::int64_t points) {
  SEXP x = f[STATE];
  double value = NA_REAL;
  if (is_plain_integers(x, 1) && INTEGER(x)[0] != NA_INTEGER) value = INTEGER(x)[0];
  if (is_plain_doubles(x, 1)) value = REAL(x)[0];
  if (!(value >= 0 && value <= static_cast<double>(points) && value == std::floor(value))) {
    char what[128];
    std::snprintf(what, sizeof what, "its state must be one whole number from 0 to %lld",
                  static_cast<long long>(points));
    damaged(f.argument, what);
  }
  return static_cast<std::int64_t>(value);
}

Sobol read_sobol(SEXP generator, const char* argument = "generator") {
  Sobol g{};
  const bool of_3_0 = TYPEOF(generator) == ENVSXP && !R_existsVarInFrame(generator, Rf_install("order"));
  g.reading.fields = read_fields(generator, argument, FIELD_NAMES, of_3_0 ? FIELDS_3_0 : FIELDS);
  const Snapshot& f = g.reading.fields;
  g.order = of_3_0 ? 1 : integer_field(f, ORDER, 1, MAX_ORDER);
  g.set = static_cast<DirectionSet>(integer_field(f, DIRECTION_SET, 0, DIRECTION_SETS - 1));
  g.d = integer_field(f, DIMENSION, 1, largest_dimension(g.set, g.order));
  g.mode = integer_field(f, SCRAMBLING, 0, NET_RANDOMISATIONS - 1);
  if (g.order > 1 && !interlaces(g.mode)) {
    damaged(argument, "its scrambling cannot interlace: a net of order 2 or 3 takes \"none\", "
                      "\"digital-shift\", \"lms\" or \"nested-uniform\"");
  }
  const NetRandomisation& row = NET_RANDOMISATION[g.mode];
  g.scramble = read_scramble(f, SEED, KEY, REPLICATE, row.scrambled);
  const R_xlen_t d = g.d;
  // Version 3.0.0's integers, where a generator saved by it holds them:
  // they are what its own build gives, which a draw builds again.
  const bool held = !Rf_isNull(f[DIRECTIONS]) || !Rf_isNull(f[START]) || !Rf_isNull(f[LOW]);
  if (held) {
    if (g.mode > 3 || g.order > 1) damaged(argument, "its directions, start and low must be NULL");
    if (!all_digits(f[DIRECTIONS], d * MAX_BITS)) {
      damaged(argument, "its directions must be NULL, or dimension x 30 integers in [0, 2^30)");
    }
    if (!all_digits(f[START], d)) {
      damaged(argument, "its start must be NULL, or dimension integers in [0, 2^30)");
    }
    if (!(g.mode == 0 ? Rf_isNull(f[LOW]) : all_odd_low_digits(f[LOW], d))) {
      damaged(argument, "its low must be NULL when it is not scrambled, dimension odd integers "
                        "below 2^23 when it is");
    }
  }
  const std::int64_t points = sequence_points(g.mode, g.order);
  g.index = index_field(f, points);
  g.reading.position = Position{g.index, points};
  g.reading.scrambled = row.scrambled;
  g.reading.replicate = g.scramble.replicate;
  g.reading.limit = ORDER_LIMITS[g.order];
  return g;
}

Reading read(SEXP generator, const char* argument) { return read_sobol(generator, argument).reading; }

SEXP state_of(std::int64_t next) { return Rf_ScalarReal(static_cast<double>(next)); }

void warn_if_unbalanced_net(int mode, std::int64_t n, std::int64_t first) {
  if (mode != 0) {
    warn_if_unbalanced(n, first, "Scrambled Sobol points form nets", "'Getting nets' in ?sobol_generator");
  }
}

std::uint64_t key_of(int mode, double seed, int replicate) {
  return NET_RANDOMISATION[mode].scrambled
             ? scramble_key(seed_bits(seed), static_cast<std::uint64_t>(replicate))
             : 0;
}

// The n points from index `first` of the sequence (d, mode, key, set) into
// out, from its build in the cache; a build replaced meanwhile (by R code
// that ran at a check for an interrupt) discards the draw.
void fill_from_cache(double* out, int n, std::int64_t first, int d, int mode, int order,
                     std::uint64_t key, DirectionSet set, bool normal) {
  const CachedNet cached = cached_net(d, mode, order, key, set);
  PROTECT(cached.vector);
  fill_net(out, n, first, cached.net, normal, check_interrupt);
  if (!still_cached(cached)) {
    fail("The sequence of `generator` was rebuilt while it was drawn from (by code that ran "
         "meanwhile); the draw is discarded and the generator left as it was.");
  }
  UNPROTECT(1);
}

SEXP draw(SEXP generator, int n, bool normal, SEXP into) {
  const auto read = [](SEXP x) { return read_sobol(x); };
  const auto warn = [&](const Sobol& g) {
    warn_if_unbalanced_net(g.mode, n, g.index);
    warn_if_infinite_normal(g.reading.scrambled, normal, n, g.index);
  };
  const auto fill = [&](const Sobol& g, double* out, std::int64_t first) {
    fill_from_cache(out, n, first, g.d, g.mode, g.order, g.scramble.key, g.set, normal);
  };
  return draw_protocol(generator, n, into, read, state_of, warn, fill);
}

SEXP info(SEXP generator, const char* argument) {
  const Sobol g = read_sobol(generator, argument);
  const Snapshot& f = g.reading.fields;
  static const char* const names[] = {"dimension", "scrambling", "seed",       "replicate",
                                      "position",  "left",       "directions", "key",
                                      "order"};
  const SEXP values[] = {f[DIMENSION],
                         PROTECT(Rf_mkString(scrambling_name(g.mode))),
                         PROTECT(Rf_ScalarReal(g.reading.scrambled ? g.scramble.seed : NA_REAL)),
                         f[REPLICATE],
                         PROTECT(Rf_ScalarReal(static_cast<double>(g.index) + 1.0)),
                         PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.left()))),
                         PROTECT(Rf_mkString(direction_set_name(g.set))),
                         PROTECT(key_text(g.reading.scrambled, g.scramble.key)),
                         PROTECT(Rf_ScalarInteger(g.order))};
  SEXP list = named_list(9, names, values);
  UNPROTECT(8);
  return list;
}

// A Sobol generator at index 0 (seed and key protected by the caller),
// unprotected.
SEXP new_sobol(int d, int mode, int order, SEXP seed, SEXP key, int replicate, DirectionSet set) {
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)),
                               PROTECT(Rf_ScalarInteger(mode)),
                               seed,
                               key,
                               PROTECT(Rf_ScalarInteger(replicate)),
                               PROTECT(Rf_ScalarInteger(static_cast<int>(set))),
                               R_NilValue,
                               R_NilValue,
                               R_NilValue,
                               PROTECT(state_of(0)),
                               PROTECT(Rf_ScalarInteger(order))};
  SEXP generator = new_generator(SOBOL.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(6);
  return generator;
}

SEXP scramble(SEXP generator, int r) {
  const Sobol g = read_sobol(generator);
  const Snapshot& f = g.reading.fields;
  SEXP result = new_sobol(g.d, g.mode, g.order, f[SEED], f[KEY], r, g.set);
  UNPROTECT(1);
  return result;
}

// The family's randomisations are the rows of the randomisations' table.
FamilyRandomisation sobol_randomisation(int code) {
  const NetRandomisation& row = NET_RANDOMISATION[code];
  return FamilyRandomisation{row.name, static_cast<double>(std::int64_t{1} << row.columns),
                             row.scrambled, row.weak};
}

constexpr FamilyRecord SOBOL_FAMILY = {"sobol", "Sobol", "nested-uniform", true, NET_RANDOMISATIONS,
                                       sobol_randomisation};

// A generator of version 3.0.0 has no order: it is of order 1.
SEXP default_field(int) { return Rf_ScalarInteger(1); }

}  // namespace

const GeneratorKind SOBOL = {"lodiseq_sobol", &SOBOL_FAMILY, FIELD_NAMES, FIELDS, read, state_of,
                             draw, info, scramble, default_field};

namespace {

// What a generator or point set is made of, checked: the direction set,
// the order, the dimension (up to what the set has for that order), the
// randomisation (one that interlaces, for an order above 1) and the seed.
struct SobolArguments {
  DirectionSet set;
  int order;
  int d;
  int mode;
  double seed;
};

SobolArguments sobol_arguments(SEXP dimension, SEXP scrambling, SEXP seed, SEXP directions_name,
                               SEXP order) {
  SobolArguments a{};
  a.set = direction_set_argument(directions_name);
  a.order = static_cast<int>(whole_argument(order, "order", 1, MAX_ORDER,
                                            "1 for Sobol's nets, 2 or 3 for interlaced ones"));
  if (a.order == 1) {
    a.d = sobol_dimension_argument(dimension, a.set);
  } else {
    char why[160];
    std::snprintf(why, sizeof why,
                  "a net of order %d takes %d of the %d coordinates of the %s numbers for each of "
                  "its own",
                  a.order, a.order, max_dimension(a.set), direction_set_name(a.set));
    a.d = dimension_argument(dimension, largest_dimension(a.set, a.order), why);
  }
  a.mode = scrambling_argument(scrambling);
  if (a.order > 1 && !interlaces(a.mode)) {
    fail("`scrambling` \"%s\" scrambles 30 digits, too few to interlace: a net of order %d "
         "takes \"nested-uniform\", \"lms\", \"digital-shift\" or \"none\".",
         scrambling_name(a.mode), a.order);
  }
  a.seed = seed_argument(seed, a.mode);
  return a;
}

}  // namespace

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed, SEXP directions_name,
                          SEXP order) {
  SobolArguments a = sobol_arguments(dimension, scrambling, seed, directions_name, order);
  if (ISNAN(a.seed) && a.mode != 0) a.seed = drawn_seed();
  SEXP generator = new_sobol(a.d, a.mode, a.order, PROTECT(Rf_ScalarReal(a.seed)),
                             PROTECT(key_field(a.seed)), 0, a.set);
  UNPROTECT(2);
  return generator;
}

SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal,
                       SEXP directions_name, SEXP order) {
  SobolArguments a = sobol_arguments(dimension, scrambling, seed, directions_name, order);
  const std::int64_t points = sequence_points(a.mode, a.order);
  const int count = count_argument(n, points < INT_MAX ? static_cast<double>(points) : INT_MAX, "n");
  const bool transform = flag_argument(normal, "normal");
  warn_if_unbalanced_net(a.mode, count, 0);
  warn_if_infinite_normal(a.mode != 0, transform, count, 0);
  SEXP out = PROTECT(new_points(count, a.d));
  if (ISNAN(a.seed) && a.mode != 0) a.seed = drawn_seed();
  if (count > 0) {
    fill_from_cache(REAL(out), count, 0, a.d, a.mode, a.order, key_of(a.mode, a.seed, 0), a.set,
                    transform);
  }
  UNPROTECT(1);
  return out;
}

SEXP sobol_net_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  if (&kind != &SOBOL) fail("`generator` must be a Sobol generator.");
  const Sobol g = read_sobol(generator);
  const CachedNet cached = cached_net(g.d, g.mode, g.order, g.scramble.key, g.set);
  PROTECT(cached.vector);
  // Each 64-digit word in three parts of 21, 21 and 22 bits, which R's
  // integers hold (and its bitwXor() combines) without reaching NA.
  const auto parts = [](std::uint64_t w, int* out, R_xlen_t stride) {
    out[0] = static_cast<int>(w >> 43);
    out[stride] = static_cast<int>(w >> 22 & 0x1FFFFF);
    out[2 * stride] = static_cast<int>(w & 0x3FFFFF);
  };
  const R_xlen_t words = static_cast<R_xlen_t>(g.d) * NET_COLUMNS;
  SEXP columns = PROTECT(Rf_allocMatrix(INTSXP, static_cast<int>(words), 3));
  SEXP start = PROTECT(Rf_allocMatrix(INTSXP, g.d, 3));
  for (R_xlen_t i = 0; i < words; ++i) parts(cached.net.matrix[i], INTEGER(columns) + i, words);
  for (int j = 0; j < g.d; ++j) parts(cached.net.start[j], INTEGER(start) + j, g.d);
  static const char* const names[] = {"columns", "start", "index_bits", "exact", "nested"};
  const SEXP values[] = {columns, start, PROTECT(Rf_ScalarInteger(cached.net.columns)),
                         PROTECT(Rf_ScalarLogical(cached.net.output == NetOutput::EXACT)),
                         PROTECT(Rf_ScalarLogical(cached.net.nested != nullptr))};
  SEXP list = named_list(5, names, values);
  UNPROTECT(7);
  return list;
}

SEXP net_block_call(SEXP n, SEXP first) {
  const double count = whole_argument(n, "n", 0, static_cast<double>(NET_POINTS));
  const double from = whole_argument(first, "first", 0, static_cast<double>(NET_POINTS));
  return Rf_ScalarLogical(is_net_block(static_cast<std::int64_t>(count), static_cast<std::int64_t>(from)));
}

}  // namespace rinterface
}  // namespace lodiseq
