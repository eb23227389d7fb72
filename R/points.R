#' Sobol and Halton point sets in one call
#'
#' The first `n` points of a new sequence (from index 0), as an `n` x
#' `dimension` matrix:
#' the same as `qmc_draw(sobol_generator(dimension, scrambling, seed), n,
#' normal)` and `qmc_draw(halton_generator(dimension), n, normal)`.
#'
#' @inheritParams generators
#' @return An `n` x `dimension` numeric matrix, one point per row.
#'
#' @section Very large point sets on several workers:
#' One long sequence can be produced in blocks on several workers, each
#' skipping to the start of its block with [qmc_skip()], which costs the same
#' whatever the distance. Every block starts from the same generator: built
#' on the worker from the same dimension, scrambling and seed, or sent to it
#' and cloned there with [qmc_clone()] (a worker that runs several blocks
#' receives one copy for all of them). The blocks, bound together in order,
#' are the rows of one sequential draw, bit for bit.
#' With base R's \pkg{parallel}:
#' \preformatted{
#' library(parallel)
#' blocks <- 4; size <- 250000
#' cl <- makeCluster(2)
#' parts <- parLapply(cl, seq_len(blocks) - 1, function(b, size) {
#'   g <- lodiseq::sobol_generator(10, "owen", seed = 2024)
#'   lodiseq::qmc_skip(g, b * size)
#'   lodiseq::qmc_draw(g, size)
#' }, size = size)
#' stopCluster(cl)
#' x <- do.call(rbind, parts)   # identical to sobol_points(1e6, 10, "owen", 2024)
#' }
#' and the same with \pkg{future.apply} on any backend that \pkg{future}
#' knows, a multisession plan or a cluster of machines:
#' \preformatted{
#' g <- sobol_generator(10, "owen", seed = 2024)
#' future::plan(future::multisession, workers = 2)
#' parts <- future.apply::future_lapply(seq_len(blocks) - 1, function(b) {
#'   mine <- lodiseq::qmc_clone(g)
#'   lodiseq::qmc_draw(lodiseq::qmc_skip(mine, b * size), size)
#' })
#' }
#'
#' @examples
#' sobol_points(8, 3)
#' sobol_points(4, 2, scrambling = "owen-faure-tezuka", seed = 4711)
#' sobol_points(4, 2, "owen", seed = 1, normal = TRUE)
#' halton_points(6, 2)
#' halton_points(3, 2, normal = TRUE)   # index 0 is the origin: -38.47
#' @name point_sets
NULL

#' @rdname point_sets
#' @export
sobol_points <- function(n, dimension, scrambling = "none", seed = NULL, normal = FALSE) {
  .Call(C_sobol_points, n, dimension, scrambling, seed, normal)
}

#' @rdname point_sets
#' @export
halton_points <- function(n, dimension, scrambling = "none", seed = NULL, normal = FALSE) {
  .Call(C_halton_points, n, dimension, scrambling, seed, normal)
}
