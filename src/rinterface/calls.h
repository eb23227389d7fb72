// The .Call entry points of lodiseq_r, declared from the one list in
// calls.def. Each checks every argument before any work, allocates its
// result, hands raw pointers to the core and writes a generator's state
// back only once the work is done.
#ifndef LODISEQ_RINTERFACE_CALLS_H
#define LODISEQ_RINTERFACE_CALLS_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

#define LODISEQ_CALL(name, parameters) SEXP name##_call parameters;
#include "rinterface/calls.def"
#undef LODISEQ_CALL

}  // namespace rinterface
}  // namespace lodiseq

#endif
