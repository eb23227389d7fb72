// The native side of qmc_integrate(): each replicate's means, value by
// value, whatever the blocks its points come in (numerics/running_sum.h).
#include <cmath>
#include <cstdio>
#include <cstdint>

#include "numerics/running_sum.h"
#include "rinterface/arguments.h"
#include "rinterface/calls.h"
#include "rinterface/generators.h"

namespace lodiseq {
namespace rinterface {

namespace {

// Per output, each of the two parts of its PairedSum: sum, compensation,
// scale.
constexpr int PART_STATE = 3;
constexpr int STATE_PER_OUTPUT = 2 * PART_STATE;

// What `f` returned: a vector of one value per row, or a matrix of a column
// per output; numbers or logicals.
struct Values {
  int outputs;
  int type;
};

Values values_of(SEXP values, int rows, int replicate) {
  const int type = TYPEOF(values);
  // The type first: only vectors have a length to compare (NULL, a
  // function, an environment or a symbol has none).
  const bool numbers = type == REALSXP || type == INTSXP || type == LGLSXP;
  SEXP dim = numbers ? Rf_getAttrib(values, R_DimSymbol) : R_NilValue;
  const bool matrix = TYPEOF(dim) == INTSXP && XLENGTH(dim) == 2;
  const int outputs = matrix ? INTEGER(dim)[1] : 1;
  const bool shaped =
      numbers && (matrix ? INTEGER(dim)[0] == rows && outputs >= 1 : XLENGTH(values) == rows);
  if (!shaped || OBJECT(values)) {
    char given[512];
    describe_value(values, given, sizeof given);
    fail("`f` must return one number per row of its points, or a matrix with a row per point and "
         "a column per output; in replicate %d it returned %s for %d rows.",
         replicate, given, rows);
  }
  return Values{outputs, type};
}

[[noreturn]] void not_finite(double v, int replicate, double row, int outputs) {
  const char* shown = ISNA(v) ? "NA" : (std::isnan(v) ? "NaN" : (v > 0 ? "Inf" : "-Inf"));
  fail("`f` returned a non-finite value (%s) in replicate %d, at row %.0f of its points%s.", shown,
       replicate, row, outputs > 1 ? ", in one of its outputs" : "");
}

inline double as_double(double v) { return v; }
inline double as_double(int v) { return v == NA_INTEGER ? NA_REAL : static_cast<double>(v); }

// Rows [from, to) of one output's values into its running sums, the rows
// being the positions done + from, ... of the whole sequence, each value
// checked and each sum rescaled where it would overflow.
template <class T>
void add_rows_checked(const T* column, int from, int to, PairedSum& s, double done, int replicate,
                      int outputs) {
  const std::int64_t base = static_cast<std::int64_t>(done);
  for (int i = from; i < to; ++i) {
    const double v = as_double(column[i]);
    if (!std::isfinite(v)) not_finite(v, replicate, done + i + 1, outputs);
    s.add(base + i, v);
  }
}

// The same, first without the checks, which no finite value that keeps the
// sums finite needs (each part then adds exactly as add() does): a NaN, an
// infinity or an overflow leaves a sum that is not finite, and then the
// rows are taken again from where they began, with the checks.
template <class T>
void add_rows(const T* column, int from, int to, PairedSum& sum, double done, int replicate,
              int outputs) {
  PairedSum s = sum;  // in registers for the loop
  const std::int64_t base = static_cast<std::int64_t>(done);
  bool fast = s.part[0].scale == 0 && s.part[1].scale == 0;
  if (fast) {
    int i = from;
    // The first value alone when it falls at an odd position, then pairs:
    // each part's chain of additions overlaps the other's.
    const auto plain = [](RunningSum& r, double v) {
      const double t = r.sum + v;
      r.compensation += std::fabs(r.sum) >= std::fabs(v) ? (r.sum - t) + v : (v - t) + r.sum;
      r.sum = t;
    };
    if (i < to && ((base + i) & 1) != 0) plain(s.part[1], as_double(column[i++]));
    for (; i + 1 < to; i += 2) {
      plain(s.part[0], as_double(column[i]));
      plain(s.part[1], as_double(column[i + 1]));
    }
    if (i < to) plain(s.part[0], as_double(column[i]));
    for (const RunningSum& part : s.part) {
      if (!std::isfinite(part.sum) || !std::isfinite(part.compensation)) fast = false;
    }
  }
  if (!fast) {
    s = sum;
    add_rows_checked(column, from, to, s, done, replicate, outputs);
  }
  sum = s;
}

template <class T>
void add_block(const T* data, int rows, int k, PairedSum* sums, double done, const int* cuts,
               int count, double* means, int replicate) {
  for (int j = 0; j < k; ++j) {
    const T* column = data + static_cast<R_xlen_t>(j) * rows;
    int from = 0;
    for (int c = 0; c < count; ++c) {
      add_rows(column, from, cuts[c], sums[j], done, replicate, k);
      means[c + static_cast<R_xlen_t>(j) * count] = sums[j].mean(done + cuts[c]);
      from = cuts[c];
    }
    add_rows(column, from, rows, sums[j], done, replicate, k);
  }
}

void read_part(const double* s, RunningSum& part) {
  part.sum = s[0];
  part.compensation = s[1];
  part.scale = static_cast<int>(s[2]);
}

void write_part(const RunningSum& part, double* s) {
  s[0] = part.sum;
  s[1] = part.compensation;
  s[2] = part.scale;
}

}  // namespace

SEXP accumulate_call(SEXP state, SEXP values, SEXP points, SEXP first, SEXP snapshots,
                     SEXP replicate) {
  const int r = static_cast<int>(whole_argument(replicate, "replicate", 1, 2147483647.0));
  const int rows = static_cast<int>(whole_argument(points, "points", 1, 2147483647.0));
  const double done = whole_argument(first, "first", 0, 0x1p53);
  if (TYPEOF(snapshots) != REALSXP) fail("`snapshots` must be doubles.");
  const Values shape = values_of(values, rows, r);
  const int k = shape.outputs;
  if (!Rf_isNull(state) && (TYPEOF(state) != REALSXP || XLENGTH(state) != STATE_PER_OUTPUT * k)) {
    const R_xlen_t before = TYPEOF(state) == REALSXP ? XLENGTH(state) / STATE_PER_OUTPUT : 0;
    fail("`f` returned %d outputs for some points of replicate %d and %lld for others; it must "
         "return the same outputs for every point.",
         k, r, static_cast<long long>(before));
  }
  PairedSum* sums = reinterpret_cast<PairedSum*>(R_alloc(k, sizeof(PairedSum)));
  for (int j = 0; j < k; ++j) {
    sums[j] = PairedSum();
    if (!Rf_isNull(state)) {
      for (int p = 0; p < 2; ++p) read_part(REAL(state) + STATE_PER_OUTPUT * j + PART_STATE * p, sums[j].part[p]);
    }
  }
  // The snapshots that fall in this block, counts in (done, done + rows],
  // as rows of the block after which they are taken.
  const double* at = REAL(snapshots);
  int* cuts = reinterpret_cast<int*>(R_alloc(XLENGTH(snapshots) + 1, sizeof(int)));
  int count = 0;
  for (R_xlen_t s = 0; s < XLENGTH(snapshots); ++s) {
    if (at[s] > done && at[s] <= done + rows) cuts[count++] = static_cast<int>(at[s] - done);
  }
  SEXP means = PROTECT(Rf_allocMatrix(REALSXP, count, k));
  switch (shape.type) {
    case REALSXP:
      add_block(REAL(values), rows, k, sums, done, cuts, count, REAL(means), r);
      break;
    case INTSXP:
      add_block(INTEGER(values), rows, k, sums, done, cuts, count, REAL(means), r);
      break;
    default:
      add_block(LOGICAL(values), rows, k, sums, done, cuts, count, REAL(means), r);
      break;
  }
  SEXP updated = PROTECT(Rf_allocVector(REALSXP, STATE_PER_OUTPUT * k));
  for (int j = 0; j < k; ++j) {
    for (int p = 0; p < 2; ++p) write_part(sums[j].part[p], REAL(updated) + STATE_PER_OUTPUT * j + PART_STATE * p);
  }
  static const char* const names[] = {"state", "means"};
  const SEXP parts[] = {updated, means};
  SEXP result = named_list(2, names, parts);
  UNPROTECT(2);
  return result;
}

SEXP state_mean_call(SEXP state, SEXP count) {
  if (TYPEOF(state) != REALSXP || XLENGTH(state) % STATE_PER_OUTPUT != 0) {
    fail("`state` must be the state accumulate() made.");
  }
  const double n = whole_argument(count, "count", 1, 0x1p53);
  const R_xlen_t k = XLENGTH(state) / STATE_PER_OUTPUT;
  SEXP means = PROTECT(Rf_allocVector(REALSXP, k));
  for (R_xlen_t j = 0; j < k; ++j) {
    PairedSum s;
    for (int p = 0; p < 2; ++p) read_part(REAL(state) + STATE_PER_OUTPUT * j + PART_STATE * p, s.part[p]);
    REAL(means)[j] = s.mean(n);
  }
  UNPROTECT(1);
  return means;
}

}  // namespace rinterface
}  // namespace lodiseq
