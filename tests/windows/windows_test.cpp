// Loads lodiseq.dll the way R does on Windows, beside a stub R.dll that
// records the registration, and checks the routine tables and the known
// values of every exported routine, bit for bit, through GetProcAddress.
// Prints "N passed, N failed" and exits nonzero on any failure.
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "normal_cases.h"
#include "r_stub.h"

namespace {

// Exercises the built DLL from outside: main loads it into a global handle, and each group looks
// up its exports by name, calls them with pointer arguments and compares the results with fixed
// values. Outcomes go through check into two shared counters, which main turns into the exit
// status. The handle must be set before a group runs. registration has to precede
// interface_registration, because both read the same stub record and the second clears it before
// loading its own entries.
int passed = 0;
int failed = 0;

// A failure is printed and counted but does not end the run, so one pass reports all the
// mismatches it reaches.
void check(bool ok, const char* what) {
  if (ok) {
    ++passed;
  } else {
    ++failed;
    std::printf("FAILED: %s\n", what);
  }
}

bool same(double a, double b) {
  if (std::isnan(a) && std::isnan(b)) return true;
  std::uint64_t x, y;
  std::memcpy(&x, &a, 8);
  std::memcpy(&y, &b, 8);
  return x == y;
}

// Seventeen significant digits identify a double uniquely, so even a mismatch in the last bit is
// visible in the printed pair.
void check_same(double got, double want, const char* what) {
  if (!same(got, want)) std::printf("  got %.17g, want %.17g\n", got, want);
  check(same(got, want), what);
}

using Sobol = void (*)(double*, int*, int*, double*, int*, int*, int*, int*, int*, int*, int*);
using InitSobol = void (*)(int*, double*, int*, int*, int*, int*, int*);
using NextSobol = void (*)(int*, double*, int*, int*, int*);
using Unis = double (*)(int*);
using Lower = void (*)(int*, int*, int*, int*, int*, int*);
using Upper = void (*)(int*, int*, int*, int*);
using Halton = void (*)(double*, int*, int*, int*, int*, int*, int*);
using InitHalton = void (*)(int*, double*, int*, int*);
using NextHalton = void (*)(int*, double*, int*, int*);
using Normal = double (*)(double*);
using Version = void (*)(char**);
using Init = void (*)(DllInfo*);
using Recorder = const RegistrationRecord* (*)();

HMODULE library;

template <typename F>
F routine(const char* name) {
  // Each lookup counts as a check under the export's own name, and a missing export comes back as
  // null. The cast passes through void* because a direct cast between unlike function types draws
  // a compiler warning.
  FARPROC p = GetProcAddress(library, name);
  check(p != nullptr, name);
  return reinterpret_cast<F>(reinterpret_cast<void*>(p));
}

void registration() {
  const auto init = routine<Init>("R_init_lodiseq");
  // GetModuleHandleA finds a module already in the process and does not load one, so success shows
  // that loading lodiseq.dll brought R.dll in with it.
  HMODULE r = GetModuleHandleA("R.dll");
  check(r != nullptr, "R.dll is loaded with lodiseq.dll");
  const auto recorder =
      reinterpret_cast<Recorder>(reinterpret_cast<void*>(GetProcAddress(r, "r_stub_registration")));
  check(recorder != nullptr, "the stub R.dll records");
  if (!init || !recorder) return;
  // An arbitrary non-null token. The test does not dereference it; it only expects the same
  // address back in the record.
  DllInfo* dll = reinterpret_cast<DllInfo*>(0x5eed);
  init(dll);
  const RegistrationRecord& rec = *recorder();
  check(rec.register_calls == 1 && rec.register_dll == dll, "R_registerRoutines called once");
  check(rec.call_routines == nullptr && rec.external_routines == nullptr, "no .Call or .External");
  const R_CMethodDef* c = rec.c_routines;
  check(c && std::strcmp(c[0].name, "version_lodiseq") == 0, ".C entry named version_lodiseq");
  // Comparing addresses ties the table entry to the export itself, which the name check alone
  // would not do.
  check(c && reinterpret_cast<void*>(c[0].fun) ==
                 reinterpret_cast<void*>(GetProcAddress(library, "version_lodiseq")),
        ".C entry is version_lodiseq");
  check(c && c[0].numArgs == 1 && c[0].types == nullptr, ".C entry: 1 argument, no types");
  // R is given no entry count and reads a table up to its null name, so the closing zero record is
  // part of the contract.
  check(c && !c[1].name && !c[1].fun && c[1].numArgs == 0 && !c[1].types, ".C terminator");
  const R_FortranMethodDef* f = rec.fortran_routines;
  check(f && std::strcmp(f[0].name, "sobol_f") == 0, ".Fortran entry named sobol_f");
  check(f && reinterpret_cast<void*>(f[0].fun) ==
                 reinterpret_cast<void*>(GetProcAddress(library, "sobol_f_")),
        ".Fortran entry is sobol_f_");
  // The eleven arguments match the eleven pointers of the Sobol alias above.
  check(f && f[0].numArgs == 11 && f[0].types == nullptr, ".Fortran entry: 11 arguments");
  check(f && !f[1].name && !f[1].fun && f[1].numArgs == 0 && !f[1].types, ".Fortran terminator");
  check(rec.dynamic_symbol_calls == 1 && rec.dynamic_symbol_dll == dll &&
            rec.dynamic_symbol_value == TRUE,
        "R_useDynamicSymbols(dll, TRUE)");
  check(rec.force_symbol_calls == 0, "nothing else at registration");
}

// lodiseq_r.dll, the R functions' native layer, beside the same stub: it
// loads, and registers only .Call entries, without dynamic lookup and with
// forced symbols.
void interface_registration(Recorder recorder) {
  HMODULE interface_library = LoadLibraryA("lodiseq_r.dll");
  check(interface_library != nullptr, "LoadLibrary(lodiseq_r.dll)");
  if (!interface_library) return;
  const auto init = reinterpret_cast<Init>(
      reinterpret_cast<void*>(GetProcAddress(interface_library, "R_init_lodiseq_r")));
  check(init != nullptr, "R_init_lodiseq_r");
  const auto clear = reinterpret_cast<void (*)()>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("R.dll"), "r_stub_clear")));
  if (!init || !clear || !recorder) return;
  // The record still holds the registration of lodiseq.dll. Without clearing it first, the call
  // counts of 1 and the null tables expected below would not hold.
  clear();
  init(reinterpret_cast<DllInfo*>(0x5eee));
  const RegistrationRecord& rec = *recorder();
  check(rec.register_calls == 1 && rec.call_routines != nullptr && rec.c_routines == nullptr &&
            rec.fortran_routines == nullptr && rec.external_routines == nullptr,
        "lodiseq_r registers a .Call table only");
  // Testing the table pointer first keeps a null table from being indexed; entries then stays 0,
  // and the check below stops at entries > 0 for the same reason.
  int entries = 0;
  while (rec.call_routines && rec.call_routines[entries].name) ++entries;
  check(entries > 0 && rec.call_routines[entries].fun == nullptr, ".Call table closed by a zero record");
  check(rec.dynamic_symbol_calls == 1 && rec.dynamic_symbol_value == FALSE,
        "R_useDynamicSymbols(dll, FALSE)");
  check(rec.force_symbol_calls == 1 && rec.force_symbol_value == TRUE, "R_forceSymbols(dll, TRUE)");
}

