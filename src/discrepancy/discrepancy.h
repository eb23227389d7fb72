// Discrepancies of a point set in [0, 1]^d (Hickernell, 1998): the centred,
// wrap-around and mixture L2 discrepancies (squared) and Warnock's L2-star
// discrepancy, by their closed forms, in O(n^2 d).
#ifndef LODISEQ_DISCREPANCY_DISCREPANCY_H
#define LODISEQ_DISCREPANCY_DISCREPANCY_H

#include <cstddef>

namespace lodiseq {

enum class Discrepancy { CENTRED, WRAP_AROUND, MIXTURE, L2_STAR };

// x is the n x d column-major matrix of the points (in [0, 1]). The pair
// sums run over i = j and i < j (twice), in one fixed order whatever the
// processor (kernels.h), so the result is the same on every platform. As
// SciPy's qmc.discrepancy: the squares of the centred, wrap-around and
// mixture discrepancies, and the L2-star discrepancy itself. `scratch`
// holds discrepancy_scratch(n, d) doubles.
inline std::ptrdiff_t discrepancy_stride(std::ptrdiff_t n) { return n + 8; }
inline std::ptrdiff_t discrepancy_scratch(std::ptrdiff_t n, int d) {
  return 3 * discrepancy_stride(n) * d + 2 * n;
}
// `checkpoint`, when given, is called between chunks of the pair sums (a
// caller may leave from it, by a long jump, to stop a long computation).
double discrepancy(const double* x, std::ptrdiff_t n, int d, Discrepancy method, double* scratch,
                   void (*checkpoint)() = nullptr);

}  // namespace lodiseq

#endif
