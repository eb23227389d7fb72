// The kinds of generator the R functions know, in one table: each kind's
// S3 class, its fields and what only it does. The entries that take any
// generator find its kind by its class and do the rest the same way for
// every kind: a position is an index into a sequence of known length, and
// the state field records it.
#ifndef LODISEQ_RINTERFACE_GENERATORS_H
#define LODISEQ_RINTERFACE_GENERATORS_H

#include <cstdint>

#include "rinterface/fields.h"

namespace lodiseq {
namespace rinterface {

// Where a generator stands in its sequence.
struct Position {
  std::int64_t next;   // index of the next point
  std::int64_t total;  // points in the sequence, indices 0 .. total - 1
  std::int64_t left() const { return total - next; }
};

// What reading a generator gives: its fields, held, where it stands and
// whether it is scrambled.
struct Reading {
  Snapshot fields;
  Position position;
  bool scrambled;
};

struct GeneratorKind {
  const char* r_class;  // the S3 class, before "lodiseq_generator"
  const char* const* field_names;
  int field_count;
  // Reads and checks every field (leaving one object protected).
  Reading (*read)(SEXP generator, const char* argument);
  // The state field's value for a generator whose next index is `next`.
  SEXP (*state_of)(std::int64_t next);
  // n points from where the generator stands (n already checked), and the
  // generator moved on by n.
  SEXP (*draw)(SEXP generator, int n, bool normal);
  // A named list of what format() shows.
  SEXP (*info)(SEXP generator, const char* argument);
  // The generator of replicate r (r >= 1; 0 for the generator's own
  // scramble) at index 0, for a scrambled generator.
  SEXP (*scramble)(SEXP generator, std::int64_t r);
};

extern const GeneratorKind SOBOL;
extern const GeneratorKind HALTON;

// The kind of `generator`, by its S3 class; anything else stops with the
// message for a value that is not a generator.
const GeneratorKind& kind_of(SEXP generator, const char* argument = "generator");

// A generator of `kind` with the values of `snapshot`, but its state set to
// `next`; returned unprotected.
SEXP generator_at(const GeneratorKind& kind, const Snapshot& snapshot, std::int64_t next);

// Stops when a generator with `left` points left cannot give `count`.
void check_points_left(std::int64_t count, std::int64_t left);

// A list with these names and values, returned unprotected; values are
// protected by the caller.
SEXP named_list(int count, const char* const names[], const SEXP values[]);

// The seed field of a generator: NA for an unscrambled sequence, a whole
// number otherwise.
bool valid_seed(SEXP seed, bool scrambled);

}  // namespace rinterface
}  // namespace lodiseq

#endif
