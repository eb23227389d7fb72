// What each kind of generator does, behind the entries that take any
// generator; arguments other than the generator are checked already.
#ifndef LODISEQ_RINTERFACE_GENERATORS_H
#define LODISEQ_RINTERFACE_GENERATORS_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

struct GeneratorKind {
  SEXP (*clone)(SEXP generator);
  SEXP (*draw)(SEXP generator, int n, bool normal);
  SEXP (*skip)(SEXP generator, int n);
  SEXP (*reset)(SEXP generator);
  double (*position)(SEXP generator);
  SEXP (*info)(SEXP generator);
};

extern const GeneratorKind SOBOL;
extern const GeneratorKind HALTON;

// The kind of `generator`, by its S3 class; anything else stops with the
// message for a value that is not a generator.
const GeneratorKind& kind_of(SEXP generator);

// A list with these names and values, returned unprotected; values are
// protected by the caller.
SEXP named_list(int count, const char* const names[], const SEXP values[]);

}  // namespace rinterface
}  // namespace lodiseq

#endif
