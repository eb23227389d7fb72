// The fields of a generator object: an R environment of plain vectors,
// read once per call into a checked snapshot that is all the call uses, and
// changed only by replacing its one mutable field, `state`, in a single
// step, so that a generator is always either as it was or as it ends up.
//
// Sobol generator: dimension, scrambling (0 to 3), seed (as given, or NA),
// direction_set (0 for Joe and Kuo's 2003 numbers, 1 for their 2008 ones),
// directions (dimension x 30 direction integers, column-major), start (the
// integers of the point at index 0) and state (the index of the next point,
// 0 to 2^30). Halton generator: dimension, scrambling (0 none, 1 random
// digit permutations), seed (as given, or NA) and state (the index before
// the next point, -1 to 2^31 - 1).
#ifndef LODISEQ_RINTERFACE_GENERATOR_FIELDS_H
#define LODISEQ_RINTERFACE_GENERATOR_FIELDS_H

#include "rinterface/r_api.h"
#include "sobol/direction_sets.h"

namespace lodiseq {
namespace rinterface {

// The largest Halton dimension whose prime bases all fit in an Integer:
// there are 105097565 primes below 2^31.
constexpr int MAX_HALTON_DIMENSION = 105097565;
// Index of the last Halton point; a Halton state holds at most this.
constexpr int HALTON_LAST_INDEX = 2147483647;
// Points of a Sobol sequence: indices 0 .. 2^30 - 1.
constexpr int SOBOL_POINTS = 1 << 30;

struct SobolFields {
  SEXP dimension, scrambling, seed, direction_set, directions, start, state;
  int d;                  // dimension
  int mode;               // scrambling
  DirectionSet set;
  int index;              // of the next point
  const int* direction;   // d x MAX_BITS
  const int* start_point; // d
};

struct HaltonFields {
  SEXP dimension, scrambling, seed, state;
  int d;
  int mode;  // scrambling
  int last;  // the index before the next point: -1 for a new generator
};

enum class Kind { SOBOL, HALTON };

// Which generator `generator` is, by its S3 class; anything else stops
// with the message for a value that is not a generator.
Kind generator_kind(SEXP generator);

// Snapshots of `generator`; a value that is not a generator, or one whose
// fields are missing, of the wrong type, size or range, active or locked
// bindings, stops the call with a message that says which.
SobolFields sobol_fields(SEXP generator);
HaltonFields halton_fields(SEXP generator);

// New generators, returned unprotected, with these field values.
SEXP new_sobol_generator(SEXP dimension, SEXP scrambling, SEXP seed, SEXP direction_set,
                         SEXP directions, SEXP start, SEXP state);
SEXP new_halton_generator(SEXP dimension, SEXP scrambling, SEXP seed, SEXP state);

// Binds `state` as the generator's new state: one replaced binding.
void replace_state(SEXP generator, SEXP state);

}  // namespace rinterface
}  // namespace lodiseq

#endif
