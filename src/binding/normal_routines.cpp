#include "binding/routines.h"
#include "normal/inverse_normal.h"

extern "C" double sqnorm_(double* prob) { return lodiseq::inverse_normal(prob); }

// A second name for direct callers; the same contract and results.
extern "C" double hqnorm_(double* prob) { return sqnorm_(prob); }
