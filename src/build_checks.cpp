// Build-wide guards. Every result of the library is fixed to the last bit,
// which holds only for IEEE-754 binary64 arithmetic rounded operation by
// operation, with NaN kept, on 32-bit two's-complement Integers. Flags that
// reassociate, replace divisions or assume finite values change results
// (or drop the NaN guards), so the build stops instead. Every object of the
// library is compiled with the same flags as this one.
#include <cfloat>
#include <climits>
#include <limits>

static_assert(std::numeric_limits<double>::is_iec559, "lodiseq needs IEEE-754 doubles");
static_assert(sizeof(int) == 4 && INT_MIN == -INT_MAX - 1,
              "lodiseq needs 32-bit two's-complement int");

#if defined(__FAST_MATH__) || defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || \
    (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "lodiseq must not be built with -ffast-math or its parts: they change the results"
#endif

// Every operation rounded to binary64 as it is made: no wider evaluation
// (x87's extended registers, as with g++ -m32) that rounds twice or keeps
// more bits between operations.
#if !defined(FLT_EVAL_METHOD) || FLT_EVAL_METHOD != 0
#error "lodiseq needs floating-point evaluation in plain binary64 (FLT_EVAL_METHOD 0)"
#endif
