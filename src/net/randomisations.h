// The randomisations of the R functions' Sobol sequences, in one table:
// each a row of what it is and the function that builds one coordinate of
// the randomised sequence (its generating columns, its start and, for
// nested scrambling, its keys) from the scramble key. A new randomisation
// is a row and its function.
//
// Every coordinate draws its random bits from its own stream of the key
// (random/keyed_stream.h: stream j for coordinate j, 1-based), so that a
// coordinate depends on the key and on itself alone, whatever the
// dimension. Words of a coordinate's stream: 0 to 8 for the 30-digit
// scrambles of version 3.0.0 (their matrices and low digits), 9 for a
// digital shift, 10 to 13 for the nested scramble's keys, 14 to 45 for
// the linear scramble's matrix. Stream 0 holds the Faure-Tezuka matrix,
// shared by all coordinates.
#ifndef LODISEQ_NET_RANDOMISATIONS_H
#define LODISEQ_NET_RANDOMISATIONS_H

#include <cstdint>

#include "net/digital_net.h"
#include "net/nested_uniform.h"
#include "sobol/direction_sets.h"
#include "sobol/scramble.h"

namespace lodiseq {

// What every coordinate's build shares.
struct NetBuild {
  DirectionSet set;
  std::uint64_t key;
  UpperScrambling upper;  // Faure-Tezuka's matrix, for the rows that use it
};

struct NetRandomisation {
  const char* name;   // as the R functions take it
  int columns;        // index bits: 30 for the 30-digit scrambles, NET_COLUMNS else
  bool scrambled;     // takes a seed
  bool upper;         // uses Faure-Tezuka's shared matrix
  bool nested;        // scrambles each point's digits (the columns held reversed)
  bool weak;          // its replicates are digital shifts of one net
  NetOutput output;
  // Coordinate j (0-based) into its NET_COLUMNS columns, its start and its
  // NESTED_KEYS nested keys (written only by nested rows).
  void (*coordinate)(const NetBuild& build, int j, std::uint64_t* column, std::uint64_t* start,
                     std::uint64_t* keys);
};

// By code: 0 to 3 the modes of version 3.0.0, then the later ones.
constexpr int NET_RANDOMISATIONS = 7;
extern const NetRandomisation NET_RANDOMISATION[NET_RANDOMISATIONS];

// Whether the randomisation makes higher-order nets (order 2 or 3): the
// 64-digit ones, applied to the input coordinates before interlacing, and
// then a 64-digit digital shift. The 30-digit scrambles have too few digits
// to interlace.
bool interlaces(int code);

// The words a sequence of `dimension` coordinates of `order` needs.
std::int64_t net_words(int dimension, int order);

// The sequence of `dimension` coordinates and `order` (1 to MAX_ORDER, 1
// for the codes that do not interlace) randomised by `code` under `key`
// (unused when unscrambled), into a caller-owned area of
// net_words(dimension, order) words, which it points into.
DigitalNet build_net(int dimension, int code, int order, std::uint64_t key, DirectionSet set,
                     std::uint64_t* words);

}  // namespace lodiseq

#endif
