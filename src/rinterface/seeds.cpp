/*
 * Draws a whole-number seed between loading and storing the state of R's generator.
 */
#include "rinterface/seeds.h"

#include "rinterface/r_api.h"

namespace lodiseq {
namespace rinterface {

double drawn_seed() {
  GetRNGstate();
  // R_unif_index gives 0 to 2147483645, so the seed is never 0.
  const double seed = R_unif_index(2147483646.0) + 1.0;
  PutRNGstate();
  return seed;
}

}  // namespace rinterface
}  // namespace lodiseq
