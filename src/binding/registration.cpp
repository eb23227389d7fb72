// The registration entry R calls once after loading the library. Only the
// Sobol driver and the version routine are registered; every other routine
// stays reachable by its exported name, which R_useDynamicSymbols permits.
#include <R_ext/Rdynload.h>

#include "binding/routines.h"

namespace {

const R_CMethodDef c_routines[] = {
    {"version_lodiseq", reinterpret_cast<DL_FUNC>(&version_lodiseq), 1, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

const R_FortranMethodDef fortran_routines[] = {
    {"sobol_f", reinterpret_cast<DL_FUNC>(&sobol_f_), 11, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

}  // namespace

extern "C" void R_init_lodiseq(DllInfo* dll) {
  R_registerRoutines(dll, c_routines, nullptr, fortran_routines, nullptr);
  R_useDynamicSymbols(dll, TRUE);
}
