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

# The first eight unscrambled Sobol points in three dimensions.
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
