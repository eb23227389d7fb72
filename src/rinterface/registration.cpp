// The registration entry of lodiseq_r, the native layer of the package's R
// functions: one table for .Call, made from the list in calls.def and
// closed by a zero record. Only registered entries are found (no dynamic
// lookup), and only through the R objects the namespace holds for them
// (forced symbols), so no call can reach another library's routine of the
// same name, or this one's by a string.
#include <R_ext/Rdynload.h>
#include <R_ext/Visibility.h>

#include "rinterface/calls.h"
#include "version.h"

namespace lodiseq {
namespace rinterface {

SEXP version_call() { return Rf_mkString(LIBRARY_VERSION); }

namespace {

// The number of parameters of an entry, from its own declaration.
template <class... Parameters>
constexpr int parameter_count(SEXP (*)(Parameters...)) {
  return static_cast<int>(sizeof...(Parameters));
}

#define LODISEQ_CALL(name, parameters) \
  {#name, reinterpret_cast<DL_FUNC>(&name##_call), parameter_count(&name##_call)},
const R_CallMethodDef call_routines[] = {
#include "rinterface/calls.def"
    {nullptr, nullptr, 0},
};
#undef LODISEQ_CALL

}  // namespace
}  // namespace rinterface
}  // namespace lodiseq

extern "C" attribute_visible void R_init_lodiseq_r(DllInfo* dll) {
  R_registerRoutines(dll, nullptr, lodiseq::rinterface::call_routines, nullptr, nullptr);
  R_useDynamicSymbols(dll, FALSE);
  R_forceSymbols(dll, TRUE);
}
