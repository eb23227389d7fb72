// The .Call entry points of lodiseq_r, registered in registration.cpp. Each
// reads a checked snapshot of what it is given, allocates its result, hands
// raw pointers to the core and writes a generator's state back only once
// the work is done.
#ifndef LODISEQ_RINTERFACE_CALLS_H
#define LODISEQ_RINTERFACE_CALLS_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

SEXP version_call();

SEXP sobol_generator_call(SEXP dimension, SEXP scrambling, SEXP seed);
SEXP sobol_clone_call(SEXP generator);
SEXP sobol_draw_call(SEXP generator, SEXP n, SEXP normal);
SEXP sobol_skip_call(SEXP generator, SEXP n);
SEXP sobol_reset_call(SEXP generator);
// Named doubles: position (of the next point, from 1), left (points),
// dimension, and for Sobol scrambling and seed.
SEXP sobol_info_call(SEXP generator);
SEXP sobol_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal);

SEXP halton_generator_call(SEXP dimension);
SEXP halton_clone_call(SEXP generator);
SEXP halton_draw_call(SEXP generator, SEXP n, SEXP normal);
SEXP halton_skip_call(SEXP generator, SEXP n);
SEXP halton_reset_call(SEXP generator);
SEXP halton_info_call(SEXP generator);
SEXP halton_points_call(SEXP n, SEXP dimension, SEXP normal);
SEXP halton_bases_call(SEXP indices);

}  // namespace rinterface
}  // namespace lodiseq

#endif
