#include "net/randomisations.h"

#include "net/interlace.h"
#include "net/linear_scramble.h"
#include "net/nested_uniform.h"
#include "net/sobol_matrices.h"
#include "random/keyed_stream.h"
#include "sobol/directions.h"

namespace lodiseq {

namespace {

constexpr std::uint64_t SHIFT_WORD = 9;
constexpr std::uint64_t NESTED_WORD = 10;
constexpr std::uint64_t LINEAR_WORD = 14;
constexpr std::uint64_t UPPER_STREAM = 0;
// Version 3.0.0's random digits below the 30 of the net, down to 2^-53.
constexpr int LOW_BITS = 23;

KeyedStream stream_of(const NetBuild& build, int j) {
  return KeyedStream(build.key, static_cast<std::uint64_t>(j) + 1);
}

void unscrambled(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
                 std::uint64_t*) {
  sobol_columns(j + 1, build.set, column);
  *start = 0;
}

void digital_shift(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
                   std::uint64_t*) {
  sobol_columns(j + 1, build.set, column);
  *start = stream_of(build, j).word(SHIFT_WORD);
}

void linear(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
            std::uint64_t*) {
  const KeyedStream stream = stream_of(build, j);
  std::uint64_t words[LINEAR_SCRAMBLE_WORDS];
  for (int i = 0; i < LINEAR_SCRAMBLE_WORDS; ++i) words[i] = stream.word(LINEAR_WORD + i);
  sobol_columns(j + 1, build.set, column);
  scramble_columns_linearly(words, column, NET_COLUMNS);
  *start = stream.word(SHIFT_WORD);
}

void nested(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
            std::uint64_t* keys) {
  sobol_columns(j + 1, build.set, column);
  for (int k = 0; k < NET_COLUMNS; ++k) column[k] = reverse_digits(column[k]);
  *start = 0;
  const KeyedStream stream = stream_of(build, j);
  for (int k = 0; k < NESTED_KEYS; ++k) keys[k] = stream.word(NESTED_WORD + k);
}

// The 30-digit scrambles of version 3.0.0, bit for bit, moved up to digit
// 1: coordinate j's lower-triangular matrix and shift from bits 0 .. 464 of
// words 0 .. 7 of its stream, the shared upper-triangular matrix from
// stream 0, and its 23 low digits below the 30 of the net from word 8 (its
// top 22 bits, then a 1).
template <bool LOWER, bool UPPER>
void thirty_digits(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
                   std::uint64_t*) {
  int v[MAX_BITS];
  unscrambled_directions(j + 1, v, build.set);
  const KeyedStream stream = stream_of(build, j);
  int s = 0;
  if (LOWER) {
    std::uint64_t words[SCRAMBLE_WORDS];
    for (int i = 0; i < SCRAMBLE_WORDS; ++i) words[i] = stream.word(static_cast<std::uint64_t>(i));
    s = scramble_lower(words, v);
  }
  if (UPPER) s ^= scramble_upper(build.upper, v);
  const std::uint64_t low = stream.word(SCRAMBLE_WORDS) >> (64 - LOW_BITS + 1) << 1 | 1u;
  constexpr int UP = NET_DIGITS - MAX_BITS;  // 34
  for (int k = 0; k < NET_COLUMNS; ++k) {
    column[k] = k < MAX_BITS ? static_cast<std::uint64_t>(static_cast<unsigned>(v[k])) << UP : 0;
  }
  *start = static_cast<std::uint64_t>(static_cast<unsigned>(s)) << UP | low << (UP - LOW_BITS);
}

}  // namespace

const NetRandomisation NET_RANDOMISATION[NET_RANDOMISATIONS] = {
    {"none", NET_COLUMNS, false, false, false, false, NetOutput::EXACT, unscrambled},
    {"owen", MAX_BITS, true, false, false, false, NetOutput::ODD, thirty_digits<true, false>},
    {"faure-tezuka", MAX_BITS, true, true, false, true, NetOutput::ODD, thirty_digits<false, true>},
    {"owen-faure-tezuka", MAX_BITS, true, true, false, false, NetOutput::ODD,
     thirty_digits<true, true>},
    {"digital-shift", NET_COLUMNS, true, false, false, true, NetOutput::ODD, digital_shift},
    {"lms", NET_COLUMNS, true, false, false, false, NetOutput::ODD, linear},
    {"nested-uniform", NET_COLUMNS, true, false, true, false, NetOutput::ODD, nested},
};

bool interlaces(int code) { return code == 0 || NET_RANDOMISATION[code].columns == NET_COLUMNS; }

std::int64_t net_words(int dimension, int order) {
  const std::int64_t inputs = static_cast<std::int64_t>(dimension) * order;
  return inputs * (NET_COLUMNS + 1 + NESTED_KEYS) + dimension;
}

DigitalNet build_net(int dimension, int code, int order, std::uint64_t key, DirectionSet set,
                     std::uint64_t* words) {
  const NetRandomisation& row = NET_RANDOMISATION[code];
  NetBuild build{set, key, {}};
  if (row.upper) {
    const KeyedStream upper(key, UPPER_STREAM);
    std::uint64_t w[SCRAMBLE_WORDS];
    for (int i = 0; i < SCRAMBLE_WORDS; ++i) w[i] = upper.word(static_cast<std::uint64_t>(i));
    upper_scrambling_from(w, build.upper);
  }
  const std::int64_t inputs = static_cast<std::int64_t>(dimension) * order;
  std::uint64_t* matrix = words;
  std::uint64_t* start = matrix + inputs * NET_COLUMNS;
  std::uint64_t* keys = start + inputs;
  std::uint64_t* shift = keys + inputs * NESTED_KEYS;
  if (order == 1) {
    for (int j = 0; j < dimension; ++j) {
      row.coordinate(build, j, matrix + static_cast<std::int64_t>(j) * NET_COLUMNS, start + j,
                     keys + NESTED_KEYS * static_cast<std::int64_t>(j));
    }
    return DigitalNet{dimension, row.columns, matrix, start, row.nested ? keys : nullptr,
                      row.output, 1, nullptr};
  }
  const int columns = interlaced_columns(order);
  // A 64-digit digital shift of each interlaced coordinate, from its own
  // stream (whose other words an input coordinate of the same number uses).
  for (int j = 0; j < dimension; ++j) {
    shift[j] = row.scrambled ? stream_of(build, j).word(SHIFT_WORD) : 0;
  }
  if (row.nested) {
    for (std::int64_t i = 0; i < inputs; ++i) {
      row.coordinate(build, static_cast<int>(i), matrix + i * NET_COLUMNS, start + i,
                     keys + NESTED_KEYS * i);
    }
    return DigitalNet{dimension, columns, matrix, start, keys, NetOutput::ODD, order, shift};
  }
  // A linear net interlaces as its matrices do: column k of an output is
  // the interlacing of its inputs' columns k, its start the shift. The
  // inputs' own starts (a linear scramble's shift) are left out.
  for (int j = 0; j < dimension; ++j) {
    std::uint64_t in[MAX_ORDER][NET_COLUMNS];
    std::uint64_t unused_start, unused_keys[NESTED_KEYS];
    for (int a = 0; a < order; ++a) {
      row.coordinate(build, j * order + a, in[a], &unused_start, unused_keys);
    }
    std::uint64_t* column = matrix + static_cast<std::int64_t>(j) * NET_COLUMNS;
    for (int k = 0; k < NET_COLUMNS; ++k) {
      std::uint64_t digits[MAX_ORDER];
      for (int a = 0; a < order; ++a) digits[a] = in[a][k];
      column[k] = k < columns ? interlace(digits, order) : 0;
    }
    start[j] = shift[j];
  }
  return DigitalNet{dimension, columns, matrix, start, nullptr, row.output, 1, nullptr};
}

}  // namespace lodiseq
