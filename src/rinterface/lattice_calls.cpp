// Lattice generators in the R functions: the extensible rank-1 lattice
// rule of lattice/generating_vector.h in radical-inverse order. Fields:
// dimension, shift (0 none, 1 a random shift per coordinate, from the key),
// periodise (0 none, 1 the tent transform), seed (as given, or NA), key
// (the seed's 64 bits) and replicate (which shift of that seed; see
// generators.h), and state (the index of the next point, 0 to 2^20).
#include <cstdint>

#include "lattice/fill.h"
#include "lattice/generating_vector.h"
#include "random/keyed_stream.h"
#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/seeds.h"

namespace lodiseq {
namespace rinterface {

namespace {

enum Field { DIMENSION, SHIFT, PERIODISE, SEED, KEY, REPLICATE, STATE, FIELDS };
const char* const FIELD_NAMES[FIELDS] = {"dimension", "shift",     "periodise", "seed",
                                         "key",       "replicate", "state"};
// "random-shift" is how qmc_integrate() names the same randomisation.
const char* const SHIFT_NAMES[] = {"none", "random", "random-shift"};
const char* const PERIODISE_NAMES[] = {"none", "tent"};

// A generator's fields after checking, as plain C++ values; `reading` is the part that read hands
// on for use without knowing the kind.
struct Lattice {
  Reading reading;
  int d;
  bool shifted;
  bool tent;
  Scramble scramble;
  int index;  // of the next point
};

// Checks the fields in turn and leaves one protection on R's stack, for the snapshot: info and
// scramble count it in their UNPROTECT.
Lattice read_lattice(SEXP generator, const char* argument = "generator") {
  Lattice g{};
  g.reading.fields = read_fields(generator, argument, FIELD_NAMES, FIELDS);
  const Snapshot& f = g.reading.fields;
  g.d = integer_field(f, DIMENSION, 1, kuo_9125::MAX_DIMENSION);
  g.shifted = integer_field(f, SHIFT, 0, 1) == 1;
  g.tent = integer_field(f, PERIODISE, 0, 1) == 1;
  // Needs g.shifted, so SHIFT is read first.
  g.scramble = read_scramble(f, SEED, KEY, REPLICATE, g.shifted);
  // The upper bound is allowed: an index of 2^20 is a generator whose points are used up.
  g.index = integer_field(f, STATE, 0, kuo_9125::MAX_POINTS);
  g.reading.position = Position{g.index, kuo_9125::MAX_POINTS};
  g.reading.scrambled = g.shifted;
  g.reading.replicate = g.scramble.replicate;
  return g;
}

Reading read(SEXP generator, const char* argument) { return read_lattice(generator, argument).reading; }

// The cast loses nothing, since an index is at most 2^20. The result is unprotected.
SEXP state_of(std::int64_t next) { return Rf_ScalarInteger(static_cast<int>(next)); }

// The points that are 0 or 1 have infinite normal quantiles: an unshifted
// lattice's index 0 (the origin), and with the tent transform index 1 too,
// every coordinate of which is 1/2, which the tent takes to 1. Said before
// the draw reads what it relies on.
void warn_if_infinite(bool shifted, bool tent, bool normal, std::int64_t n, std::int64_t first) {
  if (shifted || !normal || n < 1) return;
  if (first == 0) warn_if_infinite_normal(false, true, n, 0);
  // True when index 1 lies in [first, first + n): first 0 with n 2 gives 2 > 1 and warns, first 0
  // with n 1 gives 1 > 1 and doesn't.
  if (tent && first <= 1 && first + n > 1) {
    classed_warning("lodiseq_infinite_normal",
                    "The point at index 1 of an unshifted lattice is 1/2 in every coordinate, "
                    "which the tent transform takes to 1, whose normal quantiles are Inf. Shift the "
                    "lattice at random, or skip its first two points (qmc_skip(generator, 2)).");
  }
}

void warn_if_unbalanced_lattice(bool shifted, std::int64_t n, std::int64_t first) {
  if (shifted) warn_if_unbalanced(n, first, "Shifted lattice points form lattice rules", "?lattice_generator");
}

// The shifts of the d coordinates for the scramble key, in R's memory of
// the call.
const std::uint64_t* shifts_of(int d, bool shifted, std::uint64_t key) {
  // Without a shift the key is not looked at, and the null pointer stands for no shift.
  if (!shifted) return nullptr;
  std::uint64_t* shift = reinterpret_cast<std::uint64_t*>(R_alloc(d, sizeof(std::uint64_t)));
  // Each shift comes from the key and its own coordinate number, not from d, so the first
  // coordinates keep their shifts in a wider lattice.
  for (int j = 0; j < d; ++j) shift[j] = lattice_shift(key, j);
  return shift;
}

// Writes points first to first + n - 1 into `out`, an n x d matrix. Both the generator's draw and
// lattice_points_call end here, so equal keys give equal points. An interrupt leaves by a long
// jump, which is why the shifts live in R_alloc memory.
void fill(double* out, int n, int first, int d, bool shifted, bool tent, std::uint64_t key, bool normal) {
  fill_lattice(out, n, first, LatticePoints{d, shifts_of(d, shifted, key), tent}, normal,
               check_interrupt);
}

SEXP draw(SEXP generator, int n, bool normal, SEXP into) {
  const auto read = [](SEXP x) { return read_lattice(x); };
  const auto warn = [&](const Lattice& g) {
    warn_if_unbalanced_lattice(g.shifted, n, g.index);
    warn_if_infinite(g.shifted, g.tent, normal, n, g.index);
  };
  const auto fill_points = [&](const Lattice& g, double* out, std::int64_t first) {
    fill(out, n, static_cast<int>(first), g.d, g.shifted, g.tent, g.scramble.key, normal);
  };
  return draw_protocol(generator, n, into, read, state_of, warn, fill_points);
}

// The named list that describes a generator; names and values are matched by place, so the two
// arrays change together.
SEXP info(SEXP generator, const char* argument) {
  const Lattice g = read_lattice(generator, argument);
  const Snapshot& f = g.reading.fields;
  static const char* const names[] = {"dimension", "shift", "periodise", "seed", "replicate",
                                      "position",  "left",  "key"};
  const SEXP values[] = {f[DIMENSION],
                         PROTECT(Rf_mkString(SHIFT_NAMES[g.shifted ? 1 : 0])),
                         PROTECT(Rf_mkString(PERIODISE_NAMES[g.tent ? 1 : 0])),
                         PROTECT(Rf_ScalarReal(g.shifted ? g.scramble.seed : NA_REAL)),
                         f[REPLICATE],
                         PROTECT(Rf_ScalarReal(g.index + 1.0)),
                         PROTECT(Rf_ScalarReal(static_cast<double>(g.reading.position.left()))),
                         PROTECT(key_text(g.shifted, g.scramble.key))};
  SEXP list = named_list(8, names, values);
  // Six values protected here and the snapshot protected by read_lattice.
  UNPROTECT(7);
  return list;
}

// A generator at index 0, returned unprotected. The caller protects seed and key, since the
// allocations here may run the garbage collector.
SEXP new_lattice(int d, bool shifted, bool tent, SEXP seed, SEXP key, int replicate) {
  const SEXP values[FIELDS] = {PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(shifted)),
                               PROTECT(Rf_ScalarInteger(tent)), seed, key,
                               PROTECT(Rf_ScalarInteger(replicate)), PROTECT(state_of(0))};
  SEXP generator = new_generator(LATTICE.r_class, FIELD_NAMES, values, FIELDS);
  UNPROTECT(5);
  return generator;
}

// The same lattice with replicate r, back at index 0. Seed and key are passed on unchanged; the
// replicate alone selects another shift.
SEXP scramble(SEXP generator, int r) {
  const Lattice g = read_lattice(generator);
  SEXP result = new_lattice(g.d, g.shifted, g.tent, g.reading.fields[SEED], g.reading.fields[KEY], r);
  UNPROTECT(1);
  return result;
}

struct Arguments {
  int d;
  bool shifted;
  bool tent;
  double seed;
};

Arguments lattice_arguments(SEXP dimension, SEXP shift, SEXP seed, SEXP periodise) {
  Arguments a{};
  a.d = dimension_argument(dimension, kuo_9125::MAX_DIMENSION,
                           "the lattice's generating vector has 9125 coordinates");
  a.shifted = choice_argument(shift, "shift", SHIFT_NAMES, 3,
                              "\"none\" or \"random\" (or \"random-shift\")") >= 1;
  a.tent = choice_argument(periodise, "periodise", PERIODISE_NAMES, 2, "\"none\" or \"tent\"") == 1;
  a.seed = seed_argument(seed, a.shifted ? 1 : 0);
  return a;
}

}  // namespace

namespace {

// As qmc_integrate() names them: no shift, or a random one.
FamilyRandomisation lattice_randomisation(int code) {
  return FamilyRandomisation{code == 0 ? "none" : "random-shift",
                             static_cast<double>(kuo_9125::MAX_POINTS), code == 1, false};
}

constexpr FamilyRecord LATTICE_FAMILY = {"lattice", "lattice", "random-shift", true, 2,
                                         lattice_randomisation};

}  // namespace

const GeneratorKind LATTICE = {"lodiseq_lattice", &LATTICE_FAMILY, FIELD_NAMES, FIELDS, read,
                               state_of, draw, info, scramble, nullptr};

SEXP lattice_generator_call(SEXP dimension, SEXP shift, SEXP seed, SEXP periodise) {
  Arguments a = lattice_arguments(dimension, shift, seed, periodise);
  // An unshifted lattice keeps its NaN seed and leaves R's random number stream where it was.
  if (ISNAN(a.seed) && a.shifted) a.seed = drawn_seed();
  SEXP generator = new_lattice(a.d, a.shifted, a.tent, PROTECT(Rf_ScalarReal(a.seed)),
                               PROTECT(key_field(a.seed)), 0);
  UNPROTECT(2);
  return generator;
}

// The points from index 0 on, without making a generator. The key is that of replicate 0, as in a
// new generator, so the same seed gives the same points either way.
SEXP lattice_points_call(SEXP n, SEXP dimension, SEXP shift, SEXP seed, SEXP normal,
                         SEXP periodise) {
  Arguments a = lattice_arguments(dimension, shift, seed, periodise);
  const int count = count_argument(n, kuo_9125::MAX_POINTS, "n");
  const bool transform = flag_argument(normal, "normal");
  warn_if_unbalanced_lattice(a.shifted, count, 0);
  warn_if_infinite(a.shifted, a.tent, transform, count, 0);
  SEXP points = PROTECT(new_points(count, a.d));
  // Drawn after the checks, warnings and allocation, so a call that stops in one of them has not
  // advanced R's random number stream.
  if (ISNAN(a.seed) && a.shifted) a.seed = drawn_seed();
  fill(REAL(points), count, 0, a.d, a.shifted, a.tent,
       a.shifted ? scramble_key(seed_bits(a.seed), 0) : 0, transform);
  UNPROTECT(1);
  return points;
}

}  // namespace rinterface
}  // namespace lodiseq
