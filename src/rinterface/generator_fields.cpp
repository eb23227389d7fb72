/*
 * Reads generator environments into checked structs and builds new ones. A reader first matches
 * the class, then fetches each binding through field(), then tests type, length and range before
 * it keeps a pointer into a vector; a field that fails leaves through damaged(), an R error. Both
 * constructors go through make_generator(), and replace_state() later rebinds one variable without
 * writing into the old vector. The structs protect nothing: their vectors live as long as the
 * generator, or the caller, holds them.
 */
#include "rinterface/generator_fields.h"

#include <cstdio>

#include "rinterface/arguments.h"
#include "sobol/sobol_state.h"

namespace lodiseq {
namespace rinterface {

namespace {

[[noreturn]] void damaged(const char* what) {
  fail("`generator` is damaged: %s.", what);
}

// Symbols are interned and never collected, so the result needs no PROTECT.
SEXP symbol(const char* name) { return Rf_install(name); }

void check_kind(SEXP generator, Kind kind) {
  if (generator_kind(generator) != kind) damaged("its class does not match its kind");
}

// The value bound to `name` in the generator itself. An active binding
// could answer differently each time it is read, and a locked one could not
// be replaced at the end of a call: both are refused before any work.
SEXP field(SEXP generator, const char* name) {
  // Only the generator's own frame is searched: its parent is the package namespace, where an
  // inherited lookup could find something unrelated of the same name. Existence is tested first
  // because the binding queries below raise R's own error for an unbound symbol.
  SEXP sym = symbol(name);
  char what[96];
  if (!R_existsVarInFrame(generator, sym)) {
    std::snprintf(what, sizeof what, "its %s is missing", name);
    damaged(what);
  }
  if (R_BindingIsActive(sym, generator) || R_BindingIsLocked(sym, generator)) {
    std::snprintf(what, sizeof what, "its %s is an active or locked binding", name);
    damaged(what);
  }
  return Rf_findVarInFrame(generator, sym);
}

bool is_integers(SEXP x, R_xlen_t length) { return TYPEOF(x) == INTSXP && XLENGTH(x) == length; }

// A wrong type, a wrong length and a real NA all give NA_INTEGER, so callers need one test to
// refuse the three.
int single_integer(SEXP x) { return is_integers(x, 1) ? INTEGER(x)[0] : NA_INTEGER; }

// Every value in [0, 2^30): no bit at or above bit 30 (NA has bit 31).
bool all_digits(const int* values, R_xlen_t count) {
  // A high bit set in one value survives the OR, so one test at the end covers them all: 2^30 - 1
  // shifts down to 0, 2^30 to 1 and -1 to 3.
  unsigned high = 0;
  for (R_xlen_t i = 0; i < count; ++i) high |= static_cast<unsigned>(values[i]);
  return (high >> MAX_BITS) == 0;
}

// The caller keeps `values` protected, since the allocations here can trigger a collection before
// the last one is bound.
SEXP make_generator(const char* kind, int count, const char* const names[], const SEXP values[]) {
  SEXP ns = PROTECT(R_FindNamespace(PROTECT(Rf_mkString("lodiseq"))));
  // The namespace as parent: restoring a saved generator loads the package,
  // so that it prints and works as a generator at once.
  SEXP generator = PROTECT(R_NewEnv(ns, TRUE, 8));
  for (int i = 0; i < count; ++i) {
    // The vector may also be held by R code; marking it makes a later R assignment copy it instead
    // of changing the generator's field.
    MARK_NOT_MUTABLE(values[i]);
    Rf_defineVar(symbol(names[i]), values[i], generator);
  }
  SEXP classes = PROTECT(Rf_allocVector(STRSXP, 2));
  SET_STRING_ELT(classes, 0, Rf_mkChar(kind));
  SET_STRING_ELT(classes, 1, Rf_mkChar("lodiseq_generator"));
  Rf_setAttrib(generator, R_ClassSymbol, classes);
  UNPROTECT(4);
  return generator;
}

}  // namespace

Kind generator_kind(SEXP generator) {
  // The type comes first because a list given the class by hand would inherit it too, yet has no
  // frame to read fields from.
  if (TYPEOF(generator) == ENVSXP) {
    if (Rf_inherits(generator, "lodiseq_sobol")) return Kind::SOBOL;
    if (Rf_inherits(generator, "lodiseq_halton")) return Kind::HALTON;
  }
  argument_error("generator", generator,
                 "a generator made by sobol_generator() or halton_generator()");
}

SobolFields sobol_fields(SEXP generator) {
  check_kind(generator, Kind::SOBOL);
  SobolFields f{};
  f.dimension = field(generator, "dimension");
  f.scrambling = field(generator, "scrambling");
  f.seed = field(generator, "seed");
  f.direction_set = field(generator, "direction_set");
  f.directions = field(generator, "directions");
  f.start = field(generator, "start");
  f.state = field(generator, "state");
  // The direction set is checked before the dimension because it decides the upper limit:
  // dimension 2000 passes with set 1 but not with set 0.
  const int set = single_integer(f.direction_set);
  if (set != 0 && set != 1) damaged("its direction_set must be one integer, 0 or 1");
  f.set = static_cast<DirectionSet>(set);
  f.d = single_integer(f.dimension);
  if (f.d == NA_INTEGER || f.d < 1 || f.d > max_dimension(f.set)) {
    damaged(f.set == DirectionSet::JOE_KUO_2003
                ? "its dimension must be one integer from 1 to 1111"
                : "its dimension must be one integer from 1 to 21201");
  }
  f.mode = single_integer(f.scrambling);
  if (f.mode == NA_INTEGER || f.mode < 0 || f.mode > 3) {
    damaged("its scrambling must be one integer from 0 to 3");
  }
  if (TYPEOF(f.seed) != REALSXP || XLENGTH(f.seed) != 1) damaged("its seed must be one number");
  const R_xlen_t d = f.d;
  // The length test must stay on the left: it keeps all_digits() from reading past the end.
  // Dimension 3 needs 90 integers.
  if (!is_integers(f.directions, d * MAX_BITS) || !all_digits(INTEGER(f.directions), d * MAX_BITS)) {
    damaged("its directions must be dimension x 30 integers in [0, 2^30)");
  }
  if (!is_integers(f.start, d) || !all_digits(INTEGER(f.start), d)) {
    damaged("its start must be dimension integers in [0, 2^30)");
  }
  f.index = single_integer(f.state);
  // 2^30 itself is allowed: it is the state of a generator whose last point, index 2^30 - 1, has
  // been given.
  if (f.index == NA_INTEGER || f.index < 0 || f.index > SOBOL_POINTS) {
    damaged("its state must be one integer from 0 to 1073741824");
  }
  f.direction = INTEGER(f.directions);
  f.start_point = INTEGER(f.start);
  return f;
}

HaltonFields halton_fields(SEXP generator) {
  check_kind(generator, Kind::HALTON);
  HaltonFields f{};
  f.dimension = field(generator, "dimension");
  f.scrambling = field(generator, "scrambling");
  f.seed = field(generator, "seed");
  f.state = field(generator, "state");
  f.d = single_integer(f.dimension);
  if (f.d == NA_INTEGER || f.d < 1 || f.d > MAX_HALTON_DIMENSION) {
    damaged("its dimension must be one integer from 1 to 105097565");
  }
  f.mode = single_integer(f.scrambling);
  if (f.mode == NA_INTEGER || f.mode < 0 || f.mode > 1) {
    damaged("its scrambling must be one integer, 0 or 1");
  }
  // The value is read only once type and length are known. ISNAN catches both NA and NaN, which an
  // unscrambled generator may hold.
  if (TYPEOF(f.seed) != REALSXP || XLENGTH(f.seed) != 1 || (f.mode == 1 && ISNAN(REAL(f.seed)[0]))) {
    damaged("its seed must be one number (a whole number when it is scrambled)");
  }
  f.last = single_integer(f.state);
  // No upper test is needed, as the limit is the largest int.
  if (f.last == NA_INTEGER || f.last < -1) {
    damaged("its state must be one integer from -1 to 2147483647");
  }
  return f;
}

SEXP new_sobol_generator(SEXP dimension, SEXP scrambling, SEXP seed, SEXP direction_set,
                         SEXP directions, SEXP start, SEXP state) {
  // Names and values pair up by position, and the count passed below must equal the length of
  // both.
  static const char* const names[] = {"dimension",  "scrambling", "seed", "direction_set",
                                      "directions", "start",      "state"};
  const SEXP values[] = {dimension, scrambling, seed, direction_set, directions, start, state};
  return make_generator("lodiseq_sobol", 7, names, values);
}

SEXP new_halton_generator(SEXP dimension, SEXP scrambling, SEXP seed, SEXP state) {
  static const char* const names[] = {"dimension", "scrambling", "seed", "state"};
  const SEXP values[] = {dimension, scrambling, seed, state};
  return make_generator("lodiseq_halton", 4, names, values);
}

void replace_state(SEXP generator, SEXP state) {
  MARK_NOT_MUTABLE(state);
  Rf_defineVar(symbol("state"), state, generator);
}

}  // namespace rinterface
}  // namespace lodiseq
