// Direction-number tables of the Sobol generator: for each dimension from 2
// to MAX_DIMENSION, a primitive polynomial over GF(2) and the initial
// direction numbers that start Sobol's recurrence for it. Dimension 1 has no
// row: its direction numbers are all 1.
//
// The data are the 1111-dimension set of Joe and Kuo (2003), generated into
// direction_table.cpp by data-raw/generate_direction_table.py.
#ifndef LODISEQ_SOBOL_DIRECTION_TABLE_H
#define LODISEQ_SOBOL_DIRECTION_TABLE_H

namespace lodiseq {

constexpr int MAX_DIMENSION = 1111;
constexpr int TABLE_ROWS = MAX_DIMENSION - 1;  // dimensions 2 .. MAX_DIMENSION
constexpr int MAX_DEGREE = 13;                 // largest polynomial degree

extern const int primitive_polynomials[TABLE_ROWS];
extern const int initial_directions[TABLE_ROWS * MAX_DEGREE];

// P(j) for 2 <= dimension <= MAX_DIMENSION; the caller keeps to that range.
inline int primitive_polynomial(int dimension) { return primitive_polynomials[dimension - 2]; }

// T(j, k), the k-th initial direction number, 1 <= k <= MAX_DEGREE.
inline int initial_direction(int dimension, int k) {
  return initial_directions[(dimension - 2) + (k - 1) * TABLE_ROWS];
}

// Position of the highest set bit: x^m + ... + 1 has degree m.
inline int polynomial_degree(int polynomial) {
  int degree = 0;
  while (polynomial > 1) {
    polynomial >>= 1;
    ++degree;
  }
  return degree;
}

}  // namespace lodiseq

#endif
