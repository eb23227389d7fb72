// R's C interface as the R functions' native layer uses it: only this face
// and the compatibility binding include R's headers. R_NO_REMAP keeps R's
// short macro names (length, error, ...) out of C++.
//
// Entry points must not keep C++ objects with destructors alive across a
// call that may leave by a long jump (an R error or R_CheckUserInterrupt):
// their memory comes from R (R_alloc, protected vectors), which R reclaims.
#ifndef LODISEQ_RINTERFACE_R_API_H
#define LODISEQ_RINTERFACE_R_API_H

#define R_NO_REMAP
#include <R.h>
#include <Rinternals.h>

namespace lodiseq {
namespace rinterface {

// Stops the call with an R error whose message is formatted only now, when
// a check has failed, without naming the internal call.
[[noreturn]] void fail(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The checkpoint the core's long loops call: an interrupt leaves from it by
// a long jump, before the caller has written anything back.
inline void check_interrupt() { R_CheckUserInterrupt(); }

}  // namespace rinterface
}  // namespace lodiseq

#endif
