// The later direction-number set of Joe and Kuo (2008), for dimensions 2 to
// 21201: every primitive polynomial over GF(2) of degree 1 to 18, in
// increasing order, with initial direction numbers chosen for good
// two-dimensional projections. Generated into direction_table_2008.cpp by
// data-raw/generate_direction_table.py, packed (see there).
#ifndef LODISEQ_SOBOL_DIRECTION_TABLE_2008_H
#define LODISEQ_SOBOL_DIRECTION_TABLE_2008_H

#include <cstdint>

namespace lodiseq {
namespace joe_kuo_2008 {

constexpr int MAX_DIMENSION = 21201;
constexpr int ROWS = MAX_DIMENSION - 1;  // dimensions 2 .. MAX_DIMENSION
constexpr int MAX_DEGREE = 18;

extern const int primitive_polynomials[ROWS];
extern const int first_dimension[MAX_DEGREE + 1];
extern const int first_bit[MAX_DEGREE + 1];
extern const std::uint32_t packed_directions[];

}  // namespace joe_kuo_2008
}  // namespace lodiseq

#endif