void version() {
  const auto v = routine<Version>("version_lodiseq");
  char* a = nullptr;
  char* b = nullptr;
  v(&a);
  v(&b);
  // Equal pointers, not just equal text, show that both calls hand out the same storage.
  check(a && std::strcmp(a, "1.0.0") == 0 && a == b, "version 1.0.0, one static string");
}

void sobol() {
  const auto driver = routine<Sobol>("sobol_f_");
  const auto init = routine<InitSobol>("initsobol_");
  const auto next = routine<NextSobol>("nextsobol_");
  // Expected points, one per row. The sequence opens at 0.5 in each coordinate, so the origin is
  // not handed out.
  const double rows[8][3] = {{0.5, 0.5, 0.5},       {0.75, 0.25, 0.75},      {0.25, 0.75, 0.25},
                             {0.375, 0.375, 0.625}, {0.875, 0.875, 0.125},   {0.625, 0.125, 0.375},
                             {0.125, 0.625, 0.875}, {0.1875, 0.3125, 0.3125}};
  std::vector<double> points(24), state(3);
  std::vector<int> directions(90);
  int npoints = 5, dimension = 3, scale = 0, counter = 0, scrambling = 0, seed = 4711, one = 1,
      zero = 0;
  driver(points.data(), &npoints, &dimension, state.data(), &scale, &counter, directions.data(),
         &scrambling, &seed, &one, &zero);
  bool ok = true;
  // Points are stored by columns: coordinate j of point i is at i + npoints * j, so the stride is
  // 5 here and 3 after the second call.
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 3; ++j) ok = ok && same(points[i + 5 * j], rows[i][j]);
  }
  npoints = 3;
  // With the init flag at zero the driver continues from the state, scale, counter and directions
  // left by the first call, so its three points must be rows 5 to 7 and the counter must reach 8.
  driver(points.data(), &npoints, &dimension, state.data(), &scale, &counter, directions.data(),
         &scrambling, &seed, &zero, &zero);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) ok = ok && same(points[i + 3 * j], rows[i + 5][j]);
  }
  check(ok && counter == 8 && scale == 1073741824 && seed == 4711,
        "Sobol: eight points in two calls");
  // Direction k of coordinate j is at j + 3 * k, as an integer over 2^30: 536870912 stands for 0.5
  // and 805306368 for 0.75.
  check(directions[1] == 536870912 && directions[1 + 3] == 805306368 &&
            directions[1 + 3 * 29] == 858993459 && directions[2 + 3 * 29] == 1023421741,
        "Sobol: direction integers");

  // start is the state right after initialisation and first the state one step later, both as
  // numerators over 2^30. Dividing such integers by a power of two is exact, so a bitwise
  // comparison is fair.
  struct Mode {
    int mode, seed_after, start[3], first[3];
  };
  const Mode modes[] = {
      {1, 1505012099, {327768186, 1011066087, 335751854}, {955364252, 145071849, 1065154552}},
      {2, 1006299458, {394699890, 315003378, 24920778}, {931570802, 851874290, 561791690}},
      {3, 416142708, {285518201, 740056172, 489724125}, {981222047, 419063394, 911164811}}};
  for (const Mode& m : modes) {
    int mode = m.mode;
    // Initialisation with scrambling advances the seed, so it is reset for each mode; otherwise
    // the results would depend on the order of the table.
    seed = 4711;
    init(&dimension, state.data(), &scale, &counter, directions.data(), &mode, &seed);
    bool start_ok = seed == m.seed_after && scale == 1073741824 && counter == 0;
    for (int j = 0; j < 3; ++j) start_ok = start_ok && same(state[j], m.start[j] / 1073741824.0);
    next(&dimension, state.data(), &scale, &counter, directions.data());
    for (int j = 0; j < 3; ++j) start_ok = start_ok && same(state[j], m.first[j] / 1073741824.0);
    check(start_ok && counter == 1, "scrambled Sobol from seed 4711");
  }

  dimension = 1;
  int mode0 = 0;
  init(&dimension, state.data(), &scale, &counter, directions.data(), &mode0, &seed);
  // 0.999999 * 2^30 is about 1073740750.26. The fraction is lost, and at counter 1 the step flips
  // bit 28, leaving 805305294 / 2^30, slightly below 0.749999.
  state[0] = 0.999999;
  counter = 1;
  next(&dimension, state.data(), &scale, &counter, directions.data());
  check_same(state[0], 0.7499989997595549, "Sobol: a step from a clamped value");

  // The clamp carried through the driver's own transform.
  std::vector<double> z(699051);
  // Point 699050 has its top twenty bits set, so it is 1 - 2^-20, about 0.99999905, which is above
  // the 0.999999 bound. One further point is requested so that the state shows the next step
  // starting from the clamped value: 1073740750 with bit 29 flipped is 536869838, or
  // 0.499998999...
  npoints = 699051;
  driver(z.data(), &npoints, &dimension, state.data(), &scale, &counter, directions.data(), &mode0,
         &seed, &one, &one);
  check_same(z[699049], 4.753424330389858, "Sobol: point 699050 at the upper bound");
  check_same(state[0], 0.49999899975955486, "Sobol: the clamp carried in the state");
}

