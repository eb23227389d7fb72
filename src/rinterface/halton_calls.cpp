// Halton generators in the R functions. Fields: dimension, scrambling (0
// none, 1 random digit permutations), seed (as given, or NA), key (the
// seed's 64 bits) and replicate (which scramble of that seed; see
// generators.h), and state (the index before the next point, -1 to
// 2^31 - 1, as 2^31 is no Integer).

#include "halton/fill.h"
#include "halton/halton.h"
#include "random/keyed_stream.h"
#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/prime_cache.h"
#include "rinterface/seeds.h"

namespace lodiseq {
namespace rinterface {

namespace {

// These positions index FIELD_NAMES, the snapshot and the values in new_halton() alike, so a new
// field must take the same place in each; FIELDS, last, is their number.
enum Field { DIMENSION, SCRAMBLING, SEED, KEY, REPLICATE, STATE, FIELDS };
const char* const FIELD_NAMES[FIELDS] = {"dimension", "scrambling", "seed",
                                         "key",       "replicate",  "state"};

// Indices 0 .. 2^31 - 1.
constexpr std::int64_t HALTON_POINTS = static_cast<std::int64_t>(HALTON_LAST_INDEX) + 1;

struct Halton {
  Reading reading;
  int d;
  int mode;
  Scramble scramble;
};

// Leaves the snapshot protected, so each caller counts one more UNPROTECT than its own PROTECTs.
// The mode is read before the scramble because it decides what the seed, key and replicate may
// hold.
Halton read_halton(SEXP generator, const char* argument = "generator") {
  Halton g{};
  g.reading.fields = read_fields(generator, argument, FIELD_NAMES, FIELDS);
  const Snapshot& f = g.reading.fields;
  g.d = integer_field(f, DIMENSION, 1, MAX_HALTON_DIMENSION);
  g.mode = integer_field(f, SCRAMBLING, 0, 1);
  g.scramble = read_scramble(f, SEED, KEY, REPLICATE, g.mode != 0);
  const int last = integer_field(f, STATE, -1, HALTON_LAST_INDEX);
  // Widened before adding 1: the last state, 2147483647, gives next 2^31 and none left, while -1
  // gives next 0 and all 2^31 left.
  g.reading.position = Position{static_cast<std::int64_t>(last) + 1, HALTON_POINTS};
  g.reading.scrambled = g.mode != 0;
  g.reading.replicate = g.scramble.replicate;
  return g;
}

Reading read(SEXP generator, const char* argument) { return read_halton(generator, argument).reading; }

// The inverse of the step in read_halton(): next 0 is stored as -1 and next 2^31 as 2147483647, so
// the result fits an Integer after the 64-bit subtraction.
SEXP state_of(std::int64_t next) { return Rf_ScalarInteger(static_cast<int>(next - 1)); }

// n points from index `first` into the n x d matrix `out`, their digits
// permuted by `key` when scrambled; the primes stay protected while the
// fill checks for interrupts.
void fill(double* out, int n, int d, int first, int mode, std::uint64_t key, bool normal) {
  SEXP bases = PROTECT(prime_bases(d));
  const HaltonPoints points{d, INTEGER(bases), mode == 1, key};
  // An interrupt leaves from here, before draw_protocol() replaces the state, so an interrupted
  // draw does not move the generator.
  fill_halton(out, n, first, points, normal, check_interrupt);
  UNPROTECT(1);
}

SEXP draw(SEXP generator, int n, bool normal, SEXP into) {
  const auto read = [](SEXP x) { return read_halton(x); };
  const auto warn = [&](const Halton& g) {
    warn_if_infinite_normal(g.mode != 0, normal, n, g.reading.position.next);
  };
  const auto fill_points = [&](const Halton& g, double* out, std::int64_t first) {
    fill(out, n, g.d, static_cast<int>(first), g.mode, g.scramble.key, normal);
  };
  return draw_protocol(generator, n, into, read, state_of, warn, fill_points);
}

SEXP info(SEXP generator, const char* argument) {
  const Halton g = read_halton(generator, argument);
  const Snapshot& f = g.reading.fields;
  static const char* const names[] = {"dimension", "scrambling", "seed", "replicate",
                                      "position",  "left",       "key"};
  // Position counts from 1, and both counts are doubles because they can exceed an Integer: a new
  // generator shows position 1 and 2147483648 left.
  const SEXP values[] = {
      f[DIMENSION], PROTECT(Rf_mkString(halton_scrambling_name(g.mode))),
      PROTECT(Rf_ScalarReal(g.mode == 0 ? NA_REAL : g.scramble.seed)), f[REPLICATE],
      PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.next) + 1.0)),
      PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.left()))),
      PROTECT(key_text(g.mode != 0, g.scramble.key))};
  SEXP list = named_list(7, names, values);
  // Five values made here and the snapshot from read_halton().
  UNPROTECT(6);
  return list;
}

