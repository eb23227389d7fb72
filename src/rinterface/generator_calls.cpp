#include <climits>

#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generator_fields.h"
#include "rinterface/generators.h"

namespace lodiseq {
namespace rinterface {

const GeneratorKind& kind_of(SEXP generator) {
  return generator_kind(generator) == Kind::SOBOL ? SOBOL : HALTON;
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

SEXP clone_call(SEXP generator) { return kind_of(generator).clone(generator); }

SEXP draw_call(SEXP generator, SEXP n, SEXP normal) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = count_argument(n, INT_MAX);
  return kind.draw(generator, count, flag_argument(normal, "normal"));
}

SEXP skip_call(SEXP generator, SEXP n) {
  const GeneratorKind& kind = kind_of(generator);
  return kind.skip(generator, count_argument(n, INT_MAX));
}

SEXP reset_call(SEXP generator) { return kind_of(generator).reset(generator); }

SEXP position_call(SEXP generator) { return Rf_ScalarReal(kind_of(generator).position(generator)); }

SEXP info_call(SEXP generator) { return kind_of(generator).info(generator); }

}  // namespace rinterface
}  // namespace lodiseq
