// R_init_lodiseq and version_lodiseq, with R's registration routines
// replaced by a recorder.
#include <cstring>

#include "binding/routines.h"
#include "r_stub.h"
#include "test_support.h"

namespace {

// No object lives at this address, so it may be passed on and compared but not dereferenced.
DllInfo* fake_dll() { return reinterpret_cast<DllInfo*>(0x1000); }

TEST(Registration, RegistersOneCAndOneFortranRoutineAndKeepsDynamicLookup) {
  r_stub_clear();
  R_init_lodiseq(fake_dll());
  const RegistrationRecord& r = *r_stub_registration();
  // A fatal check, because the table pointers below mean nothing unless registration ran exactly
  // once.
  ASSERT_EQ(r.register_calls, 1);
  EXPECT_EQ(r.register_dll, fake_dll());
  EXPECT_EQ(r.call_routines, nullptr);
  EXPECT_EQ(r.external_routines, nullptr);

  ASSERT_NE(r.c_routines, nullptr);
  EXPECT_STREQ(r.c_routines[0].name, "version_lodiseq");
  // The table stores a generic function pointer type, so both sides are cast to a common type
  // before comparing.
  EXPECT_EQ(reinterpret_cast<void*>(r.c_routines[0].fun),
            reinterpret_cast<void*>(&version_lodiseq));
  EXPECT_EQ(r.c_routines[0].numArgs, 1);
  EXPECT_EQ(r.c_routines[0].types, nullptr);
  // R reads a routine table up to the entry with a null name, so this entry shows both that one
  // routine is listed and that the table is terminated.
  EXPECT_EQ(r.c_routines[1].name, nullptr);
  EXPECT_EQ(r.c_routines[1].fun, nullptr);
  EXPECT_EQ(r.c_routines[1].numArgs, 0);
  EXPECT_EQ(r.c_routines[1].types, nullptr);

  ASSERT_NE(r.fortran_routines, nullptr);
  // The registered name has no trailing underscore, while the address is that of sobol_f_.
  EXPECT_STREQ(r.fortran_routines[0].name, "sobol_f");
  EXPECT_EQ(reinterpret_cast<void*>(r.fortran_routines[0].fun), reinterpret_cast<void*>(&sobol_f_));
  EXPECT_EQ(r.fortran_routines[0].numArgs, 11);
  EXPECT_EQ(r.fortran_routines[0].types, nullptr);
  EXPECT_EQ(r.fortran_routines[1].name, nullptr);
  EXPECT_EQ(r.fortran_routines[1].fun, nullptr);
  EXPECT_EQ(r.fortran_routines[1].numArgs, 0);
  EXPECT_EQ(r.fortran_routines[1].types, nullptr);

  ASSERT_EQ(r.dynamic_symbol_calls, 1);
  EXPECT_EQ(r.dynamic_symbol_dll, fake_dll());
  // TRUE leaves routines outside the tables reachable by name.
  EXPECT_EQ(r.dynamic_symbol_value, TRUE);
  EXPECT_EQ(r.force_symbol_calls, 0);  // nothing else happens at registration
}

TEST(Version, StoresTheSameStaticStringEveryCall) {
  char* first = nullptr;
  char* second = nullptr;
  version_lodiseq(&first);
  version_lodiseq(&second);
  ASSERT_NE(first, nullptr);
  EXPECT_STREQ(first, "1.0.0");
  // This compares addresses, not text: both calls must hand out the same storage.
  EXPECT_EQ(first, second);
}

}  // namespace
