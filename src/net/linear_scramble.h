// The random linear matrix scramble of a digital sequence (Matousek's,
// as SciPy's scramble = True makes it): every generating column of a
// coordinate multiplied over GF(2) by a random lower-triangular matrix with
// unit diagonal over all 64 digits, so that digit t of a point becomes
// itself XOR a random combination of digits 1 .. t - 1, which keeps every
// net; the digital shift that goes with it is the coordinate's start.
#ifndef LODISEQ_NET_LINEAR_SCRAMBLE_H
#define LODISEQ_NET_LINEAR_SCRAMBLE_H

#include <cstdint>

namespace lodiseq {

// The 64 x 63 / 2 entries below the diagonal, from bits 0 .. 2015 of these
// words (bit n is bit n % 64 of word n / 64), column by column from digit
// 1, each column's entries from the digit below the diagonal down.
constexpr int LINEAR_SCRAMBLE_WORDS = 32;

// Each of `count` columns replaced by the matrix times it.
void scramble_columns_linearly(const std::uint64_t words[LINEAR_SCRAMBLE_WORDS],
                               std::uint64_t* column, int count);

}  // namespace lodiseq

#endif
