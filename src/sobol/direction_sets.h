// The direction-number sets a Sobol sequence can start from. The library's
// exported routines use the 2003 set only; the R functions offer both.
#ifndef LODISEQ_SOBOL_DIRECTION_SETS_H
#define LODISEQ_SOBOL_DIRECTION_SETS_H

#include "sobol/direction_table.h"
#include "sobol/direction_table_2008.h"

namespace lodiseq {

enum class DirectionSet : int { JOE_KUO_2003 = 0, JOE_KUO_2008 = 1 };
constexpr int DIRECTION_SETS = 2;

// The set's name, as the R functions take it: "joe-kuo-2003", "joe-kuo-2008".
const char* direction_set_name(DirectionSet set);

constexpr int LARGEST_DEGREE = joe_kuo_2008::MAX_DEGREE;  // of either set

// Dimensions with a table row in `set`, and dimension 1.
constexpr int max_dimension(DirectionSet set) {
  return set == DirectionSet::JOE_KUO_2008 ? joe_kuo_2008::MAX_DIMENSION : MAX_DIMENSION;
}

// The row of one dimension, 2 <= dimension <= max_dimension(set): its
// primitive polynomial, the polynomial's degree and m(j, 1 .. degree).
struct InitialNumbers {
  int polynomial;
  int degree;
  int m[LARGEST_DEGREE];
};
InitialNumbers initial_numbers(DirectionSet set, int dimension);

}  // namespace lodiseq

#endif
