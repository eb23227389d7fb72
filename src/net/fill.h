// Points of a digital sequence from any index, the R functions' Sobol fill:
// for each coordinate, its digits walked through the Gray-code steps of a
// block of indices, then made into doubles (net/output.h), and for normal
// points their quantiles, in tiles with a checkpoint between them.
#ifndef LODISEQ_NET_FILL_H
#define LODISEQ_NET_FILL_H

#include <cstdint>

#include "fill/tiles.h"
#include "net/digital_net.h"

namespace lodiseq {

// The points at indices first .. first + n - 1 (first + n <= 2^net.columns)
// into the n x dimension column-major matrix `out`, or their normal
// quantiles. The work runs in tiles with checkpoint() between them.
void fill_net(double* out, int n, std::int64_t first, const DigitalNet& net, bool normal,
              Checkpoint checkpoint);

}  // namespace lodiseq

#endif
