// The result of a draw: one n x d matrix of doubles, allocated once and
// filled in place by the core, tile by tile.
#ifndef LODISEQ_RINTERFACE_MATRIX_H
#define LODISEQ_RINTERFACE_MATRIX_H

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

// An n x d double matrix, not filled: every element is written by the
// draw. May be longer than 2^31 - 1 elements. Returned unprotected.
SEXP new_points(int n, int d);

// `into` when it is a plain n x d double matrix that nothing but the caller's
// one binding refers to (so that writing into it changes nothing anyone
// else sees), else new_points(n, d).
SEXP points_into(int n, int d, SEXP into);

}  // namespace rinterface
}  // namespace lodiseq

#endif
