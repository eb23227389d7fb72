/*
 * Builds a sequence one coordinate at a time: directions are made in a local array, scrambled
 * there in place, then stored by column, with the shared upper matrix drawn once beforehand.
 */
#include "sobol/keyed_start.h"

#include "random/keyed_stream.h"
#include "sobol/directions.h"
#include "sobol/scramble.h"

namespace lodiseq {

namespace {

constexpr std::uint64_t UPPER_STREAM = 0;

void words_of(const KeyedStream& stream, std::uint64_t words[SCRAMBLE_WORDS]) {
  for (int i = 0; i < SCRAMBLE_WORDS; ++i) words[i] = stream.word(static_cast<std::uint64_t>(i));
}

}  // namespace

void start_sobol_keyed(int dimension, std::ptrdiff_t stride, int* directions, int* start, int* low,
                       int scrambling, std::uint64_t key, DirectionSet set) {
  const bool lower = scrambling == 1 || scrambling == 3;
  const bool upper = scrambling == 2 || scrambling == 3;
  UpperScrambling matrix;
  if (upper) {
    std::uint64_t words[SCRAMBLE_WORDS];
    words_of(KeyedStream(key, UPPER_STREAM), words);
    upper_scrambling_from(words, matrix);
  }
  for (int j = 0; j < dimension; ++j) {
    int v[MAX_BITS];
    unscrambled_directions(j + 1, v, set);
    int s = 0;
    // With mode 0 `low` is never written and the start stays 0.
    if (scrambling != 0) {
      // Stream 0 belongs to the upper matrix, so coordinate index 0 draws from stream 1.
      const KeyedStream stream(key, static_cast<std::uint64_t>(j) + 1);
      if (lower) {
        std::uint64_t words[SCRAMBLE_WORDS];
        words_of(stream, words);
        s = scramble_lower(words, v);
      }
      // Must follow the lower stage: the shift is computed from directions already multiplied by
      // L.
      if (upper) s ^= scramble_upper(matrix, v);
      // The right shift is 42, leaving 22 bits; the result is odd, from 1 to 8388607.
      low[j] = static_cast<int>(stream.word(SCRAMBLE_WORDS) >> (64 - LOW_BITS + 1) << 1 | 1u);
    }
    start[j] = s;
    for (int k = 0; k < MAX_BITS; ++k) directions[j + k * stride] = v[k];
  }
}

}  // namespace lodiseq
