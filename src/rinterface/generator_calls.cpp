// The entries that take any generator: the same for every kind, through
// the kind table.
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "net/digital_net.h"
#include "random/keyed_stream.h"
#include "random/seeds.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"
#include "sobol/nets.h"

namespace lodiseq {
namespace rinterface {

const GeneratorKind* const KINDS[KIND_COUNT] = {&SOBOL, &HALTON, &LATTICE};

// Checks only that the object is an environment of a known class. Its fields are checked later, by
// the kind's own read.
const GeneratorKind& kind_of(SEXP generator, const char* argument) {
  if (TYPEOF(generator) == ENVSXP) {
    for (const GeneratorKind* kind : KINDS) {
      if (Rf_inherits(generator, kind->r_class)) return *kind;
    }
  }
  argument_error(argument, generator,
                 "a generator made by sobol_generator(), halton_generator() or lattice_generator()");
}

void warn_if_unbalanced(std::int64_t n, std::int64_t first, const char* points, const char* see) {
  if (is_net_block(n, first)) return;
  char why[160];
  // A count that is not a power of two is reported first, even if the start is misplaced too: 6
  // points name the count, while 8 points from index 12 name the start.
  if (!is_power_of_two(n)) {
    std::snprintf(why, sizeof why, "a draw of %lld points is not a power of two",
                  static_cast<long long>(n));
  } else {
    std::snprintf(why, sizeof why, "a draw of %lld points starts at index %lld, not at a multiple of %lld",
                  static_cast<long long>(n), static_cast<long long>(first), static_cast<long long>(n));
  }
  char message[512];
  std::snprintf(message, sizeof message,
                "%s only in blocks of 2^m points that start at a multiple of 2^m; %s. See %s.", points,
                why, see);
  classed_warning("lodiseq_unbalanced_draw", message);
}

SEXP generator_at(const GeneratorKind& kind, const Snapshot& snapshot, std::int64_t next) {
  SEXP values[16];
  int state = -1;
  int defaults = 0;
  for (int i = 0; i < kind.field_count; ++i) {
    // A field that a generator of an earlier version lacks (read with its
    // default) is written as that default: the copy is of today's kind.
    if (i < snapshot.count) {
      values[i] = snapshot[i];
    } else {
      values[i] = PROTECT(kind.default_field(i));
      ++defaults;
    }
    if (std::strcmp(kind.field_names[i], "state") == 0) state = i;
  }
  values[state] = PROTECT(kind.state_of(next));
  SEXP generator = new_generator(kind.r_class, kind.field_names, values, kind.field_count);
  UNPROTECT(1 + defaults);
  return generator;
}

void warn_if_infinite_normal(bool scrambled, bool normal, std::int64_t n, std::int64_t first) {
  // Only a draw that really includes index 0 warns: an empty draw or one that starts later does
  // not contain the origin.
  if (scrambled || !normal || n < 1 || first != 0) return;
  classed_warning("lodiseq_infinite_normal",
                  "Row 1 of these normal points is the point at index 0 of an unscrambled "
                  "sequence, the origin, whose normal quantiles are -Inf. Scramble the sequence, "
                  "or skip its first point (qmc_skip(generator, 1)) before drawing.");
}

void check_points_left(std::int64_t count, std::int64_t left, const char* limit) {
  if (count > left) {
    fail("`n` is %lld but the generator has only %lld points left%s%s; see qmc_reset().",
         static_cast<long long>(count), static_cast<long long>(left), limit ? " " : "",
         limit ? limit : "");
  }
}

// The values must be protected by the caller, since both allocations here can run the garbage
// collector.
SEXP named_list(int count, const char* const names[], const SEXP values[]) {
  SEXP list = PROTECT(Rf_allocVector(VECSXP, count));
  SEXP labels = PROTECT(Rf_allocVector(STRSXP, count));
  for (int i = 0; i < count; ++i) {
    SET_VECTOR_ELT(list, i, values[i]);
    SET_STRING_ELT(labels, i, Rf_mkChar(names[i]));
  }
  Rf_setAttrib(list, R_NamesSymbol, labels);
  UNPROTECT(2);
  return list;
}

namespace {

bool is_whole(double x) { return std::isfinite(x) && x == std::floor(x); }

// The seed as given, or its rounding to 15 or 16 significant digits (what
// dput() and serialize(ascii = TRUE) write).
bool shows_seed(double shown, double seed) {
  if (shown == seed) return true;
  char text[40];
  // Seed 9007199254740992 printed to 15 digits reads back as 9007199254740990, which is accepted
  // as showing that seed.
  for (const int digits : {15, 16}) {
    std::snprintf(text, sizeof text, "%.*g", digits, seed);
    if (std::strtod(text, nullptr) == shown) return true;
  }
  return false;
}

// Four parts of 16 bits hold the 64 bits of a seed. Each part fits an R integer without touching
// the sign bit or NA.
constexpr int KEY_PARTS = 4;  // of 16 bits

}  // namespace

Scramble read_scramble(const Snapshot& fields, int seed, int key, int replicate, bool scrambled) {
  Scramble s{};
  SEXP shown = fields[seed];
  if (!scrambled) {
    if (!is_plain_doubles(shown, 1) || !ISNAN(REAL(shown)[0]) || !Rf_isNull(fields[key])) {
      damaged(fields.argument, "an unscrambled generator's seed must be NA and its key NULL");
    }
    s.replicate = integer_field(fields, replicate, 0, 0);
    return s;
  }
  bool ok = is_plain_integers(fields[key], KEY_PARTS);
  for (int i = 0; ok && i < KEY_PARTS; ++i) {
    const int part = INTEGER(fields[key])[i];
    ok = part >= 0 && part <= 0xFFFF;
    s.seed_bits = s.seed_bits << 16 | static_cast<std::uint64_t>(ok ? part : 0);
  }
  s.seed = seed_of_bits(s.seed_bits);
  if (!ok || !is_whole(s.seed) || seed_bits(s.seed) != s.seed_bits) {
    damaged(fields.argument, "its key must be four integers from 0 to 65535 that hold a whole-number seed");
  }
  if (!is_plain_doubles(shown, 1) || !shows_seed(REAL(shown)[0], s.seed)) {
    damaged(fields.argument, "its seed must be the whole number its key holds");
  }
  s.replicate = integer_field(fields, replicate, 0, MAX_REPLICATE);
  s.key = scramble_key(s.seed_bits, static_cast<std::uint64_t>(s.replicate));
  return s;
}

SEXP key_text(bool scrambled, std::uint64_t key) {
  char text[24];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(key));
  return Rf_mkString(scrambled ? text : "none");
}

// The inverse of the decoding in read_scramble: i = 0 shifts by 48 and stores the top 16 bits. The
// NA that seed_argument returns for NULL gives a NULL key here. The result is unprotected.
SEXP key_field(double seed) {
  if (ISNAN(seed)) return R_NilValue;
  SEXP key = Rf_allocVector(INTSXP, KEY_PARTS);
  const std::uint64_t bits = seed_bits(seed);
  for (int i = 0; i < KEY_PARTS; ++i) {
    INTEGER(key)[i] = static_cast<int>(bits >> (16 * (KEY_PARTS - 1 - i)) & 0xFFFF);
  }
  return key;
}

SEXP clone_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  const Reading g = kind.read(generator, "generator");
  // The copy shares the field vectors with the original. Skipping or resetting one of them rebinds
  // its state rather than writing into the vector, so the other stays where it was.
  SEXP copy = generator_at(kind, g.fields, g.position.next);
  UNPROTECT(1);
  return copy;
}

