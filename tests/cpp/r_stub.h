// A stand-in for R's shared library: it records what a registration entry
// hands over, so the routine tables can be checked without an R process.
// Every other name the libraries import from R exists but aborts if called
// (generated from tools/windows/R.def). On Windows it is built as R.dll.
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
  int force_symbol_calls;
  Rboolean force_symbol_value;
};

extern "C" const RegistrationRecord* r_stub_registration();
// Forgets what was recorded, before the next registration entry is called.
extern "C" void r_stub_clear();

#endif
