#' Rank-1 lattice rules: extensible, shifted at random
#'
#' `lattice_generator()` starts the points of an extensible rank-1 lattice
#' rule in base 2: the lattice of \eqn{2^m} points is
#' \eqn{x_i = \{ i z / 2^m \}}{x_i = frac(i z / 2^m)}, \eqn{i = 0, \dots, 2^m - 1},
#' and the generator gives the points in radical-inverse order,
#' \eqn{x_k = \{ \phi_2(k) z \}}{x_k = frac(phi_2(k) z)} with \eqn{\phi_2}
#' the base-2 radical inverse, so that its first \eqn{2^m} points are that
#' lattice for every \eqn{m \le 20} and the sequence extends without waste,
#' as a Sobol sequence does, up to \eqn{2^{20}} points. The generating vector
#' \eqn{z} is F. Y. Kuo's "lattice-33002-1024-1048576.9125", constructed
#' component by component to be good for every size from \eqn{2^{10}} to
#' \eqn{2^{20}} points (order-3 weights), in 9125 dimensions: those are its
#' limits. Every point is computed exactly, in integers modulo \eqn{2^{20}},
#' the same bits on every platform.
#'
#' With `shift = "random"` every coordinate is shifted by its own uniform
#' \eqn{\Delta_j}, drawn from the seed's 64-bit key to full double
#' resolution, \eqn{x \mapsto \{x + \Delta\}}{x -> frac(x + Delta)}: each
#' point is then uniform on the odd multiples of \eqn{2^{-53}} in (0, 1),
#' never 0 or 1, so replicate means are unbiased; independent shifts make
#' replicates ([qmc_scrambles()], `qmc_integrate(sequence = "lattice")`).
#' As with scrambled nets, a draw is a (shifted) lattice rule only when it is
#' a block of \eqn{2^m} points that starts at a multiple of \eqn{2^m}: the
#' \eqn{q}-th such block is the lattice of \eqn{2^m} points shifted by
#' \eqn{\{\phi_2(q) z / 2^m\}}{frac(phi_2(q) z / 2^m)}. A shifted draw that is
#' not such a block gives a warning of class `lodiseq_unbalanced_draw`.
#' `periodise = "tent"` passes every coordinate, after the shift, through the
#' tent (baker's) transform \eqn{x \mapsto 1 - |2x - 1|}, which makes a smooth
#' integrand periodic in effect, as lattice rules need to reach their higher
#' rates.
#'
#' @section Lattices, nets or Halton points:
#' A shifted lattice rule is the family for smooth periodic integrands (or
#' smooth ones, with the tent transform): its error can fall near
#' \eqn{n^{-2}} and beyond, against about \eqn{n^{-3/2}} for scrambled nets.
#' Its points extend only in powers of two, up to \eqn{2^{20}}, and only the
#' whole lattice of \eqn{2^m} points is a lattice: a part of it, or a
#' non-periodic integrand without the tent transform, is no better than a
#' net and often worse. Lattices have no net property (no stratification of
#' elementary intervals), so for integrands with kinks or jumps, or when
#' \eqn{n} is not known in advance, prefer scrambled Sobol points; randomised
#' Halton points take any \eqn{n} and any number of dimensions, but converge
#' more slowly in many.
#'
#' @param dimension The number of coordinates, 1 to 9125.
#' @param shift `"none"` or `"random"` (also `"random-shift"`, as
#'   [qmc_integrate()] names it).
#' @param seed The seed of the shift: any whole number, or `NULL` for one
#'   drawn from R's random number generator (see 'Seeds' in
#'   [sobol_generator()]). An unshifted lattice takes no seed.
#' @param periodise `"none"` or `"tent"`.
#' @param n The number of points, at most \eqn{2^{20}}.
#' @param normal `TRUE` maps every coordinate to its standard normal quantile
#'   (see 'Normal points' in [sobol_generator()]); the origin of an
#'   unshifted lattice, index 0, is then `-Inf`, with a warning.
#' @param x A lattice generator.
#' @param ... Ignored.
#' @return `lattice_generator()`: a generator, for [qmc_draw()],
#'   [qmc_skip()] (in constant time), [qmc_reset()], [qmc_clone()],
#'   [qmc_position()], [qmc_split()], [qmc_scrambles()]. `lattice_points()`:
#'   an `n` x `dimension` matrix, the first `n` points from index 0.
#' @references
#' Kuo, F. Y. Lattice rule generating vectors,
#' \url{https://web.maths.unsw.edu.au/~fkuo/lattice/}.
#'
#' Cools, R., Kuo, F. Y. and Nuyens, D. (2006) Constructing embedded lattice
#' rules for multivariate integration. *SIAM Journal on Scientific
#' Computing* 28(6), 2162--2188.
#'
#' Hickernell, F. J. (2002) Obtaining O(N^(-2+e)) convergence for lattice
#' quadrature rules. In *Monte Carlo and Quasi-Monte Carlo Methods 2000*,
#' Springer, 274--289.
#' @examples
#' lattice_points(8, 2)                 # the lattice of 8 points, from index 0
#' g <- lattice_generator(5, "random", seed = 1, periodise = "tent")
#' x <- qmc_draw(g, 1024)
#' qmc_position(g)
#' # A periodic product with integral 1, to its error bar.
#' f <- function(x) apply(1 + (x^2 - x + 1 / 6), 1, prod)
#' qmc_integrate(f, 5, 2^12, sequence = "lattice", seed = 2)
#' @name lattices
NULL

#' @rdname lattices
#' @export
lattice_generator <- function(dimension, shift = "none", seed = NULL, periodise = "none") {
  .Call(C_lattice_generator, dimension, shift, seed, periodise)
}

#' @rdname lattices
#' @export
lattice_points <- function(n, dimension, shift = "none", seed = NULL, normal = FALSE,
                           periodise = "none") {
  .Call(C_lattice_points, n, dimension, shift, seed, normal, periodise)
}

#' @rdname lattices
#' @export
format.lodiseq_lattice <- function(x, ...) {
  info <- .Call(C_info, x, "x")
  generator_lines("lattice", info, c(
    paste0("  shift:       ", info$shift),
    paste0("  periodise:   ", info$periodise),
    seed_line(info$seed, info$replicate),
    "  vector:      Kuo's lattice-33002-1024-1048576.9125"))
}
