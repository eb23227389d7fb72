#' lodiseq: low-discrepancy sequences for quasi-Monte Carlo
#'
#' Sobol sequences in up to 1111 dimensions (unscrambled, Owen-type,
#' Faure-Tezuka, or both scramblings), Halton sequences, and the normal
#' transform of either, generated bit for bit by native code, the same on
#' every platform. Start with [sobol_generator()] and [sobol_points()].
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
#' @rawNamespace useDynLib("lodiseq_r", .registration = TRUE, .fixes = "C_")
#' @useDynLib lodiseq
#' @keywords internal
"_PACKAGE"

# Two libraries: lodiseq_r, the R functions' native layer, which they call
# through the C_ objects, and lodiseq, the compatibility library that R code
# calls by routine name. R CMD check takes the first library the NAMESPACE
# loads as the package's own when it checks foreign calls, and roxygen2 sorts
# the directives: the quoted name sorts before the bare one.
