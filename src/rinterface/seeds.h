// Seeds the R functions take from R's random number generator.
#ifndef LODISEQ_RINTERFACE_SEEDS_H
#define LODISEQ_RINTERFACE_SEEDS_H

namespace lodiseq {
namespace rinterface {

// A seed drawn from R's random number generator, as sample.int(2147483646,
// 1) draws one, so that set.seed() makes it reproducible.
double drawn_seed();

}  // namespace rinterface
}  // namespace lodiseq

#endif
