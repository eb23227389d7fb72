// The generating vector of F. Y. Kuo's extensible rank-1 lattice rule in
// base 2 ("lattice-33002-1024-1048576.9125"): 9125 dimensions, good for
// every number of points 2^10 ... 2^20, generated from data-raw by
// generate_lattice_table.py.
#ifndef LODISEQ_LATTICE_GENERATING_VECTOR_H
#define LODISEQ_LATTICE_GENERATING_VECTOR_H

namespace lodiseq {
namespace kuo_9125 {

constexpr int MAX_DIMENSION = 9125;
// The sequence extends without waste up to 2^20 points: its first 2^m
// points, in radical-inverse order, are the lattice of 2^m points.
constexpr int POINT_BITS = 20;
constexpr int MAX_POINTS = 1 << POINT_BITS;

// z_j, j = 1 .. 9125 at index j - 1: odd, below 2^19.
extern const int generating_vector[MAX_DIMENSION];

}  // namespace kuo_9125
}  // namespace lodiseq

#endif
