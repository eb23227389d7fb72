#include "sobol/initialise.h"

#include "sobol/directions.h"
#include "sobol/scramble.h"
#include "sobol/uniform.h"

namespace lodiseq {

namespace {

enum Scrambling { NONE = 0, OWEN = 1, FAURE_TEZUKA = 2, OWEN_FAURE_TEZUKA = 3 };

// Row j of a column-major directions matrix.
struct DirectionRow {
  int* first;
  std::ptrdiff_t stride;
  void load(int v[MAX_BITS]) const {
    for (int k = 0; k < MAX_BITS; ++k) v[k] = first[k * stride];
  }
  void store(const int v[MAX_BITS]) const {
    for (int k = 0; k < MAX_BITS; ++k) first[k * stride] = v[k];
  }
};

}  // namespace

void start_sobol_integers(int dimension, std::ptrdiff_t stride, int* directions, int* start,
                          int scrambling, int* seed, DirectionSet set) {
  const bool lower = scrambling == OWEN || scrambling == OWEN_FAURE_TEZUKA;
  const bool upper = scrambling == FAURE_TEZUKA || scrambling == OWEN_FAURE_TEZUKA;
  const auto row = [&](int j) { return DirectionRow{directions + j, stride}; };
  // Everything is local to the call, one coordinate at a time, so scrambled
  // initialisations on distinct arrays may run concurrently. The lower
  // stage draws coordinate by coordinate; the upper matrix is drawn after
  // all of them, so in mode 3 it needs a second pass.
  if (lower && dimension > 0) {
    int reduced = reduced_seed(*seed);
    LowerBits bits;
    for (int first = 0; first < dimension; first += LOWER_LANES) {
      const int count = dimension - first < LOWER_LANES ? dimension - first : LOWER_LANES;
      reduced = draw_lower_bits(reduced, count, bits);
      for (int t = 0; t < count; ++t) {
        int v[MAX_BITS];
        unscrambled_directions(first + t + 1, v, set);
        start[first + t] = scramble_lower(bits.bit[t], v);
        row(first + t).store(v);
      }
    }
    *seed = reduced;
  } else {
    for (int j = 0; j < dimension; ++j) {
      int v[MAX_BITS];
      unscrambled_directions(j + 1, v, set);
      row(j).store(v);
      start[j] = 0;
    }
  }
  if (upper) {
    UpperScrambling matrix;
    draw_upper_scrambling(seed, matrix);
    for (int j = 0; j < dimension; ++j) {
      int w[MAX_BITS];
      row(j).load(w);
      start[j] ^= scramble_upper(matrix, w);
      row(j).store(w);
    }
  }
}

void initialise_sobol(int dimension, const SobolState& sobol, int scrambling, int* seed) {
  *sobol.counter = 0;
  if (scrambling < NONE || scrambling > OWEN_FAURE_TEZUKA) {
    // No mode is selected: directions and scale stay as the caller left them,
    // and a NaN start makes every later point visibly invalid.
    for (int j = 0; j < dimension; ++j) sobol.state[j] = NOT_A_POINT;
    return;
  }
  const int tabled = dimension < MAX_DIMENSION ? dimension : MAX_DIMENSION;
  int start[MAX_DIMENSION];
  const std::ptrdiff_t stride = dimension;
  start_sobol_integers(tabled, stride, sobol.directions, start, scrambling, seed,
                       DirectionSet::JOE_KUO_2003);
  *sobol.scale = SOBOL_SCALE;
  const double reciprocal = 1.0 / static_cast<double>(SOBOL_SCALE);
  for (int j = 0; j < tabled; ++j) sobol.state[j] = start[j] * reciprocal;
  for (int j = tabled; j < dimension; ++j) {
    const int zero[MAX_BITS] = {};
    DirectionRow{sobol.directions + j, stride}.store(zero);
    sobol.state[j] = NOT_A_POINT;
  }
}

}  // namespace lodiseq
