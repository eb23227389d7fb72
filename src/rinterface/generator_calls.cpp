// The entries that take any generator: the same for every kind, through
// the kind table.
#include <climits>
#include <cmath>
#include <cstring>

#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"

namespace lodiseq {
namespace rinterface {

namespace {

const GeneratorKind* const KINDS[] = {&SOBOL, &HALTON};

}  // namespace

const GeneratorKind& kind_of(SEXP generator, const char* argument) {
  if (TYPEOF(generator) == ENVSXP) {
    for (const GeneratorKind* kind : KINDS) {
      if (Rf_inherits(generator, kind->r_class)) return *kind;
    }
  }
  argument_error(argument, generator,
                 "a generator made by sobol_generator() or halton_generator()");
}

SEXP generator_at(const GeneratorKind& kind, const Snapshot& snapshot, std::int64_t next) {
  SEXP values[16];
  int state = -1;
  for (int i = 0; i < kind.field_count; ++i) {
    values[i] = snapshot[i];
    if (std::strcmp(kind.field_names[i], "state") == 0) state = i;
  }
  values[state] = PROTECT(kind.state_of(next));
  SEXP generator = new_generator(kind.r_class, kind.field_names, values, kind.field_count);
  UNPROTECT(1);
  return generator;
}

void check_points_left(std::int64_t count, std::int64_t left) {
  if (count > left) {
    fail("`n` is %lld but the generator has only %lld points left; see qmc_reset().",
         static_cast<long long>(count), static_cast<long long>(left));
  }
}

SEXP named_list(int count, const char* const names[], const SEXP values[]) {
  SEXP list = PROTECT(Rf_allocVector(VECSXP, count));
  SEXP labels = PROTECT(Rf_allocVector(STRSXP, count));
  for (int i = 0; i < count; ++i) {
    SET_VECTOR_ELT(list, i, values[i]);
    SET_STRING_ELT(labels, i, Rf_mkChar(names[i]));
  }
  Rf_setAttrib(list, R_NamesSymbol, labels);
  UNPROTECT(2);
  return list;
}

bool valid_seed(SEXP seed, bool scrambled) {
  if (!is_plain_doubles(seed, 1)) return false;
  const double s = REAL(seed)[0];
  return scrambled ? std::isfinite(s) && s == std::floor(s) : ISNAN(s);
}

SEXP clone_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  const Reading g = kind.read(generator, "generator");
  SEXP copy = generator_at(kind, g.fields, g.position.next);
  UNPROTECT(1);
  return copy;
}

SEXP draw_call(SEXP generator, SEXP n, SEXP normal) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = count_argument(n, INT_MAX, "n");
  return kind.draw(generator, count, flag_argument(normal, "normal"));
}

SEXP skip_call(SEXP generator, SEXP n) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = count_argument(n, INT_MAX, "n");
  const Reading g = kind.read(generator, "generator");
  check_points_left(count, g.position.left());
  replace_field(generator, "state", PROTECT(kind.state_of(g.position.next + count)));
  UNPROTECT(2);
  return generator;
}

SEXP reset_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  kind.read(generator, "generator");
  replace_field(generator, "state", PROTECT(kind.state_of(0)));
  UNPROTECT(2);
  return generator;
}

SEXP position_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  const Reading g = kind.read(generator, "generator");
  UNPROTECT(1);
  return Rf_ScalarReal(static_cast<double>(g.position.next) + 1.0);
}

SEXP info_call(SEXP generator, SEXP argument) {
  const char* name = TYPEOF(argument) == STRSXP && XLENGTH(argument) == 1 && STRING_ELT(argument, 0) != NA_STRING
                         ? CHAR(STRING_ELT(argument, 0))
                         : "generator";
  return kind_of(generator, name).info(generator, name);
}

SEXP scrambles_call(SEXP generator, SEXP count) {
  const GeneratorKind& kind = kind_of(generator);
  const int replicates = static_cast<int>(whole_argument(count, "count", 1, 1e7));
  if (!kind.read(generator, "generator").scrambled) {
    fail("`generator` is not scrambled: an unscrambled sequence has only one, and no scrambles to "
         "draw from it.");
  }
  SEXP list = PROTECT(Rf_allocVector(VECSXP, replicates));
  for (int r = 0; r < replicates; ++r) SET_VECTOR_ELT(list, r, kind.scramble(generator, r + 1));
  UNPROTECT(2);
  return list;
}

SEXP scramble_call(SEXP generator, SEXP replicate) {
  const GeneratorKind& kind = kind_of(generator);
  const double r = whole_argument(replicate, "replicate", 0, 0x1p53);
  if (!kind.read(generator, "generator").scrambled) {
    fail("`generator` is not scrambled: replicates need random points.");
  }
  UNPROTECT(1);
  return kind.scramble(generator, static_cast<std::int64_t>(r));
}

SEXP split_call(SEXP generator, SEXP blocks, SEXP size) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = static_cast<int>(whole_argument(blocks, "blocks", 1, 1e7));
  const int each = count_argument(size, INT_MAX, "size");
  const Reading g = kind.read(generator, "generator");
  const Position where = g.position;
  const double wanted = static_cast<double>(count) * each;
  if (wanted > static_cast<double>(where.left())) {
    fail("`blocks` times `size` (%.0f) is more than the generator has left (%lld).", wanted,
         static_cast<long long>(where.left()));
  }
  SEXP parts = PROTECT(Rf_allocVector(VECSXP, count));
  for (int b = 0; b < count; ++b) {
    SET_VECTOR_ELT(parts, b,
                   generator_at(kind, g.fields, where.next + static_cast<std::int64_t>(b) * each));
  }
  UNPROTECT(2);
  return parts;
}

}  // namespace rinterface
}  // namespace lodiseq