SEXP draw_into_call(SEXP generator, SEXP n, SEXP normal, SEXP into) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = count_argument(n, INT_MAX, "n");
  return kind.draw(generator, count, flag_argument(normal, "normal"), into);
}

SEXP draw_call(SEXP generator, SEXP n, SEXP normal) {
  return draw_into_call(generator, n, normal, R_NilValue);
}

SEXP skip_call(SEXP generator, SEXP n) {
  const GeneratorKind& kind = kind_of(generator);
  // A skip goes as far as any sequence is long, 2^53 points.
  const std::int64_t count = static_cast<std::int64_t>(
      whole_argument(n, "n", 0, static_cast<double>(NET_POINTS)));
  const Reading g = kind.read(generator, "generator");
  check_points_left(count, g.position.left(), g.limit);
  replace_field(generator, "state", PROTECT(kind.state_of(g.position.next + count)));
  UNPROTECT(2);
  return generator;
}

SEXP reset_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  // Called for its checks alone: a damaged generator stops here instead of being given a new
  // state.
  kind.read(generator, "generator");
  replace_field(generator, "state", PROTECT(kind.state_of(0)));
  UNPROTECT(2);
  return generator;
}

SEXP position_call(SEXP generator) {
  const GeneratorKind& kind = kind_of(generator);
  const Reading g = kind.read(generator, "generator");
  // The position is a plain C++ value, so the snapshot can be released before the result is
  // allocated. Positions count from 1 in R: a fresh generator at index 0 reports 1.
  UNPROTECT(1);
  return Rf_ScalarReal(static_cast<double>(g.position.next) + 1.0);
}

SEXP info_call(SEXP generator, SEXP argument) {
  // The name is used only in error messages, so an unusable one falls back to "generator" instead
  // of raising an error of its own.
  const char* name = TYPEOF(argument) == STRSXP && XLENGTH(argument) == 1 && STRING_ELT(argument, 0) != NA_STRING
                         ? CHAR(STRING_ELT(argument, 0))
                         : "generator";
  return kind_of(generator, name).info(generator, name);
}

