#include "halton/halton.h"
#include "halton/scrambled_halton.h"
#include "random/split_mix.h"
#include "normal/normal_quantile.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generator_fields.h"
#include "rinterface/generators.h"
#include "rinterface/matrix.h"
#include "rinterface/prime_cache.h"
#include "rinterface/seeds.h"

namespace lodiseq {
namespace rinterface {

namespace {

const char* const DIMENSION_LIMIT = "the prime bases must fit 32-bit integers";

double points_left(const HaltonFields& f) { return static_cast<double>(HALTON_LAST_INDEX) - f.last; }

// Indices 0 .. 2^31 - 1; a point count is at most 2^31 - 1 all the same.
constexpr double HALTON_POINTS = HALTON_LAST_INDEX;

// The digit permutations' key for a seed: its 64-bit key, mixed.
std::uint64_t permutation_key(double seed) { return split_mix(seed_key(seed)); }

// n points from index `first` into the n x d matrix `out`, scrambled when
// mode is 1, and their normal transform, tile by tile.
void fill_halton(double* out, int n, int d, int first, int mode, double seed, bool normal) {
  if (n == 0) return;
  const int* bases = prime_bases(d);
  const std::uint64_t key = mode == 1 ? permutation_key(seed) : 0;
  int offset = first;
  in_tiles(n, d, normal, [&](int row, int rows) {
    if (mode == 1) {
      for (int j = 0; j < d; ++j) {
        scrambled_halton_column(out + static_cast<std::ptrdiff_t>(j) * n + row, rows, first + row,
                                bases[j], key, j);
      }
    } else {
      generate_halton(out + row, n, rows, d, bases, &offset, false);
    }
    if (normal) {
      for (int j = 0; j < d; ++j) normal_quantiles_in_place(out + static_cast<std::ptrdiff_t>(j) * n + row, rows);
    }
  });
}

SEXP clone(SEXP generator) {
  const HaltonFields f = halton_fields(generator);
  return new_halton_generator(f.dimension, f.scrambling, f.seed, f.state);
}

SEXP draw(SEXP generator, int n, bool normal) {
  const HaltonFields f = halton_fields(generator);
  check_points_left(n, points_left(f));
  SEXP points = PROTECT(new_points(n, f.d));
  SEXP state = PROTECT(Rf_ScalarInteger(f.last + n));
  fill_halton(REAL(points), n, f.d, f.last + 1, f.mode, REAL(f.seed)[0], normal);
  replace_state(generator, state);
  UNPROTECT(2);
  return points;
}

SEXP skip(SEXP generator, int n) {
  const HaltonFields f = halton_fields(generator);
  check_points_left(n, points_left(f));
  replace_state(generator, PROTECT(Rf_ScalarInteger(f.last + n)));
  UNPROTECT(1);
  return generator;
}

SEXP reset(SEXP generator) {
  halton_fields(generator);
  replace_state(generator, PROTECT(Rf_ScalarInteger(-1)));
  UNPROTECT(1);
  return generator;
}

double position(SEXP generator) { return halton_fields(generator).last + 2.0; }

SEXP info(SEXP generator) {
  const HaltonFields f = halton_fields(generator);
  static const char* const names[] = {"kind", "dimension", "scrambling", "seed", "position", "left"};
  const SEXP values[] = {PROTECT(Rf_mkString("Halton")), f.dimension,
                         PROTECT(Rf_mkString(halton_scrambling_name(f.mode))), f.seed,
                         PROTECT(Rf_ScalarReal(f.last + 2.0)), PROTECT(Rf_ScalarReal(points_left(f)))};
  SEXP list = named_list(6, names, values);
  UNPROTECT(4);
  return list;
}

}  // namespace

const GeneratorKind HALTON = {clone, draw, skip, reset, position, info};

SEXP halton_generator_call(SEXP dimension, SEXP scrambling, SEXP seed) {
  const int d = dimension_argument(dimension, MAX_HALTON_DIMENSION, DIMENSION_LIMIT);
  const int mode = halton_scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  prime_bases(d);  // now rather than at the first draw
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  SEXP generator = new_halton_generator(PROTECT(Rf_ScalarInteger(d)), PROTECT(Rf_ScalarInteger(mode)),
                                        PROTECT(Rf_ScalarReal(given)), PROTECT(Rf_ScalarInteger(-1)));
  UNPROTECT(4);
  return generator;
}

SEXP halton_points_call(SEXP n, SEXP dimension, SEXP scrambling, SEXP seed, SEXP normal) {
  const int d = dimension_argument(dimension, MAX_HALTON_DIMENSION, DIMENSION_LIMIT);
  const int mode = halton_scrambling_argument(scrambling);
  double given = seed_argument(seed, mode);
  const int count = count_argument(n, HALTON_POINTS);
  const bool transform = flag_argument(normal, "normal");
  SEXP points = PROTECT(new_points(count, d));
  if (ISNAN(given) && mode != 0) given = drawn_seed();
  fill_halton(REAL(points), count, d, 0, mode, given, transform);
  UNPROTECT(1);
  return points;
}

SEXP halton_bases_call(SEXP coordinates) {
  if (TYPEOF(coordinates) != INTSXP) fail("`coordinates` must be integers.");
  const R_xlen_t count = XLENGTH(coordinates);
  const int* which = INTEGER(coordinates);
  int largest = 1;
  for (R_xlen_t i = 0; i < count; ++i) {
    if (which[i] == NA_INTEGER || which[i] < 1 || which[i] > MAX_HALTON_DIMENSION) {
      fail("`coordinates` must be from 1 to %d.", MAX_HALTON_DIMENSION);
    }
    if (which[i] > largest) largest = which[i];
  }
  const int* bases = prime_bases(largest);
  SEXP result = Rf_allocVector(INTSXP, count);
  for (R_xlen_t i = 0; i < count; ++i) INTEGER(result)[i] = bases[which[i] - 1];
  return result;
}

}  // namespace rinterface
}  // namespace lodiseq
