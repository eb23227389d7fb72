/*
 * Runs the staged normal transform with natural_logs_in_place, so results match inverse_normal bit
 * for bit.
 */
#include "normal/inverse_normal_stages.h"
#include "normal/log.h"

namespace lodiseq {

void inverse_normal_in_place(double* values, int m) {
  inverse_normal_stages::transform(values, m, natural_logs_in_place);
}

}  // namespace lodiseq