void scrambling() {
  const auto unis = routine<Unis>("unis_");
  const auto lower = routine<Lower>("sgenscrml_");
  const auto upper = routine<Upper>("sgenscrmu_");
  // Successive values of 16807 * seed mod 2^31 - 1, starting from 1.
  const int seeds[] = {16807, 282475249, 1622650073, 984943658, 1144108930};
  const double u[] = {7.826369259012501e-06, 0.1315377881362231, 0.755605322155149,
                      0.4586501318992397, 0.5327672373840474};
  int seed = 1;
  for (int i = 0; i < 5; ++i) {
    check_same(unis(&seed), u[i], "unis_ returns the uniform value");
    check(seed == seeds[i], "unis_ advances the seed");
  }
  struct Edge {
    int before, after;
    double value;
  };
  // Zero and the modulus both map to 0. A negative product is lifted by the modulus: -5 gives
  // -84035 + 2147483647 = 2147399612. Both 2147483646 and the smallest int are congruent to -1, so
  // they share a result.
  const Edge edges[] = {{0, 0, 0.0},
                        {2147483647, 0, 0.0},
                        {-5, 2147399612, 0.9999608681009204},
                        {2147483646, 2147466840, 0.9999921735779566},
                        {-2147483647 - 1, 2147466840, 0.9999921735779566},
                        {127773, 2147480811, 0.9999986793318042}};
  for (const Edge& e : edges) {
    seed = e.before;
    check_same(unis(&seed), e.value, "unis_ at an edge seed");
    check(seed == e.after, "unis_ edge seed advanced");
  }

  std::vector<int> matrices(1111 * 4), shift(2);
  int nrows = 4, ncols = 4, dimension = 2;
  seed = 4711;
  lower(&nrows, matrices.data(), shift.data(), &dimension, &ncols, &seed);
  // Each int packs one matrix row, with column 1 in the highest of four bits: 8, 12, 10, 1 reads
  // 1000, 1100, 1010, 0001, lower triangular with a unit diagonal. Rows of one coordinate lie 1111
  // apart.
  check(matrices[0] == 8 && matrices[1111] == 12 && matrices[2222] == 10 && matrices[3333] == 1 &&
            matrices[1] == 8 && matrices[1112] == 12 && matrices[2223] == 6 &&
            matrices[3334] == 13 && shift[0] == 4 && shift[1] == 10 && seed == 1919379974,
        "sgenscrml_ from seed 4711");
  std::vector<int> u4(31 * 4), f(4);
  int ndigits = 4;
  seed = 4711;
  upper(u4.data(), f.data(), &ndigits, &seed);
  const int rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0, 0, 0, 1}};
  bool ok = f[0] == 0 && f[1] == 0 && f[2] == 1 && f[3] == 0 && seed == 726349358;
  // Row l, column k is at l + 31 * k: the stride stays 31 even for order 4.
  for (int l = 0; l < 4; ++l) {
    for (int k = 0; k < 4; ++k) ok = ok && u4[l + 31 * k] == rows[l][k];
  }
  check(ok, "sgenscrmu_ from seed 4711");
}

