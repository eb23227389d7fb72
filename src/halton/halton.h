// The Halton generator: point n has as coordinate j the radical inverse of
// n in the j-th prime. The caller holds the state (bases and offset).
#ifndef LODISEQ_HALTON_HALTON_H
#define LODISEQ_HALTON_HALTON_H

#include <cstddef>

namespace lodiseq {

// The largest dimension whose prime bases all fit in an Integer: there are
// 105097565 primes below 2^31.
constexpr int MAX_HALTON_DIMENSION = 105097565;
// The last index of a Halton sequence, the largest Integer; a sequence from
// index 0 has 2^31 points.
constexpr int HALTON_LAST_INDEX = 2147483647;

// Starts a sequence: the first `dimension` primes into bases and offset 1.
// bases[0] is set to 2 for every dimension, even 0 or less: the caller's
// array always holds at least one base.
void start_halton(int dimension, int* bases, int* offset);

// start_halton, and the current point cleared.
void initialise_halton(int dimension, double* state, int* bases, int* offset);

// Writes the point for *offset into state and advances offset.
void step_halton(int dimension, double* state, const int* bases, int* offset);

// Writes the next npoints points into rows 0 .. npoints - 1 of the
// column-major matrix `points` whose columns are `rows` apart (rows >=
// npoints), through the inverse normal when transform is set.
void generate_halton(double* points, std::ptrdiff_t rows, int npoints, int dimension,
                     const int* bases, int* offset, bool transform);

// The radical inverses of the m consecutive indices from n0 >= 0 (the last
// at most 2147483647) in base b, as radical_inverse gives them, into out.
void halton_column(double* out, int m, int n0, int b);

// The index after `offset`. Past 2147483647 it wraps to -2147483648 as
// two's complement does (without signed overflow), so points past the last
// valid index come out negative, visibly outside the unit interval.
inline int next_offset(int offset) { return static_cast<int>(static_cast<unsigned>(offset) + 1u); }

}  // namespace lodiseq

#endif
