#' Independent streams: blocks of one sequence, scrambles for replicates
#'
#' `qmc_split()` cuts the next `blocks * size` points of a generator into
#' `blocks` consecutive blocks of `size` points: block `b` is a clone of the
#' generator skipped by `(b - 1) * size`, so that workers can each draw their
#' block and the blocks, bound together in order, are the rows of one
#' sequential draw, bit for bit. With `size` a power of two and the
#' generator at a multiple of it, every block is a net.
#'
#' `qmc_scrambles()` gives `count` independent scrambles of a scrambled
#' generator's sequence, for randomised-QMC replicates: new generators of the
#' same kind, dimension, scrambling (and direction numbers), at index 0:
#' replicates 1 to `count` of the generator's seed, each with a 64-bit key of
#' its own (see 'Seeds' in [sobol_generator()]), all distinct. The same
#' generator gives the same scrambles; generators with different seeds give
#' unrelated ones. The scrambles of a shifted lattice are independent random
#' shifts of it. A scramble builds its scrambled direction integers when
#' it is drawn from, so that many scrambles cost memory only as they are
#' used. A scramble has no scrambles of its own: take them from the
#' generator made with its seed.
#'
#' Both leave `generator` as it is.
#'
#' @param generator A generator made by [sobol_generator()],
#'   [halton_generator()] or [lattice_generator()]; for `qmc_scrambles()`, a
#'   scrambled (or shifted) one.
#' @param blocks The number of blocks.
#' @param size The number of points in each block.
#' @param count The number of scrambles, 1 to 100000 (each is a generator
#'   of about 1 KB before it is drawn from; [qmc_integrate()] and
#'   [qmc_replicate()] make theirs one at a time, up to 1000000).
#' @return A list of generators.
#'
#' @examples
#' g <- sobol_generator(5, "owen", seed = 2024)
#' parts <- qmc_split(g, blocks = 4, size = 256)
#' x <- do.call(rbind, lapply(parts, qmc_draw, n = 256))
#' identical(x, qmc_draw(g, 1024))
#'
#' # On workers of a parallel cluster (or with future.apply):
#' # parallel::parLapply(cl, parts, lodiseq::qmc_draw, n = 256)
#'
#' replicates <- qmc_scrambles(g, 10)
#' estimates <- vapply(replicates, function(r) mean(rowSums(qmc_draw(r, 1024))), 1)
#' c(mean(estimates), sd(estimates) / sqrt(10))  # 2.5 and its standard error
#' @export
qmc_split <- function(generator, blocks, size) .Call(C_split, generator, blocks, size)

#' @rdname qmc_split
#' @export
qmc_scrambles <- function(generator, count) .Call(C_scrambles, generator, count)
