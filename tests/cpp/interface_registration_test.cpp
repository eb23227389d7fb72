// R_init_lodiseq_r, the registration entry of the R functions' native
// layer, with R's registration routines replaced by a recorder: one .Call
// table closed by a zero record, no dynamic lookup, forced symbols.
#include <set>
#include <string>

#include "r_stub.h"
#include "test_support.h"

extern "C" void R_init_lodiseq_r(DllInfo* dll);

namespace {

TEST(InterfaceRegistration, RegistersOnlyCallEntriesWithForcedSymbols) {
  r_stub_clear();
  DllInfo* dll = reinterpret_cast<DllInfo*>(0x2000);
  R_init_lodiseq_r(dll);
  const RegistrationRecord& r = *r_stub_registration();
  ASSERT_EQ(r.register_calls, 1);
  EXPECT_EQ(r.register_dll, dll);
  EXPECT_EQ(r.c_routines, nullptr);
  EXPECT_EQ(r.fortran_routines, nullptr);
  EXPECT_EQ(r.external_routines, nullptr);
  ASSERT_NE(r.call_routines, nullptr);
  std::set<std::string> names;
  int i = 0;
  for (; r.call_routines[i].name != nullptr; ++i) {
    EXPECT_NE(r.call_routines[i].fun, nullptr) << r.call_routines[i].name;
    EXPECT_GE(r.call_routines[i].numArgs, 0) << r.call_routines[i].name;
    EXPECT_TRUE(names.insert(r.call_routines[i].name).second) << r.call_routines[i].name;
  }
  EXPECT_EQ(r.call_routines[i].fun, nullptr);
  EXPECT_EQ(r.call_routines[i].numArgs, 0);
  EXPECT_TRUE(names.count("draw") && names.count("skip") && names.count("version"));
  EXPECT_EQ(r.dynamic_symbol_calls, 1);
  EXPECT_EQ(r.dynamic_symbol_value, FALSE);
  EXPECT_EQ(r.force_symbol_calls, 1);
  EXPECT_EQ(r.force_symbol_value, TRUE);
}

}  // namespace
