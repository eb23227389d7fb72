// A caller-held Sobol sequence as R would keep it, with guarded arrays so
// that a routine writing outside the extents it is given is caught.
#ifndef LODISEQ_TESTS_SOBOL_FIXTURE_H
#define LODISEQ_TESTS_SOBOL_FIXTURE_H

#include <vector>

#include "binding/routines.h"
#include "test_support.h"

namespace lodiseq_test {

constexpr int kBits = 30;
constexpr double kTwo30 = 1073741824.0;

struct SobolSequence {
  explicit SobolSequence(int d, int seed_value = 0)
      : dimension(d),
        state(d > 0 ? d : 0),
        directions(d > 0 ? static_cast<std::size_t>(d) * kBits : 0),
        seed(seed_value) {}

  void initialise(int mode = 0) {
    scrambling = mode;
    initsobol_(&dimension, state.data(), &scale, &counter, directions.data(), &scrambling, &seed);
  }

  void step() { nextsobol_(&dimension, state.data(), &scale, &counter, directions.data()); }

  // One driver call; returns the npoints x dimension matrix, column-major.
  std::vector<double> draw(int npoints, int init = 0, int transform = 0) {
    const std::size_t n =
        npoints > 0 && dimension > 0 ? static_cast<std::size_t>(npoints) * dimension : 0;
    Guarded<double> points(n);
    sobol_f_(points.data(), &npoints, &dimension, state.data(), &scale, &counter, directions.data(),
             &scrambling, &seed, &init, &transform);
    points_intact = points.intact();
    return points.values();
  }

  int direction(int coordinate, int k) {  // 1-based, as in directions(j, k)
    return directions[(coordinate - 1) + static_cast<std::size_t>(k - 1) * dimension];
  }

  bool intact() const { return state.intact() && directions.intact(); }

  int dimension;
  Guarded<double> state;
  Guarded<int> directions;
  int scale = -1;
  int counter = -1;
  int scrambling = 0;
  int seed;
  bool points_intact = true;
};

}  // namespace lodiseq_test

#endif
