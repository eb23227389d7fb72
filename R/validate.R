# Argument checks of the R functions, in one place. Each tests first and
# formats its message only when the test fails; the message names the
# argument, what is allowed and what was given. A generator's own fields are
# checked where the native layer reads them, in one snapshot per call.

abort <- function(...) stop(paste0(...), call. = FALSE)

# A short description of what the caller passed, for error messages.
describe <- function(x) {
  if (is.null(x)) return("NULL")
  if (is.environment(x)) return("an environment")
  if (is.function(x)) return("a function")
  if (length(x) != 1L) {
    return(sprintf("a %s vector of length %d", class(x)[1L], length(x)))
  }
  if (is.character(x)) return(encodeString(x, quote = "\""))
  if (is.numeric(x) || is.logical(x)) return(format(x, digits = 15))
  sprintf("an object of class %s", class(x)[1L])
}

is_whole_number <- function(x) {
  is.numeric(x) && length(x) == 1L && is.finite(x) && x == trunc(x)
}

# One whole number from `lower` to `upper`, returned as a double so that
# values beyond R's integer range compare correctly.
check_whole <- function(x, name, lower, upper, what = NULL) {
  if (is_whole_number(x) && x >= lower && x <= upper) return(as.double(x))
  abort("`", name, "` must be a single whole number from ",
        format(lower, scientific = FALSE), " to ", format(upper, scientific = FALSE),
        if (!is.null(what)) paste0(" (", what, ")"), ", not ", describe(x), ".")
}

check_flag <- function(x, name) {
  if (is.logical(x) && length(x) == 1L && !is.na(x)) return(x)
  abort("`", name, "` must be TRUE or FALSE, not ", describe(x), ".")
}

SCRAMBLINGS <- c("none", "owen", "faure-tezuka", "owen-faure-tezuka")

# The scrambling mode, by name or as the library's code 0 to 3.
check_scrambling <- function(x) {
  if (is.character(x) && length(x) == 1L && !is.na(x) && x %in% SCRAMBLINGS) {
    return(match(x, SCRAMBLINGS) - 1L)
  }
  if (is_whole_number(x) && x >= 0 && x <= 3) return(as.integer(x))
  abort("`scrambling` must be one of ", paste0("\"", SCRAMBLINGS, "\"", collapse = ", "),
        " or a code 0 to 3, not ", describe(x), ".")
}

INTEGER_MIN <- -2147483648
INTEGER_MAX <- 2147483647

# A seed for the uniform generator: every 32-bit value is accepted.
check_seed <- function(x) {
  check_whole(x, "seed", INTEGER_MIN, INTEGER_MAX, "a 32-bit integer")
}

# The largest Sobol dimension, and the largest Halton dimension whose prime
# bases all fit in an Integer (there are 105097565 primes below 2^31).
MAX_SOBOL_DIMENSION <- 1111L
MAX_HALTON_DIMENSION <- 105097565L

check_sobol_dimension <- function(x) {
  as.integer(check_whole(x, "dimension", 1, MAX_SOBOL_DIMENSION))
}

check_halton_dimension <- function(x) {
  as.integer(check_whole(x, "dimension", 1, MAX_HALTON_DIMENSION,
                         "the prime bases must fit 32-bit integers"))
}

# A Sobol sequence yields 2^30 - 1 points after its start; a Halton index
# stays at most 2^31 - 1. What a generator has left is checked against its
# position where its state is read.
SOBOL_POINTS <- 1073741823
HALTON_POINTS <- 2147483647

check_count <- function(n, most = INTEGER_MAX) {
  check_whole(n, "n", 0, most, "the number of points")
}

not_a_generator <- function(x) {
  abort("`generator` must be a generator made by sobol_generator() or halton_generator(), not ",
        describe(x), ".")
}
