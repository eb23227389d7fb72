// A stand-in for the two routines of R's shared library that the binding
// calls: it records what R_init_lodiseq hands over, so the routine tables
// can be checked without an R process. On Windows it is built as R.dll.
#ifndef LODISEQ_TESTS_R_STUB_H
#define LODISEQ_TESTS_R_STUB_H

#include <R_ext/Rdynload.h>

struct RegistrationRecord {
  int register_calls;
  int dynamic_symbol_calls;
  DllInfo* register_dll;
  const R_CMethodDef* c_routines;
  const R_CallMethodDef* call_routines;
  const R_FortranMethodDef* fortran_routines;
  const R_ExternalMethodDef* external_routines;
  DllInfo* dynamic_symbol_dll;
  Rboolean dynamic_symbol_value;
};

extern "C" const RegistrationRecord* r_stub_registration();

#endif
