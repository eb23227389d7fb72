/*
 * Keeps the arguments of R's registration calls in one file-local record, which a test reads
 * through a const pointer. Counters add up while the other fields hold the latest call, so the
 * record has to be cleared before each registration entry under test.
 */
#include "r_stub.h"

#if defined(_WIN32)
#define STUB_EXPORT __declspec(dllexport)
#else
#define STUB_EXPORT __attribute__((visibility("default")))
#endif

namespace {

RegistrationRecord record;

}  // namespace

extern "C" {

STUB_EXPORT int R_registerRoutines(DllInfo* info, const R_CMethodDef* const c_routines,
                                   const R_CallMethodDef* const call_routines,
                                   const R_FortranMethodDef* const fortran_routines,
                                   const R_ExternalMethodDef* const external_routines) {
  ++record.register_calls;
  record.register_dll = info;
  // Only the table pointers are kept, so the tables must still exist when the test reads them.
  record.c_routines = c_routines;
  record.call_routines = call_routines;
  record.fortran_routines = fortran_routines;
  record.external_routines = external_routines;
  return 1;
}

STUB_EXPORT Rboolean R_useDynamicSymbols(DllInfo* info, Rboolean value) {
  ++record.dynamic_symbol_calls;
  record.dynamic_symbol_dll = info;
  record.dynamic_symbol_value = value;
  return TRUE;
}

STUB_EXPORT Rboolean R_forceSymbols(DllInfo*, Rboolean value) {
  ++record.force_symbol_calls;
  record.force_symbol_value = value;
  return TRUE;
}

STUB_EXPORT const RegistrationRecord* r_stub_registration() { return &record; }

// Value initialisation sets the counters to zero and the pointers to null.
STUB_EXPORT void r_stub_clear() { record = RegistrationRecord{}; }

}  // extern "C"
