#' lodiseq: low-discrepancy sequences for quasi-Monte Carlo
#'
#' Sobol sequences in up to 21201 dimensions (1111 with Joe and Kuo's 2003
#' direction numbers, 21201 with their 2008 set; unscrambled, Owen-type,
#' Faure-Tezuka, or both scramblings), Halton sequences (plain or with
#' random digit permutations), and the normal transform of either,
#' generated bit for bit by native code, the same on every platform; and a
#' randomised quasi-Monte Carlo toolkit: [qmc_integrate()] for integrals
#' with error bars, [qmc_discrepancy()], [qmc_mvnorm()] and
#' [qmc_brownian()]. Start with [sobol_generator()] and [sobol_points()].
#'
#' The R functions map points to the normal distribution with Wichura's
#' AS 241, to full double precision; the package's compatibility library
#' `lodiseq`, whose routines R code may call by name, keeps the Odeh-Evans
#' approximation of its first version (see [lodiseq_version()]).
#'
#' @references
#' Bratley, P. and Fox, B. L. (1988) Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. *ACM Transactions on Mathematical
#' Software* 14(1), 88--100.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. *ACM Transactions on Mathematical
#' Software* 29(1), 49--57.
#'
#' Odeh, R. E. and Evans, J. O. (1974) Algorithm AS 70: The percentage points
#' of the normal distribution. *Applied Statistics* 23(1), 96--97.
#'
#' Wichura, M. J. (1988) Algorithm AS 241: The percentage points of the
#' normal distribution. *Applied Statistics* 37(3), 477--484.
#'
#' @importFrom stats coef confint vcov
#' @importFrom graphics plot
#' @rawNamespace useDynLib("lodiseq_r", .registration = TRUE, .fixes = "C_")
#' @useDynLib lodiseq
#' @keywords internal
"_PACKAGE"

# Two libraries: lodiseq_r, the R functions' native layer, which they call
# through the C_ objects, and lodiseq, the compatibility library that R code
# calls by routine name. R CMD check takes the first library the NAMESPACE
# loads as the package's own when it checks foreign calls, and roxygen2 sorts
# the directives: the quoted name sorts before the bare one.
