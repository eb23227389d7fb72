/*
 * Reads, checks and replaces the bindings of a generator's environment. read_fields collects the
 * values in one R list, the field checks work on that list, and check_unchanged compares it with
 * the live bindings before a caller writes with replace_field. Failed checks end in an R error, so
 * nothing after them runs.
 */
#include "rinterface/fields.h"

#include <cstdio>

namespace lodiseq {
namespace rinterface {

void damaged(const char* argument, const char* what) { fail("`%s` is damaged: %s.", argument, what); }

Snapshot read_fields(SEXP generator, const char* argument, const char* const names[], int count) {
  // The list keeps each value alive even if its binding is later replaced, and it stays protected
  // on return.
  SEXP held = PROTECT(Rf_allocVector(VECSXP, count));
  for (int i = 0; i < count; ++i) {
    SEXP sym = Rf_install(names[i]);
    char what[96];
    if (!R_existsVarInFrame(generator, sym)) {
      std::snprintf(what, sizeof what, "its %s is missing", names[i]);
      damaged(argument, what);
    }
    // An active binding could answer differently each time it is read, and
    // a locked one could not be replaced at the end of a call: both are
    // refused before any work.
    if (R_BindingIsActive(sym, generator) || R_BindingIsLocked(sym, generator)) {
      std::snprintf(what, sizeof what, "its %s is an active or locked binding", names[i]);
      damaged(argument, what);
    }
    SET_VECTOR_ELT(held, i, Rf_findVarInFrame(generator, sym));
  }
  return Snapshot{generator, argument, held, names, count};
}

void check_unchanged(const Snapshot& snapshot) {
  for (int i = 0; i < snapshot.count; ++i) {
    SEXP sym = Rf_install(snapshot.names[i]);
    const bool bound = R_existsVarInFrame(snapshot.generator, sym) &&
                       !R_BindingIsActive(sym, snapshot.generator) &&
                       !R_BindingIsLocked(sym, snapshot.generator);
    // Compares object identity, not contents: a binding replaced by an equal copy counts as
    // changed.
    if (!bound || Rf_findVarInFrame(snapshot.generator, sym) != snapshot[i]) {
      fail("`%s` was changed while this call worked on it (its %s, by code that ran meanwhile); "
           "the call's result is discarded and the generator left as that code left it.",
           snapshot.argument, snapshot.names[i]);
    }
  }
}

bool is_plain_integers(SEXP x, R_xlen_t length) {
  return TYPEOF(x) == INTSXP && !OBJECT(x) && XLENGTH(x) == length;
}

bool is_plain_doubles(SEXP x, R_xlen_t length) {
  return TYPEOF(x) == REALSXP && !OBJECT(x) && XLENGTH(x) == length;
}

int single_integer(SEXP x) { return is_plain_integers(x, 1) ? INTEGER(x)[0] : NA_INTEGER; }

int integer_field(const Snapshot& snapshot, int i, int lower, int upper) {
  const int value = single_integer(snapshot[i]);
  if (value == NA_INTEGER || value < lower || value > upper) {
    char what[128];
    std::snprintf(what, sizeof what, "its %s must be one integer from %d to %d", snapshot.names[i],
                  lower, upper);
    damaged(snapshot.argument, what);
  }
  return value;
}

// The caller must keep the values protected, because the environment is allocated before they are
// bound.
SEXP new_generator(const char* r_class, const char* const names[], const SEXP values[], int count) {
  SEXP ns = PROTECT(R_FindNamespace(PROTECT(Rf_mkString("lodiseq"))));
  // The namespace as parent: restoring a saved generator loads the package,
  // so that it prints and works as a generator at once.
  SEXP generator = PROTECT(R_NewEnv(ns, TRUE, 16));
  for (int i = 0; i < count; ++i) {
    // One vector may be bound in several generators, so it is marked to make R code copy it before
    // modifying it.
    MARK_NOT_MUTABLE(values[i]);
    Rf_defineVar(Rf_install(names[i]), values[i], generator);
  }
  SEXP classes = PROTECT(Rf_allocVector(STRSXP, 2));
  SET_STRING_ELT(classes, 0, Rf_mkChar(r_class));
  SET_STRING_ELT(classes, 1, Rf_mkChar("lodiseq_generator"));
  Rf_setAttrib(generator, R_ClassSymbol, classes);
  // Nothing protects the new environment from here on, so the caller must protect it before its
  // next allocation.
  UNPROTECT(4);
  return generator;
}

// The value must be protected by the caller. The old vector is left untouched, so generators that
// share it keep theirs.
void replace_field(SEXP generator, const char* name, SEXP value) {
  MARK_NOT_MUTABLE(value);
  Rf_defineVar(Rf_install(name), value, generator);
}

}  // namespace rinterface
}  // namespace lodiseq
