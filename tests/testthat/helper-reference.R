# Thin callers of the library's routines, holding the state exactly as R
# code must: integer storage where the library expects an Integer, double
# where it expects a Real.

sobol_call <- function(npoints, dimension, state = double(dimension),
                       scale = 0L, counter = 0L,
                       directions = integer(dimension * 30L),
                       scrambling = 0L, seed = 0L, init = 1L, transform = 0L) {
  .Fortran("sobol_f",
           points = double(npoints * dimension),
           npoints = as.integer(npoints), dimension = as.integer(dimension),
           state = state, scale = scale, counter = counter,
           directions = directions, scrambling = as.integer(scrambling),
           seed = as.integer(seed), init = as.integer(init),
           transform = as.integer(transform),
           PACKAGE = "lodiseq")
}

halton_call <- function(npoints, dimension, bases = integer(max(dimension, 1)),
                        offset = 0L, init = 1L, transform = 0L) {
  .Fortran("halton_f",
           points = double(npoints * max(dimension, 0)),
           npoints = as.integer(npoints), dimension = as.integer(dimension),
           bases = bases, offset = offset, init = as.integer(init),
           transform = as.integer(transform), PACKAGE = "lodiseq")
}

# Continue a sequence from the state a previous call returned.
sobol_continue <- function(previous, npoints, transform = 0L, init = 0L) {
  sobol_call(npoints, previous$dimension, previous$state, previous$scale,
             previous$counter, previous$directions, previous$scrambling,
             previous$seed, init = init, transform = transform)
}

sobol_matrix <- function(result) {
  matrix(result$points, nrow = result$npoints, ncol = result$dimension)
}

# Values with 17 significant digits are written in hexadecimal, which R reads
# back exactly everywhere: it converts long decimal literals in extended
# precision, which valgrind does not emulate. -0x1.b910962c0f158p-2 is
# -0.43072733539499586 and 0x1.7b425ed097b42p-2 is 0.37037037037037035.

# The unscrambled Sobol points at indices 1 to 8 in three dimensions (the
# library's driver hands them out first; index 0 is the origin).
eight_points <- matrix(c(
  0.5,    0.5,    0.5,
  0.75,   0.25,   0.75,
  0.25,   0.75,   0.25,
  0.375,  0.375,  0.625,
  0.875,  0.875,  0.125,
  0.625,  0.125,  0.375,
  0.125,  0.625,  0.875,
  0.1875, 0.3125, 0.3125), ncol = 3, byrow = TRUE)

# Point k of the unscrambled one-dimensional Sobol sequence, from its Gray
# code: the bits of gray(k), mirrored about the binary point.
gray_point <- function(k) {
  g <- bitwXor(k, bitwShiftR(k, 1L))
  sum(2^-(which(bitwAnd(g, bitwShiftL(1L, 0:29)) != 0L)))
}

# The points at indices first .. first + n - 1 of an unscrambled Sobol
# sequence, from the library's driver: the start point is index 0, and a
# driver call from counter c hands out indices c + 1, c + 2, ...
sobol_reference <- function(n, d, first = 0, transform = 0L) {
  start <- sobol_call(0, d)
  if (n == 0) return(matrix(numeric(0), 0, d))
  from <- if (first == 0) 0 else first - 1
  state <- sobol_state_at(start, from)
  rows <- if (first == 0) n - 1 else n
  later <- sobol_call(rows, d, state = state, scale = start$scale, counter = as.integer(from),
                      directions = start$directions, init = 0L, transform = transform)
  points <- sobol_matrix(later)
  if (first == 0) points <- rbind(matrix(start$state, 1), points)
  points
}

# The points at indices first .. first + n - 1 of a Sobol generator, from
# its built sequence, point by point in R: its start XOR'd with the
# generating columns at the bits of the Gray code of the index, each 64-digit
# word in three parts of 21, 21 and 22 bits, the first 53 digits exactly, or
# 52 and a last digit of 1 for a randomised one. (Not for nested scrambling,
# whose flips are the C++ tests'.)
sobol_from_integers <- function(g, n, first = 0) {
  net <- .Call(lodiseq:::C_sobol_net, g)
  stopifnot(!net$nested)
  d <- g$dimension
  columns <- array(net$columns, c(53, d, 3))
  matrix(vapply(first + seq_len(n) - 1, function(k) {
    # The bits of gray(k) = k XOR floor(k / 2), from the bits of k.
    bits <- floor(k / 2^(0:53)) %% 2
    gray <- which(bitwXor(bits[1:53], bits[2:54]) == 1L)
    x <- net$start
    for (b in gray) x <- matrix(bitwXor(x, columns[b, , ]), d, 3)
    last <- bitwShiftR(x[, 3], 11L)
    if (!net$exact) last <- bitwOr(last, 1L)
    x[, 1] * 2^-21 + x[, 2] * 2^-42 + last * 2^-53
  }, numeric(d)), n, d, byrow = TRUE)
}

# The state of an unclamped sequence at counter `counter`, from its start:
# the start XOR the direction columns at the bits of gray(counter).
sobol_state_at <- function(start, counter) {
  d <- start$dimension
  bits <- bitwAnd(bitwXor(counter, bitwShiftR(counter, 1L)), bitwShiftL(1L, 0:29)) != 0L
  x <- as.integer(start$state * 2^30)
  directions <- matrix(start$directions, d)
  for (k in which(bits)) x <- bitwXor(x, directions[, k])
  x / 2^30
}

# How many units in the last place a and b are apart, relative to the larger.
ulps_apart <- function(a, b) {
  ifelse(a == b, 0, abs(a - b) / (.Machine$double.eps * pmax(abs(a), abs(b))))
}

# The normal transform against R's qnorm(): both are Wichura's AS 241 in
# double precision, each within about 3 units in the last place of the true
# quantile. They differ only where R's logarithm (the C library's) is not
# correctly rounded, and then by a few units: more than 2 for about one value
# in a million, never more than 4.
close_to_qnorm <- function(normal, uniform) {
  apart <- ulps_apart(normal[uniform > 0], qnorm(uniform[uniform > 0]))
  all(apart <= 4) && mean(apart > 2) < 1e-5
}