namespace {

// Scrambles are replicates of a seed's own scramble.
void check_scrambles_of(const Reading& g) {
  if (!g.scrambled) {
    fail("`generator` is not scrambled: an unscrambled sequence has only one, and no scrambles to "
         "draw from it.");
  }
  if (g.replicate != 0) {
    fail("`generator` is itself a scramble (replicate %d of its seed); take scrambles of the "
         "generator made with that seed, whose replicates 1, 2, ... these are.",
         g.replicate);
  }
}

}  // namespace

SEXP scrambles_call(SEXP generator, SEXP count) {
  const GeneratorKind& kind = kind_of(generator);
  const int replicates = static_cast<int>(
      whole_argument(count, "count", 1, MAX_SCRAMBLES_AT_ONCE,
                     "at most that many at once, each holding about 1 KB; qmc_integrate() and "
                     "qmc_replicate() make theirs one at a time, up to 1000000"));
  check_scrambles_of(kind.read(generator, "generator"));
  SEXP list = PROTECT(Rf_allocVector(VECSXP, replicates));
  for (int r = 0; r < replicates; ++r) SET_VECTOR_ELT(list, r, kind.scramble(generator, r + 1));
  UNPROTECT(2);
  return list;
}

SEXP scramble_call(SEXP generator, SEXP replicate) {
  const GeneratorKind& kind = kind_of(generator);
  const int r = static_cast<int>(whole_argument(replicate, "replicate", 0, MAX_REPLICATE));
  check_scrambles_of(kind.read(generator, "generator"));
  UNPROTECT(1);
  return kind.scramble(generator, r);
}

SEXP split_call(SEXP generator, SEXP blocks, SEXP size) {
  const GeneratorKind& kind = kind_of(generator);
  const int count = static_cast<int>(whole_argument(blocks, "blocks", 1, 1e7));
  const int each = count_argument(size, INT_MAX, "size");
  const Reading g = kind.read(generator, "generator");
  const Position where = g.position;
  // Multiplied as doubles because the product can exceed an int: 100000 blocks of 100000 points
  // are 10^10.
  const double wanted = static_cast<double>(count) * each;
  if (wanted > static_cast<double>(where.left())) {
    fail("`blocks` times `size` (%.0f) is more than the generator has left (%lld).", wanted,
         static_cast<long long>(where.left()));
  }
  SEXP parts = PROTECT(Rf_allocVector(VECSXP, count));
  for (int b = 0; b < count; ++b) {
    // From index 100 with size 10 the parts start at 100, 110, 120 and so on. The offset is
    // computed in 64 bits for the same reason as above. A part records only its start, and the
    // generator being split is not advanced.
    SET_VECTOR_ELT(parts, b,
                   generator_at(kind, g.fields, where.next + static_cast<std::int64_t>(b) * each));
  }
  UNPROTECT(2);
  return parts;
}

SEXP families_call() {
  SEXP list = PROTECT(Rf_allocVector(VECSXP, KIND_COUNT));
  SEXP labels = PROTECT(Rf_allocVector(STRSXP, KIND_COUNT));
  for (int k = 0; k < KIND_COUNT; ++k) {
    const FamilyRecord& f = *KINDS[k]->family;
    const int count = f.randomisation_count;
    SEXP names = PROTECT(Rf_allocVector(STRSXP, count));
    SEXP points = PROTECT(Rf_allocVector(REALSXP, count));
    SEXP scrambled = PROTECT(Rf_allocVector(LGLSXP, count));
    SEXP weak = PROTECT(Rf_allocVector(LGLSXP, count));
    for (int r = 0; r < count; ++r) {
      const FamilyRandomisation row = f.randomisation(r);
      SET_STRING_ELT(names, r, Rf_mkChar(row.name));
      REAL(points)[r] = row.points;
      LOGICAL(scrambled)[r] = row.scrambled;
      LOGICAL(weak)[r] = row.weak;
    }
    static const char* const parts[] = {"label", "replicates", "powers_of_two", "randomisations",
                                        "points", "scrambled", "weak"};
    const SEXP values[] = {PROTECT(Rf_mkString(f.label)), PROTECT(Rf_mkString(f.replicates)),
                           PROTECT(Rf_ScalarLogical(f.powers_of_two)), names, points, scrambled,
                           weak};
    SET_VECTOR_ELT(list, k, named_list(7, parts, values));
    SET_STRING_ELT(labels, k, Rf_mkChar(f.name));
    UNPROTECT(7);
  }
  Rf_setAttrib(list, R_NamesSymbol, labels);
  UNPROTECT(2);
  return list;
}

}  // namespace rinterface
}  // namespace lodiseq
