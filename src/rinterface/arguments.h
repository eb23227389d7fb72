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

// A warning of class c(r_class, "warning", "condition") with `message`,
// raised through the package's R function classed_warning(): handlers run
// now, so callers raise it before they read what they then rely on.
void classed_warning(const char* r_class, const char* message);

// What the package's describe() says of x ("NULL", "a numeric vector of
// length 2", "1.5", ...), into text.
void describe_value(SEXP x, char* text, std::size_t size);

// "`name` must be <allowed>, not <what x is>."
[[noreturn]] void argument_error(const char* name, SEXP x, const char* allowed);

// A single whole number from lower to upper (a plain number: no factor,
// date or other classed value), as a double.
double whole_argument(SEXP x, const char* name, double lower, double upper,
                      const char* why = nullptr);

int dimension_argument(SEXP x, int largest, const char* why = nullptr);

// A Sobol randomisation: a name of the randomisations' table
// (net/randomisations.h) or its code.
int scrambling_argument(SEXP x);
const char* scrambling_name(int mode);

// A Halton scrambling: "none" (0) or "digit-permutation" (1), or the code.
int halton_scrambling_argument(SEXP x);
const char* halton_scrambling_name(int mode);

// The direction numbers of a Sobol sequence, by name (direction_set_name);
// and a Sobol dimension, up to the set's largest.
DirectionSet direction_set_argument(SEXP x);
int sobol_dimension_argument(SEXP x, DirectionSet set);

// A seed: any whole number, or NULL (NA is returned). A seed given for an
// unscrambled sequence (mode 0) is refused: it would change nothing.
double seed_argument(SEXP x, int mode);

// One of `count` names, as its position; anything else stops with
// "`name` must be <allowed>".
int choice_argument(SEXP x, const char* name, const char* const names[], int count,
                    const char* allowed);

bool flag_argument(SEXP x, const char* name);

// A number of points, 0 to `most`, in the argument `name`.
int count_argument(SEXP n, double most, const char* name);

}  // namespace rinterface
}  // namespace lodiseq

#endif
