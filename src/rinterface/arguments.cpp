#include "rinterface/arguments.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "net/randomisations.h"

namespace lodiseq {
namespace rinterface {

namespace {

// Rf_eval would evaluate a bare symbol or call placed in an argument list, so these two types are
// wrapped in quote() and arrive as values.
SEXP quoted(SEXP x) {
  return (TYPEOF(x) == SYMSXP || TYPEOF(x) == LANGSXP) ? Rf_lang2(R_QuoteSymbol, x) : x;
}

}  // namespace

void describe_value(SEXP x, char* text, std::size_t size) {
  // Held while its characters are copied into text. If describe() gives anything but one string,
  // the message says "?" instead.
  SEXP said = PROTECT(call_package("describe", x));
  std::snprintf(text, size, "%s",
                Rf_isString(said) && XLENGTH(said) == 1 ? CHAR(STRING_ELT(said, 0)) : "?");
  UNPROTECT(1);
}

namespace {

bool is_plain_number(SEXP x) {
  return (TYPEOF(x) == REALSXP || TYPEOF(x) == INTSXP) && !OBJECT(x) && XLENGTH(x) == 1;
}

double number_of(SEXP x) {
  // NA_INTEGER is an ordinary int to C++, so it becomes NA_REAL, which fails the range comparisons
  // of the callers.
  if (TYPEOF(x) == INTSXP) return INTEGER(x)[0] == NA_INTEGER ? NA_REAL : INTEGER(x)[0];
  return REAL(x)[0];
}

// The position of x, one string, among `count` names, or -1.
int named_choice(SEXP x, const char* const names[], int count) {
  if (TYPEOF(x) != STRSXP || XLENGTH(x) != 1 || STRING_ELT(x, 0) == NA_STRING) return -1;
  const char* name = CHAR(STRING_ELT(x, 0));
  for (int i = 0; i < count; ++i) {
    if (std::strcmp(name, names[i]) == 0) return i;
  }
  return -1;
}

}  // namespace

SEXP call_package(const char* name, SEXP first, SEXP second) {
  SEXP ns = PROTECT(R_FindNamespace(PROTECT(Rf_mkString("lodiseq"))));
  SEXP a = PROTECT(quoted(first));
  SEXP call = second == nullptr ? Rf_lang2(Rf_install(name), a)
                                : Rf_lang3(Rf_install(name), a, PROTECT(quoted(second)));
  PROTECT(call);
  SEXP result = Rf_eval(call, ns);
  // The name string, the namespace, the first argument and the call make four; a second argument
  // adds one.
  UNPROTECT(second == nullptr ? 4 : 5);
  return result;
}

void classed_warning(const char* r_class, const char* message) {
  call_package("classed_warning", PROTECT(Rf_mkString(r_class)), PROTECT(Rf_mkString(message)));
  UNPROTECT(2);
}

void fail(const char* format, ...) {
  char message[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(message, sizeof message, format, arguments);
  va_end(arguments);
  // The finished text goes through "%s", so a percent sign in a described value is not read as a
  // format. Rf_errorcall jumps out without returning, and R_NilValue keeps a call out of the
  // message. Text beyond 1023 characters is cut.
  Rf_errorcall(R_NilValue, "%s", message);
}

void argument_error(const char* name, SEXP x, const char* allowed) {
  char given[512];
  describe_value(x, given, sizeof given);
  fail("`%s` must be %s, not %s.", name, allowed, given);
}

double whole_argument(SEXP x, const char* name, double lower, double upper, const char* why) {
  if (is_plain_number(x)) {
    const double value = number_of(x);
    if (value >= lower && value <= upper && value == std::floor(value)) return value;
  }
  char allowed[384];
  std::snprintf(allowed, sizeof allowed, "a single whole number from %.0f to %.0f%s%s%s", lower,
                upper, why ? " (" : "", why ? why : "", why ? ")" : "");
  argument_error(name, x, allowed);
}

int dimension_argument(SEXP x, int largest, const char* why) {
  return static_cast<int>(whole_argument(x, "dimension", 1, largest, why));
}

int scrambling_argument(SEXP x) {
  // The names and codes of the randomisations' table, whose rows they are.
  if (TYPEOF(x) == STRSXP && XLENGTH(x) == 1 && STRING_ELT(x, 0) != NA_STRING) {
    const char* name = CHAR(STRING_ELT(x, 0));
    for (int code = 0; code < NET_RANDOMISATIONS; ++code) {
      if (std::strcmp(name, NET_RANDOMISATION[code].name) == 0) return code;
    }
  }
  if (is_plain_number(x)) {
    const double code = number_of(x);
    if (code >= 0 && code < NET_RANDOMISATIONS && code == std::floor(code)) return static_cast<int>(code);
  }
  char allowed[256];
  int used = std::snprintf(allowed, sizeof allowed, "one of ");
  for (int code = 0; code < NET_RANDOMISATIONS; ++code) {
    used += std::snprintf(allowed + used, sizeof allowed - used, "\"%s\", ", NET_RANDOMISATION[code].name);
  }
  std::snprintf(allowed + used, sizeof allowed - used, "or a code 0 to %d", NET_RANDOMISATIONS - 1);
  argument_error("scrambling", x, allowed);
}

const char* scrambling_name(int mode) { return NET_RANDOMISATION[mode].name; }

int choice_argument(SEXP x, const char* name, const char* const names[], int count,
                    const char* allowed) {
  const int named = named_choice(x, names, count);
  if (named < 0) argument_error(name, x, allowed);
  return named;
}

namespace {
constexpr const char* HALTON_SCRAMBLING_NAMES[] = {"none", "digit-permutation"};
}  // namespace

int halton_scrambling_argument(SEXP x) {
  const int named = named_choice(x, HALTON_SCRAMBLING_NAMES, 2);
  if (named >= 0) return named;
  if (is_plain_number(x)) {
    const double code = number_of(x);
    if (code == 0 || code == 1) return static_cast<int>(code);
  }
  argument_error("scrambling", x, "\"none\" or \"digit-permutation\", or a code 0 or 1");
}

const char* halton_scrambling_name(int mode) { return HALTON_SCRAMBLING_NAMES[mode]; }

DirectionSet direction_set_argument(SEXP x) {
  const char* names[DIRECTION_SETS];
  char allowed[96] = "";
  for (int i = 0; i < DIRECTION_SETS; ++i) {
    names[i] = direction_set_name(static_cast<DirectionSet>(i));
    // Appends to what is already in the buffer, never past its end. Three names would read "a",
    // "b" or "c", and two would read "a" or "b".
    std::snprintf(allowed + std::strlen(allowed), sizeof allowed - std::strlen(allowed), "%s\"%s\"",
                  i == 0 ? "" : (i + 1 == DIRECTION_SETS ? " or " : ", "), names[i]);
  }
  const int named = named_choice(x, names, DIRECTION_SETS);
  if (named < 0) argument_error("directions", x, allowed);
  return static_cast<DirectionSet>(named);
}

int sobol_dimension_argument(SEXP x, DirectionSet set) {
  // Name the set that goes furthest when another one would take more.
  const DirectionSet widest = DirectionSet::JOE_KUO_2008;
  char why[128];
  if (max_dimension(set) < max_dimension(widest)) {
    std::snprintf(why, sizeof why, "with directions \"%s\"; \"%s\" goes to %d",
                  direction_set_name(set), direction_set_name(widest), max_dimension(widest));
  } else {
    std::snprintf(why, sizeof why, "with directions \"%s\"", direction_set_name(set));
  }
  return dimension_argument(x, max_dimension(set), why);
}

double seed_argument(SEXP x, int mode) {
  // NULL is accepted for every mode, scrambled or not, and NA_REAL tells the caller that no seed
  // was given. An NA passed as a number is refused below, so the two cases stay apart.
  if (Rf_isNull(x)) return NA_REAL;
  if (is_plain_number(x)) {
    const double value = number_of(x);
    if (std::isfinite(value) && value == std::floor(value)) {
      if (mode == 0) {
        fail("`seed` is given, but an unscrambled sequence (scrambling \"none\") takes no seed.");
      }
      return value;
    }
  }
  argument_error("seed", x, "a single whole number, or NULL for one drawn from R's generator");
}

bool flag_argument(SEXP x, const char* name) {
  if (TYPEOF(x) == LGLSXP && XLENGTH(x) == 1 && LOGICAL(x)[0] != NA_LOGICAL) {
    return LOGICAL(x)[0] != 0;
  }
  argument_error(name, x, "TRUE or FALSE");
}

int count_argument(SEXP n, double most, const char* name) {
  // The cast needs `most` to be no larger than INT_MAX.
  return static_cast<int>(whole_argument(n, name, 0, most, "the number of points"));
}

}  // namespace rinterface
}  // namespace lodiseq