// `seed` and `key` must be protected by the caller, as the scalars made here can trigger a
// collection. The state starts at -1, so the first point is index 0.
SEXP new_halton(int d, int mode, SEXP seed, SEXP key, int replicate) {
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)), seed,
                               key, PROTECT(Rf_ScalarInteger(replicate)), PROTECT(state_of(0))};
  SEXP generator = new_generator(HALTON.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(4);
  return generator;
}

// Keeps the seed and its bits and changes only the replicate number; the scramble key is not
// stored but derived from them at each reading. The snapshot stays protected until the new
// generator holds its seed and key.
SEXP scramble(SEXP generator, int r) {
  const Halton g = read_halton(generator);
  SEXP result = new_halton(g.d, g.mode, g.reading.fields[SEED], g.reading.fields[KEY], r);
  UNPROTECT(1);
  return result;
}

const char* const DIMENSION_LIMIT = "the prime bases must fit 32-bit integers";

}  // namespace

namespace {

FamilyRandomisation halton_randomisation(int code) {
  return FamilyRandomisation{halton_scrambling_name(code), static_cast<double>(HALTON_POINTS),
                             code == 1, false};
}

constexpr FamilyRecord HALTON_FAMILY = {"halton", "Halton", "digit-permutation", false, 2,
                                        halton_randomisation};

}  // namespace

const GeneratorKind HALTON = {"lodiseq_halton", &HALTON_FAMILY, FIELD_NAMES, FIELDS, read, state_of,
                              draw, info, scramble, nullptr};

SEXP halton_generator_call(SEXP dimension, SEXP scrambling, SEXP seed) {
  const int d = dimension_argument(dimension, MAX_HALTON_DIMENSION, DIMENSION_LIMIT);
  const int mode = halton_scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  prime_bases(d);  // now rather than at the first draw
  // A missing seed is replaced before the generator is built, so a scrambled generator records the
  // seed its points come from.
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  SEXP generator = new_halton(d, mode, PROTECT(Rf_ScalarReal(given)), PROTECT(key_field(given)), 0);
  UNPROTECT(2);
  return generator;
}

SEXP halton_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal) {
  const int d = dimension_argument(dimension, MAX_HALTON_DIMENSION, DIMENSION_LIMIT);
  const int mode = halton_scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  const int count = count_argument(n, HALTON_LAST_INDEX, "n");
  const bool transform = flag_argument(normal, "normal");
  // Warned before the matrix is allocated or a seed drawn, so a handler that turns the warning
  // into an error stops the call before either.
  warn_if_infinite_normal(mode != 0, transform, count, 0);
  SEXP points = PROTECT(new_points(count, d));
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  // Replicate 0 is also what a new generator gets. Unscrambled calls pass key 0, so the bits of a
  // missing seed are never used.
  fill(REAL(points), count, d, 0, mode, mode == 0 ? 0 : scramble_key(seed_bits(given), 0), transform);
  UNPROTECT(1);
  return points;
}

SEXP halton_bases_call(SEXP coordinates) {
  if (TYPEOF(coordinates) != INTSXP) fail("`coordinates` must be integers.");
  const R_xlen_t count = XLENGTH(coordinates);
  const int* which = INTEGER(coordinates);
  // Starts at 1 so that empty `coordinates` still ask for a valid number of bases and give an
  // empty result.
  int largest = 1;
  for (R_xlen_t i = 0; i < count; ++i) {
    if (which[i] == NA_INTEGER || which[i] < 1 || which[i] > MAX_HALTON_DIMENSION) {
      fail("`coordinates` must be from 1 to %d.", MAX_HALTON_DIMENSION);
    }
    if (which[i] > largest) largest = which[i];
  }
  // One request up to the largest coordinate serves every lookup: coordinates 3 and 1 fetch the
  // bases 2, 3, 5 and give 5 and 2.
  SEXP bases = PROTECT(prime_bases(largest));
  SEXP result = Rf_allocVector(INTSXP, count);
  for (R_xlen_t i = 0; i < count; ++i) INTEGER(result)[i] = INTEGER(bases)[which[i] - 1];
  UNPROTECT(1);
  return result;
}

}  // namespace rinterface
}  // namespace lodiseq
