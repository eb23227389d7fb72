// R_init_lodiseq with any handle: it hands the two tables to R's
// registration routines (recorded here) and touches nothing else.
#include "binding/routines.h"
#include "fuzz_input.h"
#include "r_stub.h"

using namespace lodiseq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput in(data, size);
  DllInfo* dll = reinterpret_cast<DllInfo*>(static_cast<std::uintptr_t>(in.integer()));
  const int before = r_stub_registration()->register_calls;
  R_init_lodiseq(dll);
  const RegistrationRecord& r = *r_stub_registration();
  require(r.register_calls == before + 1 && r.register_dll == dll && r.dynamic_symbol_dll == dll);
  require(r.fortran_routines[0].numArgs == 11 && r.fortran_routines[1].name == nullptr);
  require(r.c_routines[0].numArgs == 1 && r.c_routines[1].name == nullptr);
  return 0;
}
