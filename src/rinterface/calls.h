// The .Call entry points of lodiseq_r, registered in registration.cpp. Each
// checks every argument before any work, allocates its result, hands raw
// pointers to the core and writes a generator's state back only once the
// work is done.
#ifndef LODISEQ_RINTERFACE_CALLS_H
#define LODISEQ_RINTERFACE_CALLS_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

SEXP version_call();

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed, SEXP directions);
SEXP halton_generator_call(SEXP dimension, SEXP scrambling, SEXP seed);

// Any generator, by its class.
SEXP clone_call(SEXP generator);
SEXP draw_call(SEXP generator, SEXP n, SEXP normal);
SEXP skip_call(SEXP generator, SEXP n);
SEXP reset_call(SEXP generator);
SEXP position_call(SEXP generator);
// A list of what format() shows: kind, dimension, scrambling, seed,
// position, left, and for a Sobol generator its direction numbers.
SEXP info_call(SEXP generator);

SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal,
                       SEXP directions);
SEXP halton_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal);
// qmc_discrepancy(), qmc_scale() and its inverse.
SEXP discrepancy_call(SEXP x, SEXP method);
SEXP scale_call(SEXP x, SEXP lower, SEXP upper, SEXP reverse);
// The mean and the standard error of the mean of replicate values, by
// compensated sums (the same bits on every platform).
SEXP summary_call(SEXP values);
// A generator's info() with its seed replaced by `count` seeds of
// independent scrambles; and `blocks` clones, each `size` points on.
SEXP scrambles_call(SEXP generator, SEXP count);
SEXP split_call(SEXP generator, SEXP blocks, SEXP size);

// The scrambler's seed for each whole number given (for the tests and the
// documentation of the mixing).
SEXP scrambler_seed_call(SEXP seeds);

// The prime bases at the given 1-based coordinates.
SEXP halton_bases_call(SEXP coordinates);

}  // namespace rinterface
}  // namespace lodiseq

#endif
