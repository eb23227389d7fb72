#' Quasi-random generators: Sobol and Halton sequences
#'
#' A generator holds the state of one low-discrepancy sequence. Draws
#' continue where the last one stopped, so a long sequence can be produced
#' in pieces that are, bit for bit, the rows of one long draw.
#'
#' `sobol_generator()` starts a Sobol sequence in up to 1111 dimensions
#' (direction numbers of Joe and Kuo, points in Gray-code order). Its
#' `scrambling` randomises it by random binary matrices: `"owen"` multiplies
#' each coordinate's digits by its own random lower-triangular matrix and adds
#' a random digital shift; `"faure-tezuka"` multiplies them by one random
#' upper-triangular matrix shared by all coordinates; `"owen-faure-tezuka"`
#' applies both in turn. The codes 0 to 3 name the same modes. A scrambled
#' sequence is reproducible from its dimension, scrambling and seed.
#'
#' `halton_generator()` starts a Halton sequence: coordinate `j` of point `i`
#' is the radical inverse of `i` in the `j`-th prime.
#'
#' The first point handed out is never the origin: it is point 1 of the
#' sequence (for Sobol, 0.5 in every coordinate when unscrambled).
#'
#' @param dimension The number of coordinates: 1 to 1111 for Sobol, at least
#'   1 for Halton.
#' @param scrambling One of `"none"`, `"owen"`, `"faure-tezuka"` or
#'   `"owen-faure-tezuka"`, or the code 0 to 3.
#' @param seed The seed of the scrambling, a whole number in the 32-bit range.
#'   `NULL` takes one from R's random number generator, so that [set.seed()]
#'   makes scrambled sequences reproducible; the generator keeps and shows the
#'   seed it used. Seeds 0, 2147483647 and -2147483647 give the unscrambled
#'   sequence.
#' @param generator A generator made by `sobol_generator()`,
#'   `halton_generator()` or `qmc_clone()`.
#' @param n The number of points.
#' @param normal `TRUE` maps every coordinate to the standard normal
#'   distribution by the inverse normal approximation of Odeh and Evans,
#'   clamping the uniform value to \[1e-6, 0.999999\] first.
#' @param x A generator.
#' @param ... Ignored.
#'
#' @return `sobol_generator()`, `halton_generator()` and `qmc_clone()` return
#'   a generator.
#'   `qmc_draw()` returns an `n` x `dimension` numeric matrix, one point per
#'   row. `qmc_skip()` and `qmc_reset()` return the generator, invisibly.
#'   `qmc_position()` returns the index of the next point: 1 for a new or
#'   reset generator, increased by every point drawn or skipped.
#'
#' @details
#' A generator is an environment: drawing, skipping and resetting change it
#' in place, and assigning it to another name does not copy it: both names
#' refer to the same sequence. `qmc_clone()` makes an independent copy at the
#' same position. A generator holds only integers and its seed, so
#' [saveRDS()] and [readRDS()] carry it exactly, in every serialization
#' format, to another session, where it continues identically.
#'
#' Every change to a generator is all or nothing: a draw or skip that fails
#' or is interrupted leaves the generator exactly as it was.
#'
#' A Sobol sequence yields at most 1073741823 points after it is started or
#' reset; a Halton index stays at most 2147483647. `qmc_draw()` and
#' `qmc_skip()` refuse to go further, and every argument is checked before
#' the generator is touched, so a refused call changes nothing.
#'
#' With `normal = TRUE` a Sobol coordinate whose uniform value reaches a clamp
#' bound keeps the bound in its running state, and the coordinate continues
#' from it, in this draw and in later ones.
#'
#' `qmc_skip()` moves a Sobol generator by any number of points in the same
#' time: after the index moves from c to c + n, each coordinate is combined
#' with the direction integers at the bits of gray(c) XOR gray(c + n), where
#' gray(k) = k XOR (k >> 1). It gives exactly the state that drawing and
#' discarding `n` uniform points would leave, so independent workers can each
#' produce one block of a long sequence; see [sobol_points()].
#'
#' @references
#' Antonov, I. A. and Saleev, V. M. (1979) An economic method of computing
#' LP-tau sequences. \emph{USSR Computational Mathematics and Mathematical
#' Physics} 19(1), 252--256.
#'
#' Faure, H. and Tezuka, S. (2002) Another random scrambling of digital
#' (t,s)-sequences. In \emph{Monte Carlo and Quasi-Monte Carlo Methods 2000},
#' Springer, 242--256.
#'
#' Halton, J. H. (1960) On the efficiency of certain quasi-random sequences of
#' points in evaluating multi-dimensional integrals. \emph{Numerische
#' Mathematik} 2, 84--90.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. \emph{ACM Transactions on Mathematical
#' Software} 29(1), 49--57.
#'
#' Owen, A. B. (1995) Randomly permuted (t,m,s)-nets and (t,s)-sequences. In
#' \emph{Monte Carlo and Quasi-Monte Carlo Methods in Scientific Computing},
#' Springer, 299--317.
#'
#' @examples
#' g <- sobol_generator(3)
#' qmc_draw(g, 4)
#' qmc_draw(g, 4)          # continues with points 5 to 8
#' qmc_position(g)         # 9
#'
#' qmc_reset(g)
#' qmc_skip(g, 4)          # the same state as drawing 4 points
#' qmc_draw(g, 4)
#'
#' fork <- qmc_clone(g)    # an independent copy at the same position
#' identical(qmc_draw(fork, 2), qmc_draw(g, 2))
#'
#' set.seed(1)
#' s <- sobol_generator(2, scrambling = "owen")
#' s                       # shows the seed taken from R's generator
#' qmc_draw(s, 3, normal = TRUE)
#'
#' h <- halton_generator(2)
#' qmc_draw(h, 6)
#' @name generators
NULL

#' @rdname generators
#' @export
sobol_generator <- function(dimension, scrambling = "none", seed = NULL) {
  .Call(C_sobol_generator, dimension, scrambling, seed)
}

#' @rdname generators
#' @export
halton_generator <- function(dimension) .Call(C_halton_generator, dimension)

#' @rdname generators
#' @export
qmc_clone <- function(generator) .Call(C_clone, generator)

#' @rdname generators
#' @export
qmc_position <- function(generator) .Call(C_position, generator)

#' @rdname generators
#' @export
qmc_reset <- function(generator) invisible(.Call(C_reset, generator))
