// A generator object is an R environment of plain vectors. A call reads the
// fields it needs once, into a snapshot that holds them (protected from the
// garbage collector whatever happens to the bindings), checks them, and
// works only from the snapshot. It writes back by replacing bindings, with
// no R code between the last check and the last replacement: first it
// checks that every binding still holds the value it read, so that
// whatever ran meanwhile (an event handler during a check for an
// interrupt, a finalizer) can never be overwritten by a stale result.
#ifndef LODISEQ_RINTERFACE_FIELDS_H
#define LODISEQ_RINTERFACE_FIELDS_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

struct Snapshot {
  SEXP generator;
  const char* argument;  // the generator's name in messages
  SEXP held;  // the values read, in the order of `names`
  const char* const* names;
  int count;
  SEXP operator[](int i) const { return VECTOR_ELT(held, i); }
};

// Reads the named fields of `generator`, the argument named `argument`. A
// missing field, an active or locked binding stops the call ("`generator`
// is damaged: ..."). Leaves one object protected, which the caller
// unprotects.
Snapshot read_fields(SEXP generator, const char* argument, const char* const names[], int count);

// Stops the call when any field no longer holds the value the snapshot read.
void check_unchanged(const Snapshot& snapshot);

// "`<argument>` is damaged: <what>."
[[noreturn]] void damaged(const char* argument, const char* what);

// Checks of one field's value: a plain vector (no class: no factor or other
// classed value, which R code would show or reckon with otherwise) of the
// type and length asked for.
bool is_plain_integers(SEXP x, R_xlen_t length);
bool is_plain_doubles(SEXP x, R_xlen_t length);
// Its one integer, or NA_INTEGER when it is not one plain integer.
int single_integer(SEXP x);

// Field i of the snapshot as one integer from lower to upper; anything else
// stops the call ("... its <name> must be one integer from lower to upper").
int integer_field(const Snapshot& snapshot, int i, int lower, int upper);

// A new generator of class c(r_class, "lodiseq_generator") with these
// fields, returned unprotected.
SEXP new_generator(const char* r_class, const char* const names[], const SEXP values[], int count);

// Binds value to name in the generator (an existing binding: replacing it
// allocates nothing and runs no R code).
void replace_field(SEXP generator, const char* name, SEXP value);

}  // namespace rinterface
}  // namespace lodiseq

#endif
