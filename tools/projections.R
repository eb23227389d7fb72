# draw_projections(output): two-dimensional projections of 512
# pseudo-random, Halton, Sobol and scrambled Sobol points, side by side, as
# a PNG file. The top row shows coordinates 1 and 2, the bottom row
# coordinates 29 and 30 of a 30-dimensional set, where Halton's large prime
# bases (109 and 113) leave long correlated streaks. tools/make_figure.R
# draws the README's figure with it, tools/demo.R a copy of its own.
draw_projections <- function(output) {
  n <- 512
  dimension <- 30
  set.seed(2024)
  sets <- list(
    "Pseudo-random (runif)" = matrix(runif(n * dimension), n),
    "Halton" = lodiseq::halton_points(n, dimension),
    "Sobol" = lodiseq::sobol_points(n, dimension),
    "Scrambled Sobol (Owen + Faure-Tezuka)" =
      lodiseq::sobol_points(n, dimension, scrambling = "owen-faure-tezuka", seed = 2024)
  )
  dir.create(dirname(output), recursive = TRUE, showWarnings = FALSE)
  png(output, width = 1600, height = 820, res = 110, type = "cairo")
  on.exit(dev.off())
  par(mfrow = c(2, 4), mar = c(3, 3, 2.5, 0.8), mgp = c(1.8, 0.6, 0), cex.main = 0.95)
  for (pair in list(c(1, 2), c(29, 30))) {
    for (name in names(sets)) {
      x <- sets[[name]]
      plot(x[, pair[1]], x[, pair[2]], pch = 16, cex = 0.45, col = "#1f4e79",
           xlim = c(0, 1), ylim = c(0, 1), asp = 1, xaxs = "i", yaxs = "i",
           xlab = paste("coordinate", pair[1]), ylab = paste("coordinate", pair[2]),
           main = name)
    }
  }
  invisible(output)
}
