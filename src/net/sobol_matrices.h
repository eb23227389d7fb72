// Generating matrices of Sobol sequences, a source for the digital-net
// engine: the direction integers of a coordinate of either set (Joe and
// Kuo's 2003 or 2008 numbers), carried on by the coordinate's recurrence to
// every index bit of a sequence of 2^53 points, each a column of 64 digits.
#ifndef LODISEQ_NET_SOBOL_MATRICES_H
#define LODISEQ_NET_SOBOL_MATRICES_H

#include <cstdint>

#include "net/digital_net.h"
#include "sobol/direction_sets.h"

namespace lodiseq {

// Coordinate `coordinate` (1-based, at most max_dimension(set)): column k
// (index bit k) is m(k + 1) 2^(63 - k), whose digits 1 .. k + 1 are those
// of Sobol's m(k + 1) / 2^(k + 1). Below 2^30 points, the first 30 columns
// hold the 30-digit direction integers, moved up to digit 1.
void sobol_columns(int coordinate, DirectionSet set, std::uint64_t column[NET_COLUMNS]);

}  // namespace lodiseq

#endif
