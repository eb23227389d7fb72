// The registration entry of lodiseq_r, the native layer of the package's R
// functions: one table for .Call, closed by a zero record. Only registered
// entries are found (no dynamic lookup), and only through the R objects the
// namespace holds for them (forced symbols), so no call can reach another
// library's routine of the same name, or this one's by a string.
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "rinterface/calls.h"
#include "version.h"

namespace lodiseq {
namespace rinterface {

SEXP version_call() { return Rf_mkString(LIBRARY_VERSION); }

namespace {

#define CALL(name, arguments) {#name, reinterpret_cast<DL_FUNC>(&name##_call), arguments}
const R_CallMethodDef call_routines[] = {
    CALL(version, 0),
    CALL(sobol_generator, 4),
    CALL(halton_generator, 3),
    CALL(clone, 1),
    CALL(draw, 3),
    CALL(skip, 2),
    CALL(reset, 1),
    CALL(position, 1),
    CALL(info, 1),
    CALL(sobol_points, 6),
    CALL(halton_points, 5),
    CALL(halton_bases, 1),
    CALL(scrambler_seed, 1),
    CALL(discrepancy, 2),
    CALL(scale, 4),
    CALL(summary, 1),
    CALL(scrambles, 2),
    CALL(split, 3),
    {nullptr, nullptr, 0},
};
#undef CALL

}  // namespace
}  // namespace rinterface
}  // namespace lodiseq

extern "C" attribute_visible void R_init_lodiseq_r(DllInfo* dll) {
  R_registerRoutines(dll, nullptr, lodiseq::rinterface::call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