void halton() {
  const auto driver = routine<Halton>("halton_f_");
  const auto init = routine<InitHalton>("inithalton_");
  const auto next = routine<NextHalton>("nexthalton_");
  std::vector<double> points(12);
  std::vector<int> bases(5);
  int npoints = 6, dimension = 2, offset = 0, one = 1, zero = 0;
  driver(points.data(), &npoints, &dimension, bases.data(), &offset, &one, &zero);
  const double column2[6] = {0.3333333333333333, 0.6666666666666666, 0.1111111111111111,
                             0.4444444444444444, 0.7777777777777777, 0.2222222222222222};
  // A fresh start begins at index 1, so six points leave the offset at 7. Column two holds indices
  // 1 to 6 in base 3.
  bool ok = offset == 7;
  for (int i = 0; i < 6; ++i) ok = ok && same(points[6 + i], column2[i]);
  check(ok, "Halton: six points in two dimensions");

  npoints = 1;
  dimension = 5;
  // The init flag restarts the sequence despite the offset of 7, so the values are normal
  // quantiles of 1/2, 1/3, 1/5, 1/7 and 1/11.
  driver(points.data(), &npoints, &dimension, bases.data(), &offset, &one, &one);
  const double normal[5] = {0.0, -0.43072733539499586, -0.8416212414824067, -1.067570529084071,
                            -1.335177752345793};
  ok = bases[4] == 11;
  for (int j = 0; j < 5; ++j) ok = ok && same(points[j], normal[j]);
  check(ok, "Halton: the normal transform of the first point");

  std::vector<double> state(3);
  dimension = 3;
  init(&dimension, state.data(), bases.data(), &offset);
  check(offset == 1 && bases[2] == 5 && state[0] == 0.0, "inithalton_");
  // Digits are mirrored about the point: 10 is 1010 in base 2, giving 0.0101 = 0.3125; 101 in base
  // 3, giving 1/3 + 1/27; and 20 in base 5, giving 2/25.
  offset = 10;
  next(&dimension, state.data(), bases.data(), &offset);
  check(same(state[0], 0.3125) && same(state[1], 0.37037037037037035) && same(state[2], 0.08) &&
            offset == 11,
        "nexthalton_ at offset 10");
  int base3[1] = {3};
  dimension = 1;
  offset = 5;
  next(&dimension, state.data(), base3, &offset);
  check_same(state[0], 0.7777777777777777, "base 3, index 5");
  // 81 is 3^4, a one followed by four zeros, so the result is the single term 3^-5. Likewise 2^20
  // below gives 2^-21.
  offset = 81;
  next(&dimension, state.data(), base3, &offset);
  check_same(state[0], 0.004115226337448559, "base 3, index 81");
  int base2[1] = {2};
  offset = 1048576;
  next(&dimension, state.data(), base2, &offset);
  check_same(state[0], 4.76837158203125e-07, "base 2, index 2^20");
}

