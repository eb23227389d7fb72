# A first look at lodiseq: a few Sobol points, uniform and normal.
library(lodiseq)

sobol <- function(n, dimension, transform) {
  r <- .Fortran("sobol_f", points = double(n * dimension), npoints = as.integer(n),
                dimension = as.integer(dimension), state = double(dimension),
                scale = 0L, counter = 0L, directions = integer(dimension * 30L),
                scrambling = 0L, seed = 0L, init = 1L,
                transform = as.integer(transform), PACKAGE = "lodiseq")
  matrix(r$points, nrow = n)
}

cat("lodiseq", .C("version_lodiseq", character(1), PACKAGE = "lodiseq")[[1]], "\n\n")
cat("First 8 Sobol points in 3 dimensions, uniform:\n")
print(sobol(8, 3, 0))
cat("\nThe same points mapped to the standard normal distribution:\n")
print(sobol(8, 3, 1), digits = 10)
