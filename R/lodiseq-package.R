#' lodiseq: low-discrepancy sequences for quasi-Monte Carlo
#'
#' Sobol sequences in up to 1111 dimensions (unscrambled, Owen-type,
#' Faure-Tezuka, or both scramblings), Halton sequences, and the normal
#' transform of either, generated bit for bit by native code.
#'
#' @references
#' Bratley, P. and Fox, B. L. (1988) Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. \emph{ACM Transactions on Mathematical
#' Software} 14(1), 88--100.
#'
#' Joe, S. and Kuo, F. Y. (2003) Remark on Algorithm 659: Implementing Sobol's
#' quasirandom sequence generator. \emph{ACM Transactions on Mathematical
#' Software} 29(1), 49--57.
#'
#' Odeh, R. E. and Evans, J. O. (1974) Algorithm AS 70: The percentage points
#' of the normal distribution. \emph{Applied Statistics} 23(1), 96--97.
#'
#' @useDynLib lodiseq, .registration = TRUE
#' @keywords internal
"_PACKAGE"