void normal() {
  const auto sq = routine<Normal>("sqnorm_");
  const auto hq = routine<Normal>("hqnorm_");
  for (const lodiseq_test::NormalCase& row : lodiseq_test::kNormalCases) {
    // Each routine gets its own copy because it may write a clamped argument back; left is the
    // value expected in the argument afterwards.
    double a = row.prob;
    double b = row.prob;
    char what[96];
    std::snprintf(what, sizeof what, "sqnorm_(%.17g)", row.prob);
    check_same(sq(&a), row.result, what);
    check_same(a, row.left, what);
    std::snprintf(what, sizeof what, "hqnorm_(%.17g)", row.prob);
    check_same(hq(&b), row.result, what);
    check_same(b, row.left, what);
  }
}

}  // namespace

int main() {
  library = LoadLibraryA("lodiseq.dll");
  check(library != nullptr, "LoadLibrary(lodiseq.dll)");
  if (library) {
    registration();
    interface_registration(reinterpret_cast<Recorder>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleA("R.dll"), "r_stub_registration"))));
    version();
    sobol();
    scrambling();
    halton();
    normal();
  }
  std::printf("%d passed, %d failed\n", passed, failed);
  // Requiring at least one pass keeps a run that checked nothing from counting as success.
  return failed == 0 && passed > 0 ? 0 : 1;
}
