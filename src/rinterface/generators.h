// The kinds of generator the R functions know, in one table: each kind's
// S3 class, its fields and what only it does. The entries that take any
// generator find its kind by its class and do the rest the same way for
// every kind: a position is an index into a sequence of known length, and
// the state field records it.
#ifndef LODISEQ_RINTERFACE_GENERATORS_H
#define LODISEQ_RINTERFACE_GENERATORS_H

#include <cstdint>

#include "rinterface/fields.h"
#include "rinterface/matrix.h"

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
  int replicate;  // which scramble of its seed (0: the seed's own)
  // Why the sequence has no more points, when that is worth saying (a net
  // of higher order, whose digits limit it); null otherwise.
  const char* limit = nullptr;
};

// A randomisation of a family, as integration and messages ask of it.
struct FamilyRandomisation {
  const char* name;
  double points;   // the length of its sequences
  bool scrambled;  // takes a seed: replicates can be made of it
  bool weak;       // its replicates are digital shifts of one net
};

// What the R functions ask of a family of sequences instead of knowing it:
// its name (qmc_integrate()'s `sequence`), how messages name its points,
// the randomisation its replicates take unless told, whether replicates
// hold 2^m points (nets, lattices) and so double from stage to stage, and
// its randomisations.
struct FamilyRecord {
  const char* name;
  const char* label;
  const char* replicates;
  bool powers_of_two;
  int randomisation_count;
  FamilyRandomisation (*randomisation)(int code);
};

struct GeneratorKind {
  const char* r_class;  // the S3 class, before "lodiseq_generator"
  const FamilyRecord* family;
  const char* const* field_names;
  int field_count;
  // Reads and checks every field (leaving one object protected).
  Reading (*read)(SEXP generator, const char* argument);
  // The state field's value for a generator whose next index is `next`.
  SEXP (*state_of)(std::int64_t next);
  // n points from where the generator stands (n already checked), and the
  // generator moved on by n.
  // Into `into` when points_into() allows it.
  SEXP (*draw)(SEXP generator, int n, bool normal, SEXP into);
  // A named list of what format() shows.
  SEXP (*info)(SEXP generator, const char* argument);
  // The generator of replicate r (r >= 1; 0 for the generator's own
  // scramble) of a scrambled generator's seed, at index 0.
  SEXP (*scramble)(SEXP generator, int r);
  // The value of field i for a generator of an earlier version that lacks
  // it (its reading counts fewer fields), unprotected; null when every
  // field is always there.
  SEXP (*default_field)(int i);
};

// Only 2^m points from a multiple of 2^m keep the balance of a randomised
// net or lattice: say so, as a classed warning (muffleable, or an error
// under options(warn = 2)), before anything is read that the draw then
// uses. `points` begins the message ("Scrambled Sobol points form nets"),
// `see` names the help to read.
void warn_if_unbalanced(std::int64_t n, std::int64_t first, const char* points, const char* see);

extern const GeneratorKind SOBOL;
extern const GeneratorKind HALTON;
extern const GeneratorKind LATTICE;

// Every kind, in the order the R functions list them.
constexpr int KIND_COUNT = 3;
extern const GeneratorKind* const KINDS[KIND_COUNT];

// The kind of `generator`, by its S3 class; anything else stops with the
// message for a value that is not a generator.
const GeneratorKind& kind_of(SEXP generator, const char* argument = "generator");

// A generator of `kind` with the values of `snapshot`, but its state set to
// `next`; returned unprotected.
SEXP generator_at(const GeneratorKind& kind, const Snapshot& snapshot, std::int64_t next);

// The warning of class lodiseq_infinite_normal for a normal draw of n
// points from index `first` of an unscrambled sequence that holds index 0,
// the origin, whose quantiles are -Inf; raised (before the draw reads what
// it relies on) only then: every other point lies inside the unit cube.
void warn_if_infinite_normal(bool scrambled, bool normal, std::int64_t n, std::int64_t first);

// Stops when a generator with `left` points left cannot give `count`,
// saying why the sequence ends there when `limit` does.
void check_points_left(std::int64_t count, std::int64_t left, const char* limit = nullptr);

// A list with these names and values, returned unprotected; values are
// protected by the caller.
SEXP named_list(int count, const char* const names[], const SEXP values[]);

// Replicates of a seed are numbered 1 to this, as qmc_integrate() and
// qmc_replicate() number them: a generator restored with a larger number
// is one no call makes.
constexpr int MAX_REPLICATE = 1000000;
// The most scrambles qmc_scrambles() makes at once: each is a generator of
// about 1.2 KB before it is drawn from.
constexpr int MAX_SCRAMBLES_AT_ONCE = 100000;

// What identifies a scrambled generator's scramble: the seed as given (a
// whole number), its 64 bits (the key field: four integers of 16 bits, the
// most significant first, which every serialization format restores
// exactly), and which replicate of that seed it is (0: the seed's own).
struct Scramble {
  double seed;
  std::uint64_t seed_bits;
  int replicate;
  std::uint64_t key;  // the scramble key drawn from them
};

// The fields of a generator's scramble, checked: for an unscrambled one the
// seed NA, the key NULL and the replicate 0; for a scrambled one a whole
// seed, a key that is its bits, and a replicate from 0. (After a text
// serialization, which writes 15 or 16 significant digits, the seed shown
// may be that rounding of the key's; the key is what the points come from.)
Scramble read_scramble(const Snapshot& fields, int seed, int key, int replicate, bool scrambled);

// The key field for a seed's bits (NULL when there is no seed), unprotected.
SEXP key_field(double seed);

// The scramble key as 16 hexadecimal digits ("none" when unscrambled),
// unprotected: what info() shows of it.
SEXP key_text(bool scrambled, std::uint64_t key);

// Every draw of n points (n checked) into `into`, for a kind whose reading
// `read(generator)` gives a generator `g` with `g.reading` and `g.d`. A first
// reading is what `warn(g)` speaks of: classed warnings, whose handlers may
// run any R code, even change this generator or draw from it. A second
// reading, after them, is what the points come from: from there to the
// write-back of the state no R code runs but at the core's checks for an
// interrupt, and check_unchanged() refuses to write over anything done
// there. `fill(g, out, first)` fills the n x d points from index `first`
// (0 when n is 0, so that an exhausted generator fills nothing from an
// index beyond its end) and leaves the protection stack as it found it.
template <class Read, class Warn, class Fill>
SEXP draw_protocol(SEXP generator, int n, SEXP into, Read read, SEXP (*state_of)(std::int64_t),
                   Warn warn, Fill fill) {
  {
    const auto before = read(generator);
    check_points_left(n, before.reading.position.left(), before.reading.limit);
    warn(before);
    UNPROTECT(1);
  }
  const auto g = read(generator);
  const Position& position = g.reading.position;
  check_points_left(n, position.left(), g.reading.limit);
  SEXP points = PROTECT(points_into(n, g.d, into));
  SEXP state = PROTECT(state_of(position.next + n));
  fill(g, REAL(points), n > 0 ? position.next : std::int64_t{0});
  check_unchanged(g.reading.fields);
  replace_field(generator, "state", state);
  UNPROTECT(3);
  return points;
}

}  // namespace rinterface
}  // namespace lodiseq

#endif
