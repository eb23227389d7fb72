// The checks of every argument the R functions take, made here, where the
// native layer reads them, before any work. A failed check stops with a
// message that names the argument, says what is allowed and describes what
// was given (by the package's describe(), called only then).
#ifndef LODISEQ_RINTERFACE_ARGUMENTS_H
#define LODISEQ_RINTERFACE_ARGUMENTS_H

#include "rinterface/r_api.h"
#include "sobol/direction_sets.h"

namespace lodiseq {
namespace rinterface {

// The result of the package's R function `name` called with `arguments`
// (values, passed quoted), returned unprotected. Used only where R says it
// better: describing a value, raising a classed warning.
SEXP call_package(const char* name, SEXP first, SEXP second = nullptr);

// "`name` must be <allowed>, not <what x is>."
[[noreturn]] void argument_error(const char* name, SEXP x, const char* allowed);

// A single whole number from lower to upper (a plain number: no factor,
// date or other classed value), as a double.
double whole_argument(SEXP x, const char* name, double lower, double upper,
                      const char* why = nullptr);

int dimension_argument(SEXP x, int largest, const char* why = nullptr);

// The scrambling mode: a name ("none", "owen", "faure-tezuka",
// "owen-faure-tezuka") or its code 0 to 3.
int scrambling_argument(SEXP x);
const char* scrambling_name(int mode);

// A Halton scrambling: "none" (0) or "digit-permutation" (1), or the code.
int halton_scrambling_argument(SEXP x);
const char* halton_scrambling_name(int mode);

// The direction numbers of a Sobol sequence: "joe-kuo-2003" or
// "joe-kuo-2008"; and a Sobol dimension, up to the set's largest.
DirectionSet direction_set_argument(SEXP x);
const char* direction_set_name(DirectionSet set);
int sobol_dimension_argument(SEXP x, DirectionSet set);

// A seed: any whole number, or NULL (NA is returned). A seed given for an
// unscrambled sequence (mode 0) is refused: it would change nothing.
double seed_argument(SEXP x, int mode);

bool flag_argument(SEXP x, const char* name);

// The number of points, at most `most`.
int count_argument(SEXP n, double most);

// A count already checked, against the points a generator has left.
void check_points_left(int count, double left);

}  // namespace rinterface
}  // namespace lodiseq

#endif
