# The only calls into the library. Each passes the generator's state exactly
# as the library expects it: integer storage for its Integers, double
# storage for its Reals, by address through .Fortran.

# An Integer argument from a whole number in the 32-bit range. -2147483648
# has no R integer of its own: its bit pattern is R's integer NA, which the
# call passes on unchanged (NAOK = TRUE).
native_integer <- function(x) {
  if (is.na(x)) return(0L)
  if (x == INTEGER_MIN) NA_integer_ else as.integer(x)
}

# `points` is the storage handed in for the output; .Fortran copies it, so it
# may be reused from call to call.
native_sobol <- function(npoints, dimension, state, scale, counter, directions,
                         scrambling, seed, init, transform,
                         points = double(npoints * dimension)) {
  .Fortran("sobol_f",
           points = points, npoints = as.integer(npoints),
           dimension = dimension, state = state, scale = scale, counter = counter,
           directions = directions, scrambling = scrambling,
           seed = native_integer(seed), init = init, transform = transform,
           NAOK = TRUE, PACKAGE = "lodiseq")
}

native_halton <- function(npoints, dimension, bases, offset, init, transform,
                          points = double(npoints * dimension)) {
  .Fortran("halton_f",
           points = points, npoints = as.integer(npoints),
           dimension = dimension, bases = bases, offset = offset, init = init,
           transform = transform, PACKAGE = "lodiseq")
}

# A fresh Sobol sequence: no points, only the initialisation.
sobol_start <- function(g) {
  r <- native_sobol(0, g$dimension, double(g$dimension), 0L, 0L,
                    integer(g$dimension * 30L), g$scrambling, g$seed,
                    init = 1L, transform = 0L)
  g$state <- r$state
  g$scale <- r$scale
  g$counter <- r$counter
  g$directions <- r$directions
  invisible(g)
}

halton_start <- function(g) {
  r <- native_halton(0, g$dimension, integer(g$dimension), 0L, init = 1L, transform = 0L)
  g$bases <- r$bases
  g$offset <- r$offset
  invisible(g)
}

# The next `npoints` points as a vector, column by column, and the generator
# moved past them.
sobol_block <- function(g, npoints, transform, points) {
  r <- native_sobol(npoints, g$dimension, g$state, g$scale, g$counter, g$directions,
                    g$scrambling, NA, init = 0L, transform = transform, points = points)
  g$state <- r$state
  g$counter <- r$counter
  r$points
}

halton_block <- function(g, npoints, transform, points) {
  r <- native_halton(npoints, g$dimension, g$bases, g$offset, init = 0L,
                     transform = transform, points = points)
  # Past the last index the library's offset wraps to -2147483648, which R
  # reads as NA: the generator is then exhausted.
  g$offset <- r$offset
  r$points
}
