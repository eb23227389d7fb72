#' Discrepancy and scaling of point sets
#'
#' `qmc_discrepancy()` measures how evenly points fill the unit cube
#' (Hickernell, 1998): `"CD"`, the centred L2 discrepancy; `"WD"`, the
#' wrap-around; `"MD"`, the mixture; `"L2-star"`, Warnock's L2-star. As
#' SciPy's `qmc.discrepancy()`, the first three are given squared and the
#' fourth as it is. Lower is more even. The exact closed forms cost
#' \eqn{O(n^2 d)}, computed natively (four lanes at a time where the
#' processor allows, the same bits everywhere).
#'
#' `qmc_scale()` maps points of the unit cube to the box with corners
#' `lower` and `upper`, and `qmc_unscale()` maps them back.
#'
#' @param x A numeric matrix of points, one per row: in \eqn{[0, 1]} for
#'   `qmc_discrepancy()` and `qmc_scale()`, within the bounds for
#'   `qmc_unscale()`.
#' @param method One of `"CD"`, `"WD"`, `"MD"`, `"L2-star"`.
#' @param lower,upper The bounds of the box: one number for every
#'   coordinate, or one per column of `x`; `lower < upper`.
#' @return `qmc_discrepancy()`: a number. `qmc_scale()`, `qmc_unscale()`: a
#'   matrix like `x`.
#' @references
#' Hickernell, F. J. (1998) A generalized discrepancy and quadrature error
#' bound. *Mathematics of Computation* 67(221), 299--322.
#' @examples
#' qmc_discrepancy(sobol_points(256, 4, "owen", seed = 1))
#' qmc_discrepancy(matrix(runif(1024), 256))     # worse than the scrambled net
#' box <- qmc_scale(sobol_points(4, 2), lower = c(-1, 10), upper = c(1, 20))
#' qmc_unscale(box, lower = c(-1, 10), upper = c(1, 20))
#' @export
qmc_discrepancy <- function(x, method = "CD") .Call(C_discrepancy, x, method)

#' @rdname qmc_discrepancy
#' @export
qmc_scale <- function(x, lower, upper) .Call(C_scale, x, lower, upper, FALSE)

#' @rdname qmc_discrepancy
#' @export
qmc_unscale <- function(x, lower, upper) .Call(C_scale, x, lower, upper, TRUE)
