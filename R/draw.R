# .Fortran copies every argument it is given, in and out, so one call on the
# whole output would pay for two more full-size copies. Points are instead
# generated in blocks of about this many values (1 MB), into one
# preallocated result; the blocks reuse one input buffer.
BLOCK_VALUES <- 131072
BLOCK_MIN_ROWS <- 64

block_rows <- function(dimension) {
  max(BLOCK_MIN_ROWS, BLOCK_VALUES %/% dimension)
}

#' @rdname generators
#' @export
qmc_draw <- function(generator, n, normal = FALSE) {
  check_generator(generator)
  d <- generator$dimension
  n <- check_count(n, points_left(generator), d)
  transform <- as.integer(check_flag(normal, "normal"))
  block <- if (generator$kind == "sobol") sobol_block else halton_block
  rows <- block_rows(d)
  # A draw that fails part way (memory, an interrupt) leaves the generator
  # where it was.
  saved <- running_state(generator)
  done <- FALSE
  on.exit(if (!done) list2env(saved, generator))
  if (n <= rows) {
    result <- matrix(block(generator, n, transform, double(n * d)), nrow = n, ncol = d)
  } else {
    result <- matrix(0, nrow = n, ncol = d)
    buffer <- double(rows * d)
    for (first in seq(1, n, by = rows)) {
      m <- min(rows, n - first + 1)
      if (m < rows) buffer <- double(m * d)
      result[first:(first + m - 1), ] <- block(generator, m, transform, buffer)
    }
  }
  done <- TRUE
  result
}

running_state <- function(g) {
  mget(if (g$kind == "sobol") c("state", "counter") else "offset", envir = g)
}

#' @rdname generators
#' @export
qmc_skip <- function(generator, n) {
  check_generator(generator)
  n <- check_count(n, points_left(generator), 1)
  if (n == 0) return(invisible(generator))
  if (generator$kind == "halton") {
    offset <- generator$offset + n
    generator$offset <- if (offset > HALTON_LAST_INDEX) NA_integer_ else as.integer(offset)
    return(invisible(generator))
  }
  sobol_skip(generator, n)
  invisible(generator)
}

gray_code <- function(k) bitwXor(k, bitwShiftR(k, 1L))

# The state n steps on, in one pass: Gray codes differ from each other in the
# bits whose direction integers the n steps would XOR in, each an even or an
# odd number of times. The running point is recovered from the state by the
# same truncation a step uses, so a clamped coordinate continues exactly.
sobol_skip <- function(g, n) {
  from <- g$counter
  to <- as.integer(from + n)
  changed <- bitwXor(gray_code(from), gray_code(to))
  columns <- which(bitwAnd(changed, bitwShiftL(1L, 0:29)) != 0L)
  x <- as.integer(trunc(g$state * g$scale))
  directions <- matrix(g$directions, nrow = g$dimension)
  for (k in columns) x <- bitwXor(x, directions[, k])
  g$state <- x / g$scale
  g$counter <- to
}
