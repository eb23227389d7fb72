#' Sobol and Halton point sets in one call
#'
#' The first `n` points of a new sequence (from index 0), as an `n` x
#' `dimension` matrix:
#' the same as `qmc_draw(sobol_generator(dimension, scrambling, seed,
#' directions), n, normal)` and `qmc_draw(halton_generator(dimension,
#' scrambling, seed), n, normal)`.
#'
#' @inheritParams generators
#' @return An `n` x `dimension` numeric matrix, one point per row.
#'
#' @section Very large point sets on several workers:
#' [qmc_split()] cuts one long sequence into consecutive blocks, one
#' generator each, skipped to the start of its block (which costs the same
#' whatever the distance); workers draw their blocks, and the blocks, bound
#' together in order, are the rows of one sequential draw, bit for bit. With
#' base R's \pkg{parallel}:
#' \preformatted{
#' g <- sobol_generator(10, "owen", seed = 2024)
#' blocks <- qmc_split(g, blocks = 4, size = 2^18)
#' cl <- parallel::makeCluster(2)
#' parts <- parallel::parLapply(cl, blocks, lodiseq::qmc_draw, n = 2^18)
#' parallel::stopCluster(cl)
#' x <- do.call(rbind, parts)   # identical to sobol_points(2^20, 10, "owen", 2024)
#' }
#' and the same with \pkg{future.apply} on any backend that \pkg{future}
#' knows, a multisession plan or a cluster of machines:
#' \preformatted{
#' future::plan(future::multisession, workers = 2)
#' parts <- future.apply::future_lapply(blocks, lodiseq::qmc_draw, n = 2^18)
#' }
#' For independent replicates rather than one sequence, see
#' [qmc_scrambles()] and [qmc_integrate()].
#'
#' @examples
#' sobol_points(8, 3)
#' sobol_points(4, 2, scrambling = "owen-faure-tezuka", seed = 4711)
#' sobol_points(4, 2, "owen", seed = 1, normal = TRUE)
#' dim(sobol_points(2, 2520, directions = "joe-kuo-2008"))
#' halton_points(6, 2)
#' halton_points(3, 2, normal = TRUE)   # index 0 is the origin: -Inf, and a warning
#' @name point_sets
NULL

#' @rdname point_sets
#' @export
sobol_points <- function(n, dimension, scrambling = "none", seed = NULL, normal = FALSE,
                         directions = "joe-kuo-2003", order = 1) {
  .Call(C_sobol_points, n, dimension, scrambling, seed, normal, directions, order)
}

#' @rdname point_sets
#' @export
halton_points <- function(n, dimension, scrambling = "none", seed = NULL, normal = FALSE) {
  .Call(C_halton_points, n, dimension, scrambling, seed, normal)
}
